/*
 * Checks the parser for input scripts and the table of key names it relies on. A line of script
 * gives a frame number and an action, and becomes zero, one or two events. Anything not understood
 * must throw DataError with the script's name and line number, so that a mistyped script stops the
 * run instead of playing differently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_error.h"
#include "platform/headless/input_script.h"
#include "platform/host/scan_codes.h"

namespace {

using headless::ParseScript;
using headless::ScriptEvent;

TEST(InputScript, EachLineBecomesItsEvents) {
  struct Case {
    std::string line;
    std::vector<ScriptEvent> events;
  };
  // A press or click becomes two events, down on its frame and up on the next: "5 press Space"
  // gives frames 5 and 6. Buttons are numbered 0 for left and 1 for right, and text from "#" on is
  // dropped.
  const Case cases[] = {
      {"3 key down Esc", {{3, ScriptEvent::kKeyDown, 0x01, 0, ""}}},
      {"4 key up return", {{4, ScriptEvent::kKeyUp, 0x1C, 0, ""}}},
      {"0 key down 0xD0", {{0, ScriptEvent::kKeyDown, 0xD0, 0, ""}}},
      {"5 press Space",
       {{5, ScriptEvent::kKeyDown, 0x39, 0, ""}, {6, ScriptEvent::kKeyUp, 0x39, 0, ""}}},
      {"7 mouse -100 12", {{7, ScriptEvent::kMouseMove, -100, 12, ""}}},
      {"8 button down right", {{8, ScriptEvent::kButtonDown, 1, 0, ""}}},
      {"9 click left",
       {{9, ScriptEvent::kButtonDown, 0, 0, ""}, {10, ScriptEvent::kButtonUp, 0, 0, ""}}},
      {"11 close   # the window's close box", {{11, ScriptEvent::kClose, 0, 0, ""}}},
      {"12 capture shots/title.png", {{12, ScriptEvent::kCapture, 0, 0, "shots/title.png"}}},
      {"   # only a comment", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseScript(c.line, "s.txt"), c.events) << c.line;
}

TEST(InputScript, RefusesWhatItDoesNotUnderstandNamingTheLine) {
  // Most are near misses. 0x100 is one past the last index of the 256-entry key table, and a
  // capture at 0 is refused because presented frames are numbered from 1.
  const char* bad[] = {
      "x key down Esc",  "-1 close",    "3 key down Escc",      "3 key sideways Esc",
      "3 mouse 1",       "3 mouse a b", "3 button down middle", "3 jump",
      "0 capture a.png", "3 capture",   "3 close now",          "3 key down 0x100",
  };
  for (const char* line : bad) {
    const std::string text = std::string("1 close\n\n") + line + "\n";
    try {
      ParseScript(text, "run.txt");
      ADD_FAILURE() << "accepted: " << line;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find("run.txt line 3"), std::string::npos) << e.what();
    }
  }
}

TEST(ScanCodeNames, GameKeysAndNumbers) {
  struct Case {
    const char* name;
    int code;
  };
  const Case cases[] = {{"Esc", 0x01},   {"RETURN", 0x1C}, {"LShift", 0x2A}, {"RShift", 0x36},
                        {"Space", 0x39}, {"Up", 0xC8},     {"Left", 0xCB},   {"Right", 0xCD},
                        {"Down", 0xD0},  {"A", 0x1E},      {"q", 0x10},      {"1", 0x02},
                        {"0", 0x0B},     {"F12", 0x58},    {"0x9c", 0x9C},   {"zz", -1},
                        {"0x", -1},      {"", -1}};
  for (const Case& c : cases) {
    const auto code = host::ScanCodeForName(c.name);
    // An unknown name gives an empty result, shown here as -1, which no scan code uses. Letter
    // case does not matter, and "0x" without digits is refused.
    EXPECT_EQ(code ? int(*code) : -1, c.code) << c.name;
  }
}

}  // namespace
