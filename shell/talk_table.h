#pragma once
// The talk texts "\dat\dat\data006.dlq": a CP932 text file of 100 items. Items are
// separated by commas or line ends; blanks and tabs before an item are skipped; an item
// that starts with a double quote runs to the next double quote (so it may hold commas)
// and is taken without the quotes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TalkTableType = std::array<std::string, 100>;
extern TalkTableType TalkTable;

// Every item of an already converted (UTF-8) text, in order.
std::vector<std::string> SplitTalkItems(std::string_view text);

// The first 100 items of the file's bytes. The whole file is converted from CP932 before
// it is split, so a trail byte that equals "," or a quote never splits a character.
// Bytes that do not convert, or fewer than 100 items, throw DataError naming the file.
TalkTableType ParseTalkTexts(std::string_view cp932, const std::string& fileName);

// Reads "\dat\dat\data006.dlq" into TalkTable.
void ReadTalkTable();

// The file form mkdata writes: every item in double quotes, one a line (CR LF), CP932.
// A text holding a double quote has no such form and throws DataError, as does a text
// without a CP932 form.
std::vector<uint8_t> TalkFileBytes(const TalkTableType& texts);
