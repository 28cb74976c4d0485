// The game program. It runs on the SDL backend; with TOLVANE_HEADLESS_SCRIPT naming an
// input script it runs headless instead (no window, no sound, time passing only when the
// game waits).
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "common/config_record.h"
#include "common/data_error.h"
#include "common/paths.h"
#include "game/game_driver.h"
#include "game/start_dialog.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/backend.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// True when the run is headless.
bool ChooseBackend() {
  const char* script = std::getenv("TOLVANE_HEADLESS_SCRIPT");
  if (script && *script) {
    host::UseBackend(std::make_unique<headless::Backend>(headless::LoadScript(script)));
    return true;
  }
  host::UseBackend(sdl::MakeBackend());
  return false;
}

int Fail(const std::string& message) {
  try {
    // The player looks for the file on this machine, not by the game's own "\dat\..."
    // form.
    host::Current().ShowFatalMessage(WithShownPaths(message));
  } catch (...) {
  }
  return 1;
}

}  // namespace

int main() {
  try {
    const bool headless = ChooseBackend();
    // Without the folder the first file that fails would be named, which tells a new
    // player nothing.
    if (const std::string missing = MissingInstallationMessage(); !missing.empty())
      return Fail(missing);
    if (headless) {
      // No desktop for the start-up dialog: start as if it were skipped.
      ConfigRecord = ReadConfigFile();
      RunGame();
    }
    Form2_Form_Load();
  } catch (const DataError& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    return Fail(std::string("cannot go on: ") + e.what());
  }
  return 0;
}
