// A headless run of the whole game from an input script.
#include <cstdio>
#include <exception>
#include <memory>

#include "common/config_record.h"
#include "common/data_error.h"
#include "common/paths.h"
#include "common/random.h"
#include "game/game_driver.h"
#include "platform/headless/headless_backend.h"
#include "tools/replay/replay.h"

// Plays an input script against the whole game without a window. The installation is chosen and
// checked first, then the script is loaded into a headless backend, which must be in place before
// the random generator, the settings and the game start. Exceptions are reported on stderr and
// give exit code 1.
int RunReplay(const ReplayOptions& options) {
  try {
    if (options.Folder) SetProgramFolder(*options.Folder);
    if (const std::string missing = MissingInstallationMessage(); !missing.empty()) {
      std::fprintf(stderr, "replay: %s\n", missing.c_str());
      return 1;
    }
    auto script = headless::LoadScript(options.Script);
    // Guarantees a close request at the frame limit even when the script has none.
    script.push_back({options.MaxFrames, headless::ScriptEvent::kClose, 0, 0, ""});
    auto backend = std::make_unique<headless::Backend>(std::move(script), options.Seed);
    // Taken before the move below, which leaves backend null while the object itself stays put.
    headless::Backend& run = *backend;
    run.CaptureFolder = options.Out;
    if (options.Last) {
      const auto last = *options.Last;
      run.OnEnd = [&run, last](int) {
        if (run.PresentedFrames() > 0 && !gfx::SavePng(run.LastFrame(), last))
          std::fprintf(stderr, "replay: cannot write %s\n", last.string().c_str());
      };
    }
    host::UseBackend(std::move(backend));
    Randomize(uint32_t(options.Seed));
    // The start-up dialog is a desktop window; a replay starts as if it were skipped.
    ConfigRecord = ReadConfigFile();
    RunGame();
  } catch (const DataError& e) {
    std::fprintf(stderr, "replay: %s\n", WithShownPaths(e.what()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "replay: cannot go on: %s\n", e.what());
    return 1;
  }
}
