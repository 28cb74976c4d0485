// The data tables' file forms: record sizes with texts, table reads and their errors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "shell/data_tables.h"
#include "support/installation_fixture.h"

namespace {

using test_support::TempProgramFolder;

// Measures the written bytes rather than sizeof, which would count string objects and padding that
// the file does not have.
template <class R>
std::size_t SizeOf(const R& r) {
  return RecordBytes(r).size();
}

TEST(TableRecords, SizesWithEmptyTextsAreTheFieldWidths) {
  // A text is stored as a two-byte length and then its bytes, so an empty one still takes 2. The
  // 60 bytes of AreaRoomRecord are the lengths of its 30 empty texts.
  struct Case {
    const char* type;
    std::size_t size;
    std::size_t expected;
  };
  const Case cases[] = {
      {"WeaponRecord", SizeOf(WeaponRecord{}), 13},
      {"ShieldRecord", SizeOf(ShieldRecord{}), 8},
      {"ArmourRecord", SizeOf(ArmourRecord{}), 9},
      {"AccessoryRecord", SizeOf(AccessoryRecord{}), 7},
      {"ConsumableRecord", SizeOf(ConsumableRecord{}), 7},
      {"SpellRecord", SizeOf(SpellRecord{}), 20},
      {"MemoRecord", SizeOf(MemoRecord{}), 4},
      {"AreaRoomRecord", SizeOf(AreaRoomRecord{}), 60},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, c.expected) << c.type;
}

TEST(TableRecords, WeaponWithTextsTakes29BytesAndTheNextFollowsAtOnce) {
  WeaponRecord first;
  first.Attack = 7;
  first.ChargeTime = -2;
  first.Name = "abcdef";             // 6 bytes
  first.Description = "説明です。";  // 5 characters, 10 bytes in CP932
  // The two bytes differ, so a swapped byte order would show.
  first.UpgradeStep = 0x0102;
  WeaponRecord second;
  second.Attack = 99;
  second.Name = "x";

  RecordWriter w;
  w(first);
  // 13 bytes for the empty record plus 6 and 10 bytes of text. Nothing pads a record to a fixed
  // length, so a reader can find the second one only by reading through the first.
  ASSERT_EQ(w.Bytes().size(), 29u);
  w(second);
  std::vector<uint8_t> bytes = w.Take();
  // UpgradeStep sits at offset 11 + the two texts, little-endian.
  EXPECT_EQ(bytes[27], 0x02);
  EXPECT_EQ(bytes[28], 0x01);
  EXPECT_EQ(bytes[29], 99);  // the second record's Attack

  RecordReader io(bytes, "weapons");
  WeaponRecord a, b;
  io(a);
  EXPECT_EQ(io.Offset(), 29u);
  io(b);
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
  EXPECT_TRUE(io.AtEnd());
}

TEST(TableRecords, FieldOrderOfTheSmallRecords) {
  // The first text of each record is placed where its file form says.
  ArmourRecord armour{60, 2, 3, "n", "", 5};
  // The name is stored as 1, 0, 'n' and the empty description as 0, 0; the last number, 5, follows
  // the texts as two bytes.
  EXPECT_EQ(RecordBytes(armour), (std::vector<uint8_t>{60, 2, 3, 1, 0, 'n', 0, 0, 5, 0}));
  ConsumableRecord potion{4, 300, "", "d"};
  // 300 is 0x012C and is stored as 0x2C, 0x01.
  EXPECT_EQ(RecordBytes(potion), (std::vector<uint8_t>{4, 0x2C, 0x01, 0, 0, 1, 0, 'd'}));
  AreaRoomRecord area;
  // Bytes 0 and 1 are the length of the empty Rooms(0, 0), bytes 2 and 3 the length of this text,
  // and byte 4 its only character.
  area.Rooms(1, 0) = "b";  // column fastest: the second text of the file
  std::vector<uint8_t> bytes = RecordBytes(area);
  EXPECT_EQ(bytes.size(), 61u);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[4], 'b');
}

TEST(TableRecords, WholeTablesRoundTrip) {
  WeaponTableType weapons = test_support::SampleWeapons();
  WeaponTableType readWeapons;
  ParseTable(TableFileBytes(weapons), "w", readWeapons);
  EXPECT_EQ(readWeapons, weapons);

  AreaRoomTableType areas = test_support::SampleAreas();
  AreaRoomTableType readAreas;
  ParseTable(TableFileBytes(areas), "a", readAreas);
  EXPECT_EQ(readAreas, areas);
  // Checked against a literal, since the equality above would also hold for two empty tables.
  EXPECT_EQ(readAreas[3].Rooms(4, 5), "329");
}

// Gives an empty string when nothing is thrown, so a later search for the expected words fails.
// Exceptions other than DataError pass through.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(TableRecords, ShortFilesNameTheFileAndWhatIsShort) {
  std::vector<uint8_t> all = TableFileBytes(test_support::SampleShields());
  std::vector<uint8_t> fifteen = all;
  // Takes off exactly the last record, so the data ends on a record boundary and the message
  // counts whole records.
  fifteen.resize(all.size() - RecordBytes(test_support::SampleShields()[15]).size());
  std::vector<uint8_t> cut = all;
  // Here the end falls inside a record, which gives the other message; its record number counts
  // from 0, so 15 is the last of 16.
  cut.resize(all.size() - 3);  // inside the last description
  std::vector<uint8_t> countPastEnd = RecordBytes(ShieldRecord{1, 2, 3, 4, "", ""});
  // Bytes 0 to 3 hold the four numbers, so byte 4 is the low byte of the name's length.
  countPastEnd[4] = 200;  // a name of 200 bytes in a 8-byte file

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"fifteen records", fifteen, "holds only 15 records, 16 are needed"},
      {"last record cut", cut, "(in record 15 of 16)"},
      {"text count past the end", countPastEnd, "a text of 200 bytes runs past the end"},
      {"empty file", {}, "holds only 0 records"},
  };
  for (const Case& c : cases) {
    ShieldTableType table;
    std::string message = ErrorOf([&] { ParseTable(c.bytes, "\\dat\\dat\\data002.dlq", table); });
    // Named as the file really tried, below the program folder.
    EXPECT_NE(message.find(ShownPath("\\dat\\dat\\data002.dlq") + ": "), std::string::npos)
        << c.name << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
  }
}

TEST(TableRecords, AShortTableFileLeavesTheLoadedTableAlone) {
  TempProgramFolder folder("tables");
  test_support::WriteSampleTables(folder);
  ReadWeaponTable();
  // Shows that the good file was loaded, without which the same check after the failed read would
  // prove nothing.
  EXPECT_EQ(WeaponTable[20].Name, "剣20");

  std::vector<uint8_t> bytes = TableFileBytes(test_support::SampleWeapons());
  bytes.resize(bytes.size() / 2);
  folder.Write("dat/data001.dlq", bytes);
  std::string message = ErrorOf([] { ReadWeaponTable(); });
  EXPECT_NE(message.find("data001.dlq"), std::string::npos) << message;
  // The failed read must throw before it touches the global table, or records of the cut file
  // would mix with those already loaded.
  EXPECT_EQ(WeaponTable[20].Name, "剣20");
}

TEST(TableRecords, AMissingTableIsAClearError) {
  TempProgramFolder folder("tables-missing");
  std::string message = ErrorOf([] { ReadSpellTable(); });
  EXPECT_NE(message.find("data009.dlq"), std::string::npos) << message;
}

TEST(TableRecords, FileNamesMatchWhateverTheirCase) {
  TempProgramFolder folder("tables-case");
  // The name is written in capitals, which a case-sensitive file system keeps apart from the
  // lower-case spelling; the reader has to find it all the same.
  folder.Write("dat/DATA010.DLQ", TableFileBytes(test_support::SampleMemos()));
  ReadMemoTable();
  EXPECT_EQ(MemoTable[14].Title, "メモ14");
}

}  // namespace
