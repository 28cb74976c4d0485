/*
 * Checks the binary record format from both sides, using small record types defined here. A
 * Transfer overload lists the fields of a type once, and RecordWriter and RecordReader both run
 * through it, so writing and reading share one layout. Numbers are packed little-endian; texts are
 * UTF-8 in memory and CP932 with a 16-bit byte count in the file. Further tests cover array order,
 * cut-off or invalid input, and positioning. Errors arrive as DataError, and those from reading
 * fields name the file and the offset where the field starts.
 */
#include "common/record_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_error.h"

namespace {

using ::testing::HasSubstr;

// The weapon table's layout: 13 bytes of numbers around two texts.
struct TestWeapon {
  uint8_t Attack = 0;
  uint8_t Reach = 0;
  int16_t ChargeTime = 0;
  uint8_t Element = 0;
  uint8_t Attribute = 0;
  uint8_t TrailStyle = 0;
  std::string Name;
  std::string Description;
  int16_t UpgradeStep = 0;
  bool operator==(const TestWeapon&) const = default;
};

// The order of these calls is the file layout, so moving one changes the format. The reference is
// non-const because a reader fills the same fields that a writer takes.
template <class IO>
void Transfer(IO& io, TestWeapon& r) {
  io(r.Attack);
  io(r.Reach);
  io(r.ChargeTime);
  io(r.Element);
  io(r.Attribute);
  io(r.TrailStyle);
  io(r.Name);
  io(r.Description);
  io(r.UpgradeStep);
}

struct Numbers {
  uint8_t U8 = 0;
  int16_t I16 = 0;
  int32_t I32 = 0;
  float F = 0;
  bool operator==(const Numbers&) const = default;
};

template <class IO>
void Transfer(IO& io, Numbers& r) {
  io(r.U8);
  io(r.I16);
  io(r.I32);
  io(r.F);
}

// Nests an array of records before a plain field, so a round trip shows that Transfer is applied
// to each element and that the tail follows directly.
struct Holder {
  std::array<Numbers, 2> Items;
  int16_t Tail = 0;
  bool operator==(const Holder&) const = default;
};

template <class IO>
void Transfer(IO& io, Holder& r) {
  io(r.Items);
  io(r.Tail);
}

// The values expose the encoding: -300 is 0xFED4 and is stored as D4 FE. The size is 7 bytes of
// leading numbers, 2 + 6 and 2 + 10 for the texts, and 2 for the last number, 29 in all.
TestWeapon SampleWeapon() { return TestWeapon{12, 40, -300, 255, 6, 2, "銅の剣", "よく切れる", 3}; }

TEST(RecordIo, WeaponRecordWithSixAndTenByteTextsIsTwentyNineBytes) {
  const std::vector<uint8_t> expected = {
      12, 40, 0xD4, 0xFE, 255,  6,    2,                                   // numbers
      6,  0,  0x93, 0xBA, 0x82, 0xCC, 0x8C, 0x95,                          // "銅の剣"
      10, 0,  0x82, 0xE6, 0x82, 0xAD, 0x90, 0xD8, 0x82, 0xEA, 0x82, 0xE9,  // "よく切れる"
      3,  0};
  EXPECT_EQ(RecordBytes(SampleWeapon()), expected);

  // The next record starts right after the first.
  TestWeapon second{1, 2, 3, 4, 5, 6, "", "", -1};
  RecordWriter w;
  w(SampleWeapon());
  w(second);
  ASSERT_EQ(w.Bytes().size(), 29u + 13u);
  RecordReader r(w.Take(), "data001.dlq");
  TestWeapon a, b;
  r(a);
  // The position after one record must be exactly its length, since nothing in the data marks
  // where the next one starts.
  EXPECT_EQ(r.Offset(), 29u);
  r(b);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(a, SampleWeapon());
  EXPECT_EQ(b, second);
}

TEST(RecordIo, RecordLengthIsFieldsPlusConvertedTextBytes) {
  struct Case {
    std::string name, description;
    std::size_t size;
  };
  const Case cases[] = {
      {"", "", 13},
      {"Dagger", "", 19},
      {"ソード", "表\\示", 13 + 6 + 5},  // "\" is one byte, each kana or kanji two
      {"ﾀﾞｶﾞｰ", "", 13 + 5},             // half-width kana are one byte each
  };
  for (const auto& c : cases) {
    TestWeapon w = SampleWeapon();
    w.Name = c.name;
    w.Description = c.description;
    const auto bytes = RecordBytes(w);
    EXPECT_EQ(bytes.size(), c.size) << c.name;
    RecordReader r(bytes, "t");
    TestWeapon back;
    r(back);
    EXPECT_EQ(back, w) << c.name;
  }
}

TEST(RecordIo, NumbersAreLittleEndianWithoutPadding) {
  // -100000 is 0xFFFE7960, stored as 60 79 FE FF, and 1.5f is 0x3FC00000. The fields take 1 + 2 +
  // 4 + 4 = 11 bytes, where the struct in memory would usually be padded to 12.
  const Numbers n{0xAB, -2, -100000, 1.5f};
  const std::vector<uint8_t> expected = {0xAB, 0xFE, 0xFF, 0x60, 0x79, 0xFE,
                                         0xFF, 0x00, 0x00, 0xC0, 0x3F};
  EXPECT_EQ(RecordBytes(n), expected);
  Holder h{{Numbers{1, 2, 3, 4.0f}, n}, 0x1234};
  const auto bytes = RecordBytes(h);
  ASSERT_EQ(bytes.size(), 11u * 2 + 2);
  // The two 11-byte items fill bytes 0 to 21, so the tail starts at 22, low byte first.
  EXPECT_EQ(bytes[22], 0x34);
  EXPECT_EQ(bytes[23], 0x12);
  RecordReader r(bytes, "t");
  Holder back;
  r(back);
  EXPECT_EQ(back, h);
}

TEST(RecordIo, TwoIndexArrayStoresFirstIndexFastest) {
  Array2<uint8_t, 5, 6> a;
  for (uint8_t i = 0; i < 5; ++i)
    for (uint8_t j = 0; j < 6; ++j) a(i, j) = static_cast<uint8_t>(10 * i + j);
  // Each value spells its indices, 10 * i + j, so 10 in second place shows that the first index
  // moves first.
  const auto bytes = RecordBytes(a);
  ASSERT_EQ(bytes.size(), 30u);
  // (0,0), (1,0), ..., (4,0), (0,1), ...
  const std::vector<uint8_t> head = {0, 10, 20, 30, 40, 1, 11, 21};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8), head);
  EXPECT_EQ(bytes[29], 45);

  // Here each value is its own file position, which makes element (i, j) equal i + 5 * j: (0, 1)
  // is 5 and (4, 5) is 4 + 25 = 29.
  std::vector<uint8_t> counting(30);
  for (uint8_t k = 0; k < 30; ++k) counting[k] = k;
  RecordReader r(counting, "t");
  Array2<uint8_t, 5, 6> back;
  r(back);
  EXPECT_EQ(back(1, 0), 1);
  EXPECT_EQ(back(0, 1), 5);
  EXPECT_EQ(back(4, 5), 29);

  // An array of texts keeps the same order, each text with its own count.
  Array2<std::string, 2, 2> rooms;
  rooms(0, 0) = "a";
  rooms(1, 0) = "b";
  rooms(0, 1) = "cc";
  // rooms(1, 1) was never assigned, yet it still takes two bytes, the zero count at the end.
  const std::vector<uint8_t> roomBytes = {1, 0, 'a', 1, 0, 'b', 2, 0, 'c', 'c', 0, 0};
  EXPECT_EQ(RecordBytes(rooms), roomBytes);
}

TEST(RecordIo, TruncatedRecordNamesFileAndOffsetOfTheField) {
  const auto whole = RecordBytes(SampleWeapon());
  struct Case {
    std::size_t length;
    std::string offset;
  };
  // The offset named is where the field that does not fit starts.
  const Case cases[] = {{0, "offset 0"},   {1, "offset 1"},   {3, "offset 2"},
                        {7, "offset 7"},   {8, "offset 7"},   {14, "offset 7"},
                        {15, "offset 15"}, {26, "offset 15"}, {28, "offset 27"}};
  // The first text starts at 7 with its count. Lengths 7, 8 and 14 cut it before the count, inside
  // the count and one byte short of its end, and all three must report 7 rather than where the
  // bytes ran out.
  for (const auto& c : cases) {
    RecordReader r(std::vector<uint8_t>(whole.begin(), whole.begin() + c.length),
                   "\\dat\\dat\\data001.dlq");
    TestWeapon w;
    try {
      r(w);
      ADD_FAILURE() << "no error for " << c.length << " bytes";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr("data001.dlq")) << c.length;
      EXPECT_THAT(e.what(), HasSubstr(c.offset)) << c.length << ": " << e.what();
    }
  }
}

TEST(RecordIo, BadTextsAreErrorsNotReads) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string what;
  };
  // The 65535 in the first case also shows that the count is unsigned; as a signed 16-bit number
  // it would be -1.
  const Case cases[] = {
      {{0xFF, 0xFF, 'a', 'b'}, "65535 bytes"},  // count far past the end
      {{3, 0, 'a', 'b'}, "3 bytes"},            // one byte short
      {{2, 0, 0x80, 'a'}, "not valid"},         // not CP932
      {{1, 0, 0x83}, "not valid"},              // a lead byte cut off by the count
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = {7, 7};  // a field before, so the offset is not 0
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    RecordReader r(bytes, "talk.dlq");
    int16_t before;
    // Consumes the two leading bytes, so the text's count starts at offset 2.
    r(before);
    std::string text;
    try {
      r(text);
      ADD_FAILURE() << "no error for " << c.what;
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr("talk.dlq"));
      EXPECT_THAT(e.what(), HasSubstr("offset 2")) << e.what();
      EXPECT_THAT(e.what(), HasSubstr(c.what)) << e.what();
    }
  }
}

TEST(RecordIo, SeekAndSkipStayInsideTheFile) {
  RecordReader r(std::vector<uint8_t>{1, 2, 3, 4}, "m.map");
  // The end of the data is a valid position, while one past it is not.
  r.Seek(4);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_THROW(r.Seek(5), DataError);
  r.Seek(1);
  EXPECT_THROW(r.Skip(4), DataError);
  // Reaching the end from here proves that the failed skip left the position at 1.
  r.Skip(3);
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(RecordIo, WriterRefusesTextsWithoutAFileForm) {
  RecordWriter w;
  EXPECT_THROW(w(std::string("emoji \xF0\x9F\x98\x80")), DataError);
  EXPECT_THROW(w(std::string(70000, 'a')), DataError);
  // 65535 is the largest length a 16-bit count can hold. The total of 65537 is this text plus its
  // count, so the two refused texts left no bytes in the writer.
  w(std::string(65535, 'a'));
  EXPECT_EQ(w.Bytes().size(), 65537u);
}

}  // namespace
