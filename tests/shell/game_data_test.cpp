// LoadGameData on a small installation in a temporary program folder.
#include "shell/game_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemy_record.h"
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

namespace {

namespace fs = std::filesystem;
using test_support::RgbTriple;

// A short 8-bit mono PCM sound.
std::vector<uint8_t> TinyWav() {
  // The sound is built byte by byte as a 44-byte header followed by 16 samples, 60 bytes in all.
  std::vector<uint8_t> w;
  // Appends the low bytes of a value, lowest first, as the WAV format stores its numbers:
  // put(11025, 4) with 11025 = 0x2B11 gives 0x11, 0x2B, 0, 0.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(uint8_t(v >> (8 * i)));
  };
  const uint32_t samples = 16;
  w.insert(w.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own 8-byte chunk header: 44 + 16 - 8 = 52 = 36 + samples.
  put(36 + samples, 4);
  w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put(16, 4);
  put(1, 2);      // PCM
  put(1, 2);      // mono
  put(11025, 4);  // rate
  put(11025, 4);  // bytes a second
  // One channel of 8 bits makes a block of 1 byte, which is why the byte rate above equals the
  // sample rate.
  put(1, 2);      // block
  put(8, 2);      // bits
  w.insert(w.end(), {'d', 'a', 't', 'a'});
  put(samples, 4);
  // Unsigned 8-bit sound has its middle at 128, so the samples swing between 108 and 148.
  for (uint32_t i = 0; i < samples; ++i) w.push_back(uint8_t(128 + (i % 2 ? 20 : -20)));
  return w;
}

class LoadGameDataTest : public ::testing::Test {
 protected:
  // Builds the installation LoadGameData reads: tables, two pictures and thirty sounds, but no
  // journal index, so a test that needs one writes it itself. The process-wide tables and states
  // are reset because they outlive a single test.
  void SetUp() override {
    auto backend = std::make_unique<headless::Backend>();
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
    // SoundLoads reads the recorder through it.
    backend_ = backend.get();
    host::UseBackend(std::move(backend));
    test_support::WriteSampleTables(folder_);
    // One plain colour for each picture lets a test tell from a single pixel which file went to
    // which slot: red ends up in slot 0, the blue shadow picture in slot 2.
    folder_.Write("pic/system.bmp", test_support::Bmp24(320, 240, [](int32_t, int32_t) {
                    return RgbTriple{255, 0, 0};
                  }));
    folder_.Write("pic/shadow.bmp", test_support::Bmp24(320, 240, [](int32_t, int32_t) {
                    return RgbTriple{0, 0, 255};
                  }));
    for (int i = 0; i < 30; ++i) folder_.Write("sound/" + std::to_string(i) + ".wav", TinyWav());
    GameState = GameStateType{};
    JournalIndex = JournalIndexType{};
    TalkTable = {};
    MemoTable = {};
    // A name that is not empty, so the first test can see that the load clears it.
    CurrentMusicName = "dolor.mid";
  }
  void TearDown() override { host::UseBackend(std::make_unique<headless::Backend>()); }

  // Picks the sound loads out of the recorded audio calls and keeps their order, so position i in
  // the result can be compared with slot i.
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
  // Row and column count from 0, so this is the last pixel of a 320 x 240 picture; it proves the
  // picture was filled to its far corner.
  EXPECT_EQ(PictureSlot[0].Row(239)[319], gfx::ConvertRgb(gfx::Rgb(255, 0, 0)));
  // Slot 1 gets the same size but no picture from a file; its pixels are 0.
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
  // The expected file is spelled out by hand instead of through RecordBytes, so a mistake in the
  // record's layout cannot hide on both sides of the comparison.
  std::vector<uint8_t> expected = {255, 255, 255, 255, 0};  // chapters
  expected.resize(25, 0);                                   // levels
  // Locations take two bytes, low byte first: pages 0 to 3 hold 255 and page 4 holds 0. With the
  // 25 bytes before them they end at byte 35, and five spare bytes lead to 40.
  for (int page = 0; page < 4; ++page) expected.insert(expected.end(), {255, 0});
  expected.insert(expected.end(), {0, 0});  // location 4
  expected.resize(40, 0);                   // spare
  expected.push_back(4);                    // current page
  // This makes the newly created file 42 bytes, one more than the 41-byte record that
  // WriteJournalIndexFile writes.
  expected.push_back(0);                    // the byte no reader takes
  EXPECT_EQ(index, expected);
  EXPECT_EQ(JournalIndex.CurrentJournalPage, 4);
  EXPECT_EQ(JournalIndex.JournalPageChapters[3], 255);

  std::vector<audio::AudioCall> loads = SoundLoads();
  ASSERT_EQ(loads.size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(loads[i].Slot, i);
    EXPECT_EQ(loads[i].File, std::to_string(i) + ".wav");
  }
  EXPECT_EQ(CurrentMusicName, "");
  EXPECT_EQ(GameState.MemoFound[0], 1);
  EXPECT_EQ(GameState.MemoFound[14], 1);
  EXPECT_EQ(GameState.MemoFound[1], 0);
}

TEST_F(LoadGameDataTest, StartUpDefaultsClearTheItemStates) {
  // The value 2 differs from the cleared value 0, so an entry the load skips stays visible.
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

TEST_F(LoadGameDataTest, AnExistingJournalIndexIsReadNotRewritten) {
  JournalIndexType saved;
  // The values differ from those of a newly created index, so the comparison fails if the load
  // creates one instead of reading this one.
  saved.JournalPageChapters = {2, 255, 6, 255, 9};
  saved.JournalPageLevels = {7, 0, 0, 0, 123};
  saved.JournalPageLocations = {3, 255, 8, 255, 77};
  saved.JournalSpare = {1, 2, 3, 4, 5};
  saved.CurrentJournalPage = 2;
  std::vector<uint8_t> bytes = RecordBytes(saved);
  // 5 chapters + 5 levels of 4 bytes + 5 locations of 2 bytes + 5 spare bytes + 1 page byte = 41.
  ASSERT_EQ(bytes.size(), 41u);
  folder_.Write("save/savedata.dlq", bytes);
  LoadGameData();
  EXPECT_EQ(JournalIndex, saved);
  EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), bytes);
}

TEST_F(LoadGameDataTest, AShortJournalIndexReadsAsFilledUpWithZeros) {
  JournalIndexType saved;
  saved.JournalPageChapters = {2, 255, 6, 1, 9};
  saved.JournalPageLevels = {7, 0x01020304, 3, 0, 123};
  saved.JournalPageLocations = {3, 255, 8, 10, 77};
  saved.JournalSpare = {1, 2, 3, 4, 5};
  saved.CurrentJournalPage = 2;
  const std::vector<uint8_t> whole = RecordBytes(saved);
  // The sizes cover an empty file, a cut inside the second level, one byte short, the exact size
  // and one byte too many.
  for (std::size_t size : {0u, 10u, 40u, 41u, 42u}) {
    std::vector<uint8_t> bytes = whole;
    bytes.resize(size, 0);
    folder_.Write("save/savedata.dlq", bytes);
    // The expected index is read from the same bytes brought to 41: shorter ones gain zeros, and
    // the 42-byte case loses its last byte.
    std::vector<uint8_t> filled = bytes;
    filled.resize(41, 0);
    RecordReader io(filled, "expected");
    JournalIndexType expected;
    io(expected);

    testing::internal::CaptureStderr();
    ASSERT_NO_THROW(LoadGameData()) << size;
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(JournalIndex, expected) << size;
    if (size == 10) {  // the chapters, the first level and one byte of the second
      EXPECT_EQ(JournalIndex.JournalPageChapters, saved.JournalPageChapters);
      EXPECT_EQ(JournalIndex.JournalPageLevels[0], 7);
      EXPECT_EQ(JournalIndex.JournalPageLevels[1], 0x04);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 0);
    }
    // Only a file below 41 bytes is reported on stderr; the 42-byte form that a first start
    // creates has to load silently.
    if (size < 41) {
      EXPECT_NE(note.find("savedata.dlq: holds " + std::to_string(size) + " bytes"),
                std::string::npos)
          << note;
    } else {
      EXPECT_EQ(note, "") << size;
    }
    // Read, not rewritten; the next write replaces it whole.
    EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), bytes);
    // The write puts out the whole record, so a 10-byte file grows to 41 bytes and a 42-byte one
    // shrinks to 41.
    ASSERT_TRUE(WriteJournalIndexFile());
    EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), RecordBytes(expected));
  }
}

TEST_F(LoadGameDataTest, AMissingTableStopsTheLoadThereNamingIt) {
  fs::remove(folder_.Dat("dat/data009.dlq"));
  try {
    LoadGameData();
    // Reached only when the load does not throw; a missing table must not pass unnoticed.
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("data009.dlq"), std::string::npos) << e.what();
  }
  // The tables before it are loaded, nothing after it.
  EXPECT_TRUE(TalkTable == test_support::SampleTalk());
  // Still empty as SetUp left it, which together with the talk table above pins down where the
  // load stopped.
  EXPECT_TRUE(MemoTable == MemoTableType{});
  EXPECT_TRUE(SoundLoads().empty());
}

TEST_F(LoadGameDataTest, AFailedStartUpDoesNotOverwriteTheJournalIndex) {
  std::vector<uint8_t> saved(41, 7);
  folder_.Write("save/savedata.dlq", saved);
  fs::remove(folder_.Dat("pic/system.bmp"));
  // The flag is process-wide and may still be set by an earlier test's load. It has to be false
  // here, since the refusal to write below depends on this load never reaching the journal index.
  JournalIndexLoaded = false;
  EXPECT_THROW(LoadGameData(), DataError);
  std::string reason;
  EXPECT_FALSE(WriteJournalIndexFile(&reason));  // as the shutdown would
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(ReadGameFile("\\dat\\save\\savedata.dlq"), saved);
}

TEST_F(LoadGameDataTest, WriteJournalIndexFileWritesThe41Bytes) {
  LoadGameData();
  JournalIndex.CurrentJournalPage = 1;
  JournalIndex.JournalPageLevels[1] = 0x01020304;
  ASSERT_TRUE(WriteJournalIndexFile());
  std::vector<uint8_t> bytes = ReadGameFile("\\dat\\save\\savedata.dlq");
  ASSERT_EQ(bytes.size(), 41u);
  // The levels start at byte 5, so level 1 fills bytes 9 to 12, with the low byte 0x04 of
  // 0x01020304 first.
  EXPECT_EQ(bytes[9], 0x04);
  EXPECT_EQ(bytes[40], 1);
  // Clearing the index in memory first makes sure the level checked below comes from the file.
  JournalIndex = JournalIndexType{};
  ReadJournalIndexFile();
  EXPECT_EQ(JournalIndex.JournalPageLevels[1], 0x01020304);
}

}  // namespace
