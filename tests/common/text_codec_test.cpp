/*
 * Checks conversion between UTF-8 and CP932 and the splitting of UTF-8 text into characters. Texts
 * go to CP932 and back, then through a record field, and must return unchanged. Bytes that do not
 * convert give an empty optional rather than partial text.
 */
#include "common/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_io.h"

namespace {

TEST(TextCodec, TrailByte5CSurvivesAndBackslashStaysALineBreak) {
  struct Case {
    std::string utf8;
    std::string cp932;
    std::vector<std::string> chars;
  };
  // "ソ" is 83 5C in CP932, and its second byte equals a backslash, so a bytewise search would find
  // a line break inside it.
  const Case cases[] = {
      {"ソ", "\x83\x5C", {"ソ"}},
      {"表\\示", "\x95\x5C\x5C\x8E\xA6", {"表", "\\", "示"}},
      {"ソ\\\\表", "\x83\x5C\x5C\x5C\x95\x5C", {"ソ", "\\", "\\", "表"}},
      {"a~\\", "a~\\", {"a", "~", "\\"}},  // no yen sign, no overline
  };
  for (const auto& c : cases) {
    const auto cp932 = Utf8ToCp932(c.utf8);
    ASSERT_TRUE(cp932) << c.utf8;
    EXPECT_EQ(*cp932, c.cp932) << c.utf8;
    const auto back = Cp932ToUtf8(*cp932);
    ASSERT_TRUE(back) << c.utf8;
    EXPECT_EQ(*back, c.utf8);
    EXPECT_EQ(SplitChars(*back), c.chars) << c.utf8;

    // And through a record field.
    RecordWriter w;
    w(c.utf8);
    RecordReader r(w.Take(), "t");
    std::string read;
    r(read);
    EXPECT_EQ(read, c.utf8);
  }
}

TEST(TextCodec, BytesThatDoNotConvertGiveNothing) {
  // 0x83 is a lead byte without its second byte. In the last text one bad byte spoils the whole
  // conversion, despite the valid "a".
  for (std::string bad : {"\x80", "\x83", "a\xFF"}) {
    EXPECT_FALSE(Cp932ToUtf8(bad)) << bad;
  }
  EXPECT_FALSE(Utf8ToCp932("\xE3\x81"));  // cut-off UTF-8
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80"));
  EXPECT_EQ(Cp932ToUtf8(""), std::string());
}

TEST(TextCodec, SplitCharsKeepsEveryByteOnce) {
  EXPECT_EQ(SplitChars("aé…@"), (std::vector<std::string>{"a", "é", "…", "@"}));
  // A stray byte is a character of its own and does not swallow what follows.
  EXPECT_EQ(SplitChars("\xE3"
                       "ab"),
            (std::vector<std::string>{"\xE3", "a", "b"}));
  EXPECT_TRUE(SplitChars("").empty());
}

}  // namespace
