/*
 * Turns the talk text file into a table of fixed size and back again. Reading converts the bytes
 * from CP932 to UTF-8, splits them into items and keeps as many as the table holds; writing quotes
 * each text and converts the joined result back. Both directions throw DataError when the
 * conversion fails, and too few items do the same, so a partly filled table is never returned.
 */
#include "shell/talk_table.h"

#include "common/data_error.h"
#include "common/paths.h"
#include "common/text_codec.h"
#include "shell/data_tables.h"

TalkTableType TalkTable;

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Consumes one separator at pos: a comma, or a line end (CR LF counts as one).
void SkipSeparator(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return;
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
    pos += 2;
  } else {
    ++pos;
  }
}

}  // namespace

// Two separators in a row yield an empty item, so "a,,b" is three items, while a separator at the
// very end adds none.
std::vector<std::string> SplitTalkItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // Blanks at the end of the file come before no item.
    if (pos >= text.size()) break;
    if (text[pos] == '"') {
      std::size_t end = text.find('"', pos + 1);
      // A missing closing quote makes the item run to the end of the text.
      if (end == std::string_view::npos) end = text.size();
      items.emplace_back(text.substr(pos + 1, end - pos - 1));
      pos = end < text.size() ? end + 1 : end;
      // Anything between the closing quote and the separator is not part of the item.
      while (pos < text.size() && text[pos] != ',' && !IsLineEnd(text[pos])) ++pos;
    } else {
      std::size_t end = pos;
      while (end < text.size() && text[end] != ',' && !IsLineEnd(text[end])) ++end;
      // Blanks after an unquoted item are kept; only those before it were skipped.
      items.emplace_back(text.substr(pos, end - pos));
      pos = end;
    }
    SkipSeparator(text, pos);
  }
  return items;
}

TalkTableType ParseTalkTexts(std::string_view cp932, const std::string& fileName) {
  std::optional<std::string> text = Cp932ToUtf8(cp932);
  if (!text) throw DataError(fileName + ": the text is not valid Shift-JIS (CP932)");
  std::vector<std::string> items = SplitTalkItems(*text);
  TalkTableType table;
  if (items.size() < table.size()) {
    throw DataError(fileName + ": holds only " + std::to_string(items.size()) + " talk texts, " +
                    std::to_string(table.size()) + " are needed");
  }
  // Items beyond the table's size are ignored.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = std::move(items[i]);
  return table;
}

void ReadTalkTable() {
  std::vector<uint8_t> bytes = ReadDataTableBytes(kTalkTableFile);
  // The assignment happens only once parsing has succeeded, so a DataError leaves the old table in
  // place.
  TalkTable =
      ParseTalkTexts(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                     ShownPath(DataTablePath(kTalkTableFile)));
}

std::vector<uint8_t> TalkFileBytes(const TalkTableType& texts) {
  std::string utf8;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // SplitTalkItems ends a quoted item at the next double quote and knows no escape, so such a
    // text would come back cut short.
    if (texts[i].find('"') != std::string::npos) {
      throw DataError(std::string(kTalkTableFile) + ": talk text " + std::to_string(i) +
                      " holds a double quote, which the file cannot hold");
    }
    utf8 += '"';
    utf8 += texts[i];
    utf8 += "\"\r\n";
  }
  std::optional<std::string> cp932 = Utf8ToCp932(utf8);
  if (!cp932) {
    throw DataError(std::string(kTalkTableFile) + ": a talk text has no Shift-JIS (CP932) form");
  }
  return std::vector<uint8_t>(cp932->begin(), cp932->end());
}
