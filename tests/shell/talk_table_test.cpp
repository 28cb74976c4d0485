// The talk file's item rules and its writer.
#include "shell/talk_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/text_codec.h"
#include "support/installation_fixture.h"

namespace {

using Items = std::vector<std::string>;

// A comma, CR, LF or CR LF ends an unquoted item, and CR LF counts as one end. Two ends in a row
// enclose an empty item, as in "a,\r\nb", but an end at the close of the text opens no further
// item.
TEST(TalkItems, SplitRules) {
  struct Case {
    const char* text;
    Items expected;
  };
  const Case cases[] = {
      {"\"a, b\"", {"a, b"}},
      {"a, b", {"a", "b"}},
      {"a,b\r\nc\nd\re", {"a", "b", "c", "d", "e"}},
      {" \t\"x\"\r\n\t y", {"x", "y"}},         // blanks and tabs before an item skipped
      {"\"one\nline\",z", {"one\nline", "z"}},  // a quoted item runs to the next quote
      {"\"q\"  ,r", {"q", "r"}},                // blanks after the closing quote dropped
      {"a,,b", {"a", "", "b"}},
      {"a,\r\nb", {"a", "", "b"}},
      {"last\r\n", {"last"}},
      {"a,", {"a"}},
      {"a, ", {"a"}},  // trailing blanks start no item
      {"a\r\n \t", {"a"}},
      {"\"open", {"open"}},
      {"", {}},
      {"back\\slash", {"back\\slash"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitTalkItems(c.text), c.expected) << c.text;
}

// The result is dereferenced unchecked, so the text must have a CP932 form.
std::string Cp932(const std::string& utf8) { return *Utf8ToCp932(utf8); }

TEST(TalkItems, TheWholeFileIsConvertedBeforeItIsSplit) {
  // "ソ" and "表" end in the byte 0x5C; they and the line-break "\" survive.
  std::string file;
  // A hundred items, because ParseTalkTexts rejects fewer.
  for (int i = 0; i < 100; ++i) file += Cp932("\"ソ表\\" + std::to_string(i) + "\"\r\n");
  TalkTableType table = ParseTalkTexts(file, "data006.dlq");
  EXPECT_EQ(table[0], "ソ表\\0");
  EXPECT_EQ(table[99], "ソ表\\99");
}

TEST(TalkItems, ExtraItemsAfterTheHundredthAreNotRead) {
  std::string file;
  // Writes items 0 to 104; the table ends at index 99, so the last five are left over.
  for (int i = 0; i < 105; ++i) file += std::to_string(i) + ",";
  TalkTableType table = ParseTalkTexts(file, "data006.dlq");
  EXPECT_EQ(table[99], "99");
}

TEST(TalkItems, FewerThanAHundredOrBadBytesAreClearErrors) {
  struct Case {
    std::string bytes;
    const char* expected;
  };
  // The hundred commas supply enough items, which leaves the lone 0x81, a lead byte with no second
  // byte, as the only error.
  const Case cases[] = {
      {"a,b,c", "holds only 3 talk texts, 100 are needed"},
      {std::string(100, ',') + "\x81", "not valid Shift-JIS"},
  };
  for (const Case& c : cases) {
    try {
      ParseTalkTexts(c.bytes, "\\dat\\dat\\data006.dlq");
      ADD_FAILURE() << c.expected;
    } catch (const DataError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("data006.dlq"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
  }
}

TEST(TalkFile, WriterQuotesEveryItemOnItsOwnLine) {
  TalkTableType texts = test_support::SampleTalk();
  // An empty text must still be written as a pair of quotes, or the texts after it would move up
  // one place.
  texts[3] = "";
  texts[4] = "  leading blanks, and a comma";
  std::vector<uint8_t> bytes = TalkFileBytes(texts);
  std::string file(bytes.begin(), bytes.end());
  EXPECT_EQ(file.front(), '"');
  EXPECT_EQ(file.substr(file.size() - 3), "\"\r\n");
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 100);
  EXPECT_NE(file.find("\"\"\r\n\"  leading blanks, and a comma\"\r\n"), std::string::npos);
  // The leading blanks and the comma of text 4 come back only because the item is quoted.
  EXPECT_EQ(ParseTalkTexts(file, "data006.dlq"), texts);
}

// A quoted item runs to the next quote and there is no escape, so this text would be read back as
// "say "; the writer throws instead.
TEST(TalkFile, AQuoteInsideATextCannotBeWritten) {
  TalkTableType texts;
  texts[7] = "say \"hi\"";
  EXPECT_THROW(TalkFileBytes(texts), DataError);
}

}  // namespace
