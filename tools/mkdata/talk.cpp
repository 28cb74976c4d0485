// \dat\dat\data006.dlq from content/talk/talk.txt: one entry a line, "NN text", the index
// first so that a reviewer sees which line each facility speaks. Lines starting with "#"
// are comments. Every text must end with the end mark "@" and fit the talk window: at most
// three lines split by "\", each at most 26 full-width characters wide.
#include <sstream>

#include "common/data_error.h"
#include "common/text_codec.h"
#include "shell/data_tables.h"
#include "shell/talk_table.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"

namespace mkdata {

int TextWidth(const std::string& utf8) {
  int w = 0;
  for (const std::string& c : SplitChars(utf8)) {
    const auto cp932 = Utf8ToCp932(c);
    // One CP932 byte is a half-width character (ASCII or half-width kana).
    w += cp932 && cp932->size() == 1 ? 1 : 2;
  }
  return w;
}

void WriteTalk(const fs::path& content, const fs::path& dat) {
  const fs::path file = content / "talk" / "talk.txt";
  std::istringstream in(LoadText(file));
  TalkTableType texts;
  std::array<bool, 100> seen{};
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string where = "line " + std::to_string(lineNo);
    std::size_t used = 0;
    int index = -1;
    try {
      index = std::stoi(line, &used);
    } catch (...) {
    }
    if (index < 0 || index > 99 || used >= line.size() || line[used] != ' ')
      SourceFail(file, where + ": must start with an entry number 0-99 and a space");
    if (seen[index]) SourceFail(file, where + ": entry " + std::to_string(index) + " twice");
    seen[index] = true;
    std::string text = line.substr(used + 1);
    if (text.size() < 1 || text.back() != '@')
      SourceFail(file, where + ": entry " + std::to_string(index) + " must end with @");
    if (text.find('"') != std::string::npos)
      SourceFail(file, where + ": a talk text cannot hold a double quote");
    int lines = 1;
    std::size_t start = 0;
    for (;;) {
      const std::size_t cut = text.find('\\', start);
      std::string part =
          text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
      if (cut == std::string::npos) part.pop_back();  // the end mark is not shown
      if (TextWidth(part) > 52)
        SourceFail(file, where + ": line " + std::to_string(lines) + " of entry " +
                             std::to_string(index) + " is wider than 26 full-width characters");
      if (cut == std::string::npos) break;
      start = cut + 1;
      ++lines;
    }
    if (lines > 3)
      SourceFail(file, where + ": entry " + std::to_string(index) + " has more than 3 lines");
    texts[index] = text;
  }
  for (int i = 0; i < 100; ++i)
    if (!seen[i]) SourceFail(file, "entry " + std::to_string(i) + " is missing");
  try {
    WriteFileBytes(dat / "dat" / kTalkTableFile, TalkFileBytes(texts));
  } catch (const DataError& e) {
    SourceFail(file, e.what());
  }
}

}  // namespace mkdata
