/*
 * Turns the text of an input script into a list of events, reading it line by line and stopping
 * with an error at the first line that does not fit. Each line is stripped of its comment, split
 * into words, and matched on its second word after the frame number is read. The events keep the
 * order of the text, not of their frames, so whoever plays them has to sort them.
 */
#include "platform/headless/input_script.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "common/data_error.h"
#include "platform/host/scan_codes.h"

namespace headless {

namespace {

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole word must be a number in range: "12x" fails because parsing stops early, and "+5"
// fails because from_chars takes no plus sign.
bool ToInt(const std::string& s, int32_t& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::vector<ScriptEvent> ParseScript(std::string_view text, const std::string& name) {
  std::vector<ScriptEvent> events;
  int lineNumber = 0;
  size_t pos = 0;
  // At pos == size one last empty line is read and skipped; pos then passes the size and ends the
  // loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = Words(line);
    if (w.empty()) continue;
    // This always throws, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& what) {
      throw DataError(name + " line " + std::to_string(lineNumber) + ": " + what);
    };
    ScriptEvent e;
    if (!ToInt(w[0], e.Frame) || e.Frame < 0) fail("a frame number (0 or more) comes first");
    // The key name must be word i and also the last one, so both a missing name and extra words
    // are refused.
    auto key = [&](size_t i) {
      if (w.size() != i + 1) fail("expected one key name");
      auto code = host::ScanCodeForName(w[i]);
      if (!code) fail("unknown key \"" + w[i] + "\"");
      return int32_t(*code);
    };
    auto button = [&](size_t i) {
      if (w.size() != i + 1 || (w[i] != "left" && w[i] != "right")) fail("expected left or right");
      return int32_t(w[i] == "right" ? 1 : 0);
    };
    // A line with only a frame number gets an empty verb and falls through to the last branch,
    // which then quotes the first word instead.
    const std::string& verb = w.size() > 1 ? w[1] : std::string();
    if (verb == "key" && w.size() > 2 && (w[2] == "down" || w[2] == "up")) {
      e.What = w[2] == "down" ? ScriptEvent::kKeyDown : ScriptEvent::kKeyUp;
      e.A = key(3);
      events.push_back(e);
    } else if (verb == "press") {
      e.What = ScriptEvent::kKeyDown;
      e.A = key(2);
      events.push_back(e);
      // The list holds its own copy of the press, so the same event can be reused for the release:
      // "10 press Space" gives down at 10 and up at 11.
      e.What = ScriptEvent::kKeyUp;
      ++e.Frame;
      events.push_back(e);
    } else if (verb == "mouse") {
      if (w.size() != 4 || !ToInt(w[2], e.A) || !ToInt(w[3], e.B)) fail("expected mouse DX DY");
      e.What = ScriptEvent::kMouseMove;
      events.push_back(e);
    } else if (verb == "button" && w.size() > 2 && (w[2] == "down" || w[2] == "up")) {
      e.What = w[2] == "down" ? ScriptEvent::kButtonDown : ScriptEvent::kButtonUp;
      e.A = button(3);
      events.push_back(e);
    } else if (verb == "click") {
      e.What = ScriptEvent::kButtonDown;
      e.A = button(2);
      events.push_back(e);
      e.What = ScriptEvent::kButtonUp;
      ++e.Frame;
      events.push_back(e);
    } else if (verb == "close") {
      if (w.size() != 2) fail("close takes nothing more");
      e.What = ScriptEvent::kClose;
      events.push_back(e);
    } else if (verb == "capture") {
      if (w.size() != 3) fail("expected capture FILE");
      // Frame 0 means before any present, so there would be no picture to write.
      if (e.Frame < 1) fail("captured frames count from 1");
      e.What = ScriptEvent::kCapture;
      e.File = w[2];
      events.push_back(e);
    } else {
      fail("unknown event \"" + (verb.empty() ? w[0] : verb) + "\"");
    }
  }
  return events;
}

std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file) {
  // Carriage returns kept by binary mode do no harm, since splitting into words treats them as
  // white space.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(file.string() + ": cannot read the input script");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseScript(text.str(), file.string());
}

}  // namespace headless
