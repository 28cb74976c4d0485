// LoadGameData on a small installation in a temporary program folder.
#include "world/game_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "platform/headless/headless_backend.h"
#include "platform/host/backend.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "shell/talk_table.h"
#include "support/bmp_writer.h"
#include "support/installation_fixture.h"
#include "support/savable_state.h"
#include "world/enemy_record.h"
#include "world/journal.h"
#include "world/journal_index_load.h"

namespace {

namespace fs = std::filesystem;
using test_support::RgbTriple;

// A short 8-bit mono PCM sound.
std::vector<uint8_t> TinyWav() {
  std::vector<uint8_t> w;
  // Writes the low `bytes` bytes of the value, lowest first, as RIFF files need.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t samples = 16;
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk and
  // 8 for the data header make 36, plus 16 samples, so 52 in a file of 60 bytes.
  put(36 + samples, 4);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);      // PCM
  put(1, 2);      // mono
  put(11025, 4);  // rate
  put(11025, 4);  // bytes a second
  put(1, 2);      // block
  put(8, 2);      // bits
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  put(samples, 4);
  // Unsigned 8-bit sound rests at 128, so the samples alternate between 108 and 148.
  for (uint32_t i = 0; i < samples; ++i) w.push_back(uint8_t(128 + (i % 2 ? 20 : -20)));
  return w;
}

class LoadGameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<headless::Backend>();
    // The plain pointer has to be taken before the move hands the backend over; the tests reach
    // the recorded calls through it.
    backend_ = backend.get();
    host::UseBackend(std::move(backend));
    test_support::WriteSampleTables(folder_);
    // One colour per picture, so a pixel in a slot tells which file it came from.
    folder_.Write("pic/system.bmp", test_support::Bmp24(320, 240, [](int32_t, int32_t) {
                    return RgbTriple{255, 0, 0};
                  }));
    folder_.Write("pic/shadow.bmp", test_support::Bmp24(320, 240, [](int32_t, int32_t) {
                    return RgbTriple{0, 0, 255};
                  }));
    for (int i = 0; i < 30; ++i) folder_.Write("sound/" + std::to_string(i) + ".wav", TinyWav());
    // These globals outlive a single test, so what an earlier one loaded has to be cleared here.
    // The music name is set to some text so that the load's clearing of it can be seen.
    GameState = GameStateType{};
    JournalIndex = JournalIndexType{};
    TalkTable = {};
    MemoTable = {};
    CurrentMusicName = "dolor.mid";
  }
  // A fresh backend takes over, so later tests do not add to this one's recording.
  void TearDown() override { host::UseBackend(std::make_unique<headless::Backend>()); }

  // Keeps only the sound loads, in the order they were made; other audio calls do not disturb the
  // count.
  std::vector<audio::AudioCall> SoundLoads() {
    std::vector<audio::AudioCall> loads;
    for (const auto& c : backend_->Recorder().Calls()) {
      if (c.What == audio::AudioCall::kLoadSound) loads.push_back(c);
    }
    return loads;
  }

  test_support::TempProgramFolder folder_{"load-game-data"};
  headless::Backend* backend_ = nullptr;
};

TEST_F(LoadGameDataTest, LoadsEverythingAndCreatesTheJournalIndexAtFirstStart) {
  LoadGameData();

  for (uint8_t slot : {0, 1, 2}) {
    EXPECT_EQ(PictureSlot[slot].Width, 320) << int(slot);
    EXPECT_EQ(PictureSlot[slot].Height, 240) << int(slot);
  }
  EXPECT_EQ(PictureSlot[0].Row(239)[319], gfx::ConvertRgb(gfx::Rgb(255, 0, 0)));
  // Slot 1 has the size of the other two but no picture behind it here: its pixels are 0.
  EXPECT_EQ(PictureSlot[1].Row(120)[160], 0);
  EXPECT_EQ(PictureSlot[2].Row(0)[0], gfx::ConvertRgb(gfx::Rgb(0, 0, 255)));

  EXPECT_EQ(WeaponTable, test_support::SampleWeapons());
  EXPECT_EQ(ShieldTable, test_support::SampleShields());
  EXPECT_EQ(ArmourTable, test_support::SampleArmour());
  EXPECT_EQ(AccessoryTable, test_support::SampleAccessories());
  EXPECT_EQ(ConsumableTable, test_support::SampleConsumables());
  EXPECT_EQ(TalkTable, test_support::SampleTalk());
  EXPECT_EQ(SpellTable, test_support::SampleSpells());
  EXPECT_EQ(MemoTable, test_support::SampleMemos());
  EXPECT_EQ(EnemyAttackTable, test_support::SampleAttacks());
  EXPECT_EQ(AreaRoomTable, test_support::SampleAreas());

  std::vector<uint8_t> index = ReadGameFile("\\dat\\save\\savedata.dlq");
  // The layout is five chapter bytes, five four-byte levels, five two-byte locations, five spare
  // bytes and the current page: 5 + 20 + 10 + 5 + 1 = 41. An empty page has chapter 255, level 0
  // and location 255; the fifth entry belongs to no page and is zero.
  std::vector<uint8_t> expected = {255, 255, 255, 255, 0};  // chapters
  expected.resize(25, 0);                                   // levels
  for (int page = 0; page < 4; ++page) expected.insert(expected.end(), {255, 0});
  expected.insert(expected.end(), {0, 0});  // location 4
  expected.resize(40, 0);                   // spare
  expected.push_back(4);                    // current page
  expected.push_back(0);                    // the byte no reader takes
  EXPECT_EQ(index, expected);
  // Pages run from 0 to 3, so 4 means that no page is current.
  EXPECT_EQ(JournalIndex.CurrentJournalPage, 4);
  EXPECT_EQ(JournalIndex.JournalPageChapters[3], 255);

  std::vector<audio::AudioCall> loads = SoundLoads();
  ASSERT_EQ(loads.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(loads[i].Slot, i);
    EXPECT_EQ(loads[i].File, std::to_string(i) + ".wav");
  }
  EXPECT_EQ(CurrentMusicName, "");
  // Memos 0 and 14 are already found when the program starts.
  EXPECT_EQ(GameState.MemoFound[0], 1);
  EXPECT_EQ(GameState.MemoFound[14], 1);
  EXPECT_EQ(GameState.MemoFound[1], 0);
}

TEST_F(LoadGameDataTest, StartUpDefaultsClearTheItemStates) {
  // SetUp leaves the states at their defaults, so they are filled with 2 first; a 0 afterwards
  // then proves that the load wrote it.
  GameState.WeaponState.fill(2);
  GameState.ShieldState.fill(2);
  GameState.ArmourState.fill(2);
  GameState.AccessoryState.fill(2);
  GameState.ConsumableStock.fill(2);
  LoadGameData();
  EXPECT_EQ(GameState.WeaponState, (std::array<uint8_t, 21>{}));
  EXPECT_EQ(GameState.ShieldState, (std::array<uint8_t, 16>{}));
  EXPECT_EQ(GameState.ArmourState, (std::array<uint8_t, 16>{}));
  EXPECT_EQ(GameState.ConsumableStock, (std::array<uint8_t, 11>{}));
  // Only entries 0-15 of the accessory states are reset at start-up.
  EXPECT_EQ(GameState.AccessoryState[15], 0);
  EXPECT_EQ(GameState.AccessoryState[16], 2);
}

// Pages 0 and 2 on disk, and the index a save of them leaves; entry 4 and the spare
// bytes are the file's own.
class JournalIndexOfPages : public LoadGameDataTest {
 protected:
  void SetUp() override {
    // The base has to run first: it writes the tables and resets the globals this fixture builds
    // on.
    LoadGameDataTest::SetUp();
    GameStateType first = test_support::SavableState("321.map");
    first.StoryStage = 2;
    first.SkillLevel = {6, 7, 7, 8};
    GameStateType clear = test_support::SavableState("800.map");
    clear.StoryStage = 6;
    folder_.Write("save/save00.dlq", GameStateFileBytes(first));
    folder_.Write("save/save02.dlq", GameStateFileBytes(clear));
    // Rows 0 and 2 must match what the two pages yield: story stage 2 gives chapter 2, skill
    // levels adding up to 28 give level 7, and "321.map" gives location 3. Rows 1 and 3 are the
    // empty row, as no such pages exist.
    saved_.JournalPageChapters = {2, 255, 6, 255, 9};
    saved_.JournalPageLevels = {7, 0, 0, 0, 123};
    saved_.JournalPageLocations = {3, 255, 8, 255, 77};
    saved_.JournalSpare = {1, 2, 3, 4, 5};
    saved_.CurrentJournalPage = 2;
  }
  JournalIndexType saved_;
};

TEST_F(JournalIndexOfPages, AnIndexThatAgreesWithThePagesIsReadNotRewritten) {
  std::vector<uint8_t> bytes = RecordBytes(saved_);
  ASSERT_EQ(bytes.size(), 41u);
  folder_.Write("save/savedata.dlq", bytes);
  testing::internal::CaptureStderr();
  LoadGameData();
  // Silence matters as much as the values, because a note here would appear at every normal start.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(JournalIndex, saved_);
  EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), bytes);
}

// A short, damaged or disagreeing index would show pages that are not there (or hide
// ones that are); its rows are taken from the page files, a missing page's the empty
// row, and the start-up and the continue screen say so once between them.
TEST_F(JournalIndexOfPages, AShortDamagedOrDisagreeingIndexTakesItsRowsFromThePages) {
  const std::vector<uint8_t> whole = RecordBytes(saved_);
  // Pages 0 and 2 are on disk, so their rows are replaced whatever stands here; page 1 has no
  // file, so its row must become empty. Only row 3 has values worth keeping.
  JournalIndexType garbage;
  garbage.JournalPageChapters = {77, 3, 200, 1, 9};
  garbage.JournalPageLevels = {-2091539636, 4, 7, 5, 123};
  garbage.JournalPageLocations = {3, 2, 8, 0, 77};
  garbage.JournalSpare = {1, 2, 3, 4, 5};
  garbage.CurrentJournalPage = 9;
  JournalIndexType behind = saved_;  // the page 0 of a save whose index write was cut off
  behind.JournalPageLevels[0] = 5;
  behind.JournalPageChapters[1] = 1;  // and a page that was deleted by hand
  behind.JournalPageLevels[1] = 3;
  behind.JournalPageLocations[1] = 0;
  struct Case {
    const char* What;
    std::vector<uint8_t> Bytes;
    const char* Said;
  };
  // The messages count pages from 1, so "page 1" in the last case is entry 0, where the index says
  // level 5 and the page itself gives 7.
  const Case cases[] = {
      {"empty", {}, "holds 0 bytes, the journal index needs 41"},
      {"short", std::vector<uint8_t>(whole.begin(), whole.begin() + 10), "holds 10 bytes"},
      {"garbage", RecordBytes(garbage), "the current page is 9"},
      {"behind", RecordBytes(behind), "page 1 is listed with chapter 2, level 5, location 3, but "},
  };
  // A damaged page can supply no row, yet it does exist. The index row is therefore kept if it is
  // plausible and replaced by the empty row if not.
  folder_.Write("save/save03.dlq", {1, 2, 3});  // damaged: keeps a row a save could write
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    folder_.Write("save/savedata.dlq", c.Bytes);
    testing::internal::CaptureStderr();
    LoadGameData();
    const JournalIndexType started = JournalIndex;
    // The second read has to arrive at the same index without a second note.
    ReadJournalIndexFile();  // as the continue screen does
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(JournalIndex, started);
    for (int page : {0, 2}) EXPECT_EQ(JournalRowAt(JournalIndex, page), JournalRowAt(saved_, page));
    EXPECT_EQ(JournalRowAt(JournalIndex, 1), JournalRow{});
    const JournalRow keptRow{1, 5, 0};  // of the garbage, the one row a save could write
    EXPECT_EQ(JournalRowAt(JournalIndex, 3),
              std::string(c.What) == "garbage" ? keptRow : JournalRow{});
    // Page 2 is a possible page number, so "behind" keeps it. The empty and short files end before
    // byte 40, where the current page lies, and 9 is out of range, so those cases fall back to 4.
    EXPECT_EQ(JournalIndex.CurrentJournalPage, std::string(c.What) == "behind" ? 2 : 4);
    const std::string note = "tolvane: " + folder_.Dat("save/savedata.dlq").string() + ": ";
    // The note must open the output; the later search from position 1 would find a repeat.
    EXPECT_EQ(said.find(note), 0u) << said;
    EXPECT_NE(said.find(c.Said), std::string::npos) << said;
    EXPECT_NE(said.find("; the rows are taken from the journal pages\n"), std::string::npos);
    EXPECT_EQ(said.find(note, 1), std::string::npos) << "said twice: " << said;
    // Read, not rewritten; the next write replaces it whole.
    EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), c.Bytes);
  }
  // A missing index is made from the pages too.
  fs::remove(folder_.Dat("save/savedata.dlq"));
  testing::internal::CaptureStderr();
  LoadGameData();
  EXPECT_NE(testing::internal::GetCapturedStderr().find("savedata.dlq: is missing; page 1 is "),
            std::string::npos);
  EXPECT_EQ(JournalRowAt(JournalIndex, 0), JournalRowAt(saved_, 0));
  // 42 bytes show that the file was created anew, with the extra byte at the end, while an index
  // that is merely wrong stays on disk as it was.
  EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq").size(), 42u);
}

TEST_F(LoadGameDataTest, AMissingTableStopsTheLoadThereNamingIt) {
  fs::remove(folder_.Dat("dat/data009.dlq"));
  try {
    LoadGameData();
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("data009.dlq"), std::string::npos) << e.what();
  }
  // The tables before it are loaded, nothing after it.
  EXPECT_TRUE(TalkTable == test_support::SampleTalk());
  // This proves something only because SetUp emptied the memo table; otherwise an earlier test's
  // memos could still be in it.
  EXPECT_TRUE(MemoTable == MemoTableType{});
  EXPECT_TRUE(SoundLoads().empty());
}

TEST_F(LoadGameDataTest, AFailedStartUpDoesNotOverwriteTheJournalIndex) {
  // The size is right and the content arbitrary, so any write would change it.
  std::vector<uint8_t> saved(41, 7);
  folder_.Write("save/savedata.dlq", saved);
  fs::remove(folder_.Dat("pic/system.bmp"));
  // An earlier test may have left this flag set, and the write would then be allowed although this
  // start-up failed.
  JournalIndexLoaded = false;
  // The picture fails before the index is read, so the index in memory does not describe the file
  // and must not replace it.
  EXPECT_THROW(LoadGameData(), DataError);
  std::string reason;
  EXPECT_FALSE(WriteJournalIndexFile(&reason));  // as the shutdown would
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), saved);
}

TEST_F(LoadGameDataTest, WriteJournalIndexFileWritesThe41Bytes) {
  // The load comes first because the index may be written only once it has been loaded. It also
  // leaves a 42-byte file, so the size check below shows that the write replaces the file whole.
  LoadGameData();
  JournalIndex.CurrentJournalPage = 1;
  JournalIndex.JournalPageLevels[1] = 0x01020304;
  ASSERT_TRUE(WriteJournalIndexFile());
  std::vector<uint8_t> bytes = ReadGameFile("\\dat\\save\\savedata.dlq");
  ASSERT_EQ(bytes.size(), 41u);
  EXPECT_EQ(bytes, RecordBytes(JournalIndex));
  // Levels start at byte 5 with four bytes each, so page 1 has bytes 9 to 12, lowest first: 0x04
  // at 9 and 0x01 at 12.
  EXPECT_EQ(bytes[9], 0x04);
  EXPECT_EQ(bytes[12], 0x01);
  EXPECT_EQ(bytes[40], 1);
}

}  // namespace
