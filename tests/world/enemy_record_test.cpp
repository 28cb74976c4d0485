// The enemy kind and enemy attack file forms and the reading rule of "Data012.dlq".
#include "world/enemy_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/record_io.h"
#include "shell/data_tables.h"
#include "support/installation_fixture.h"

namespace {

// Most two-byte values have two different bytes, so swapped bytes or a field read one byte off
// cannot pass by chance.
EnemyRecord Enemy(const std::string& name, const std::string& picture, int16_t hp) {
  EnemyRecord e;
  e.Name = name;
  e.HP = hp;
  e.Attack = 0x0102;
  e.ElementRates[0] = 0x0A0B;
  e.PhaseThresholds[2] = 0x0C0D;
  e.AttackKinds(1, 0) = 39;  // second entry: choice fastest
  e.AttackKinds(0, 1) = 40;  // seventh entry
  // The first index runs fastest over six columns, so (5, 2) is entry 2 x 6 + 5 = 17, the last of
  // the eighteen.
  e.AttackChances(5, 2) = 0xEE;
  e.AttackWaits(0, 0) = 0x77;
  e.SkillPoints = 0x0304;
  e.Picture = picture;
  e.FrameWidth = 0x0506;
  e.FrameHeight = 0x0708;
  e.PhysicalRate = 0x11;
  e.MagicRate = 0x22;
  e.EscapeClicks = 0x33;
  return e;
}

// Low byte first. `at` throws on a record that is too short instead of reading past its end.
int16_t Int16At(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<int16_t>(b.at(at) | (b.at(at + 1) << 8));
}

// Each text is a two-byte length and then its bytes, so fields after the name shift by `l1` and
// those after the picture by `l1 + l2`. The fixed part is 123 bytes: "abcd" with "pic00001" gives
// 123 + 4 + 8 = 135.
TEST(EnemyRecordFile, FieldOffsetsFollowTheTwoTexts) {
  struct Case {
    std::string name, picture;
  };
  const Case cases[] = {{"", ""}, {"abcd", "pic00001"}, {"スライム", "e1"}};
  for (const Case& c : cases) {
    std::vector<uint8_t> b = RecordBytes(Enemy(c.name, c.picture, 0x1234));
    // The low byte of each length is enough here, as these texts are far shorter than 256 bytes.
    // The second length can only be found once the first is known.
    const std::size_t l1 = b[0], l2 = b.at(114 + l1);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(b.size(), 123 + l1 + l2);
    EXPECT_EQ(Int16At(b, 2 + l1), 0x1234);
    EXPECT_EQ(Int16At(b, 4 + l1), 0x0102);
    EXPECT_EQ(Int16At(b, 6 + l1), 0x0A0B);
    EXPECT_EQ(Int16At(b, 38 + l1), 0x0C0D);
    EXPECT_EQ(Int16At(b, 42 + l1), 39);
    EXPECT_EQ(Int16At(b, 52 + l1), 40);
    EXPECT_EQ(b[93 + l1], 0xEE);
    EXPECT_EQ(b[94 + l1], 0x77);
    EXPECT_EQ(Int16At(b, 112 + l1), 0x0304);
    EXPECT_EQ(Int16At(b, 116 + l1 + l2), 0x0506);
    EXPECT_EQ(Int16At(b, 118 + l1 + l2), 0x0708);
    EXPECT_EQ(b[120 + l1 + l2], 0x11);
    EXPECT_EQ(b[121 + l1 + l2], 0x22);
    EXPECT_EQ(b[122 + l1 + l2], 0x33);
  }
}

// Without padding or a fixed record size, a record's start is known only by reading those before
// it: the first ends at 135, and the second adds 123 + 10 + 8 = 141, which gives 276.
TEST(EnemyRecordFile, RecordsLieBackToBack) {
  std::vector<EnemyRecord> kinds = {Enemy("abcd", "pic00001", 10),
                                    Enemy("abcdefghij", "pic00002", 20),
                                    Enemy("third", "pic00003", 30)};
  std::vector<uint8_t> bytes = EnemyFileBytes(kinds);
  RecordReader io(bytes, "Data012.dlq");
  EnemyRecord r;
  io(r);
  EXPECT_EQ(io.Offset(), 135u);
  io(r);
  EXPECT_EQ(io.Offset(), 276u);
  EXPECT_EQ(bytes[276], 5);  // the third name's byte count
  EXPECT_EQ(ParseEnemyKind(bytes, "Data012.dlq", 2), kinds[2]);
}

TEST(EnemyRecordFile, AKindIsTheLastOfKindPlusOneReads) {
  std::vector<EnemyRecord> kinds;
  for (int i = 0; i < 6; ++i) kinds.push_back(Enemy("敵" + std::to_string(i), "p", int16_t(i)));
  std::vector<uint8_t> six = EnemyFileBytes(kinds);
  // A file with one record is enough for kind 0; nothing after the wanted record is needed.
  std::vector<uint8_t> one = EnemyFileBytes({kinds[0]});
  EXPECT_EQ(ParseEnemyKind(one, "Data012.dlq", 0), kinds[0]);
  EXPECT_EQ(ParseEnemyKind(six, "Data012.dlq", 0), kinds[0]);
  EXPECT_EQ(ParseEnemyKind(six, "Data012.dlq", 5), kinds[5]);
}

TEST(EnemyRecordFile, MissingKindsAreClearErrors) {
  std::vector<EnemyRecord> kinds = {Enemy("a", "p", 1), Enemy("b", "p", 2), Enemy("c", "p", 3)};
  std::vector<uint8_t> three = EnemyFileBytes(kinds);
  std::vector<uint8_t> cut = three;
  // One byte less damages only the third record, so kinds 0 and 1 still read and the error has to
  // name kind 2.
  cut.resize(three.size() - 1);
  struct Case {
    const char* name;
    // A reference, so `three` and `cut` must outlive the table of cases.
    const std::vector<uint8_t>& bytes;
    int32_t kind;
    const char* expected;
  };
  const Case cases[] = {
      {"past the last record", three, 3, "holds only 3 enemy kinds, kind 3 is wanted"},
      {"far past", three, 40000, "holds only 3 enemy kinds, kind 40000 is wanted"},
      {"the wanted record cut short", cut, 2, "(in enemy kind 2, reading kind 2)"},
      {"negative kind", three, -1, "enemy kind -1 is not a record number"},
  };
  for (const Case& c : cases) {
    try {
      ParseEnemyKind(c.bytes, "\\dat\\dat\\Data012.dlq", c.kind);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.name;
    } catch (const DataError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("Data012.dlq"), std::string::npos) << c.name << ": " << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << c.name << ": " << message;
    }
  }
}

TEST(EnemyRecordFile, ReadFromTheInstallation) {
  test_support::TempProgramFolder folder("enemies");
  std::vector<EnemyRecord> kinds = {Enemy("a", "p", 1), Enemy("b", "q", 2)};
  folder.Write("dat/Data012.dlq", EnemyFileBytes(kinds));
  // With two records, kind 1 is the last one and kind 2 the first beyond the end.
  EXPECT_EQ(ReadEnemyKind(1), kinds[1]);
  EXPECT_THROW(ReadEnemyKind(2), DataError);
}

TEST(EnemyAttackFile, StepsAre33BytesAndTheRecord503PlusItsName) {
  EnemyAttackRecord a;
  a.Name = "炎";  // 2 bytes
  a.ScreenAnchored = -1;
  a.PrepTime = 0x0102;
  // Step 1 and not step 0, so that the distance between steps is tested along with the offsets
  // inside one.
  AttackStep& s = a.Steps[1];
  s.FireFrame = 0x0304;
  s.Reserved = {0xAA, 0xBB};
  s.OffsetX = 1.0f;
  s.VelocityY = -2.0f;
  s.OrbitStep = 0x0506;
  s.FramePeriod = 0x0708;
  s.Element = 6;
  s.Power = 0x99;
  s.Sound = 0x0A0B;
  s.Status = 255;
  s.Impact = 0x0C0D;
  std::vector<uint8_t> b = RecordBytes(a);
  // The name's length and the two fixed fields before the steps bring these to 8 + 2 = 10; fifteen
  // steps of 33 bytes add 495, together 505.
  ASSERT_EQ(b.size(), 505u);
  EXPECT_EQ(Int16At(b, 4), -1);
  EXPECT_EQ(Int16At(b, 8), 0x0102);
  const std::size_t step = 10 + 33;  // step 1 of the steps starting at 8 + L
  EXPECT_EQ(Int16At(b, step), 0x0304);
  EXPECT_EQ(b[step + 2], 0xAA);
  EXPECT_EQ(b[step + 3], 0xBB);
  // 1.0f is 0x3F800000. Its low half is zero, so the check reads the upper half, two bytes into
  // the float that starts at step + 4.
  EXPECT_EQ(Int16At(b, step + 6), 0x3F80);            // 1.0f, little-endian
  EXPECT_EQ(Int16At(b, step + 18), int16_t(0xC000));  // -2.0f
  EXPECT_EQ(Int16At(b, step + 20), 0x0506);
  EXPECT_EQ(Int16At(b, step + 22), 0x0708);
  EXPECT_EQ(Int16At(b, step + 24), 6);
  EXPECT_EQ(b[step + 26], 0x99);
  // The one-byte power before it puts the sound at an odd offset. The fields are packed, so a
  // struct with the usual alignment could not simply be laid over these bytes.
  EXPECT_EQ(Int16At(b, step + 27), 0x0A0B);
  EXPECT_EQ(Int16At(b, step + 29), 255);
  EXPECT_EQ(Int16At(b, step + 31), 0x0C0D);
}

TEST(EnemyAttackFile, TheTableReadsAll31AndRefusesFewer) {
  test_support::TempProgramFolder folder("attacks");
  EnemyAttackTableType table = test_support::SampleAttacks();
  folder.Write("dat/data011.dlq", TableFileBytes(table));
  ReadEnemyAttackTable();
  EXPECT_EQ(EnemyAttackTable, table);

  std::vector<uint8_t> bytes = TableFileBytes(table);
  // Cutting by the last record's own length, which depends on its name, ends the file exactly
  // between two records. The reader must then count 30 whole records and not report a damaged one.
  bytes.resize(bytes.size() - RecordBytes(table[30]).size());
  folder.Write("dat/data011.dlq", bytes);
  try {
    ReadEnemyAttackTable();
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("data011.dlq: holds only 30 records, 31 are needed"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
