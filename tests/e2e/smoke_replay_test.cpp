// The replay tool as the end-to-end runs use it: a script in, frames out, the same run
// for the same seed and script.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/bmp_writer.h"

namespace {

namespace fs = std::filesystem;

// The code stays -1 unless the tool exits normally, so a run that never started cannot pass for
// one of the exit codes 0, 1 or 2 that the tests expect.
struct ToolRun {
  int code = -1;
  std::string output;
};

ToolRun Replay(const std::string& arguments) {
  // popen reads only standard output, so error messages are joined to it here. The shell splits
  // the arguments, which lets one string carry several options but needs paths without spaces.
  const std::string command = std::string(TOLVANE_BINARY_DIR) + "/replay " + arguments + " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
  // WEXITSTATUS turns it back into 2.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadAll(const fs::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the sample installation, since a run writes its shutdown files.
fs::path CopyOfSampleInstallation(const fs::path& root) {
  const fs::path dat = fs::path(TOLVANE_BINARY_DIR) / "dat";
  if (fs::exists(dat)) fs::copy(dat, root / "dat", fs::copy_options::recursive);
  return root;
}

TEST(ReplayTool, RefusesABrokenScriptNamingTheLine) {
  test_support::TempFolder temp;
  // The unnamed stream closes at the end of this statement, so the script is on disk before the
  // tool starts.
  std::ofstream(temp.Path() / "bad.txt") << "0 mouse 3 4\n5 key down NoSuchKey\n";
  const ToolRun run = Replay((temp.Path() / "bad.txt").string());
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.output.find("bad.txt line 2"), std::string::npos) << run.output;
  EXPECT_EQ(Replay("--seed 12 x.txt").code, 2);  // a seed the clock cannot start at
  EXPECT_EQ(Replay("").code, 2);
}

TEST(ReplayTool, TheSameSeedAndScriptGiveTheSameRun) {
  test_support::TempFolder a, b;
  // Each run gets its own folder, so files written by the first cannot affect the second.
  for (const auto* t : {&a, &b}) CopyOfSampleInstallation(t->Path());
  const std::string script = "10 mouse 30 20\n20 click left\n40 press Esc\n";
  std::ofstream(a.Path() / "run.txt") << script;
  std::ofstream(b.Path() / "run.txt") << script;
  const auto args = [](const test_support::TempFolder& t) {
    return "--seed 4242 --frames 60 --folder " + t.Path().string() + " --last " +
           (t.Path() / "last.png").string() + " " + (t.Path() / "run.txt").string();
  };
  const ToolRun first = Replay(args(a));
  const ToolRun second = Replay(args(b));
  EXPECT_EQ(first.code, second.code) << first.output << second.output;
  EXPECT_EQ(first.code, 0) << first.output;
  // Two missing pictures would compare equal as empty strings, hence the existence checks first.
  EXPECT_TRUE(fs::exists(a.Path() / "last.png"));
  EXPECT_TRUE(fs::exists(b.Path() / "last.png"));
  EXPECT_EQ(ReadAll(a.Path() / "last.png"), ReadAll(b.Path() / "last.png"));
  EXPECT_EQ(ReadAll(a.Path() / "Record.txt"), ReadAll(b.Path() / "Record.txt"));
}

}  // namespace
