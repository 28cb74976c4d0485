// The replay tool running the whole game from a script, as a separate program: quitting
// from the title and closing the window both end it with the shutdown's files written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/installation_fixture.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DriverReplay, QuittingOrClosingEndsTheGameWithItsShutdownFiles) {
  struct Case {
    const char* What;
    const char* Script;
    const char* Frames;  // after which the window is closed
  };
  const Case cases[] = {
      // A click skips the intro; the cursor glides to the new-game item, then down to quit.
      // Without the quit the run would go on far past the time limit.
      {"quit", "0 click left\n10 mouse 7 40\n15 click left\n", "10000000"},
      {"close", "0 click left\n20 close\n", "10000000"},
      {"closed by the tool", "0 click left\n", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    test_support::TempProgramFolder folder("replay");
    folder.CopySampleInstallation();
    const fs::path script = folder.Root() / "run.txt";
    std::ofstream(script) << c.Script;
    const fs::path last = folder.Root() / "last.png";
    const std::string command = "timeout 60 '" +
                                (fs::path(TOLVANE_BINARY_DIR) / "replay").string() + "' --frames " +
                                c.Frames + " --folder '" + folder.Root().string() + "' --last '" +
                                last.string() + "' '" + script.string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string record = Slurp(folder.Root() / "Record.txt");
    EXPECT_TRUE(record.starts_with("\"FPS AVG:")) << record;
    EXPECT_TRUE(record.ends_with("\"\r\n")) << record;
    EXPECT_EQ(Slurp(folder.Dat("save/savedata.dlq")).size(), 41u);
    EXPECT_TRUE(fs::exists(last));
  }
}

}  // namespace
