// Journal pages on disk: the slot mirror, writing a page (and a write that fails), and
// checking a page before it is loaded.
#include "world/journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "common/paths.h"
#include "common/record_io.h"
#include "shell/data_tables.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "support/installation_fixture.h"
#include "support/savable_state.h"
#include "town/journal_pages.h"
#include "world/areas.h"

namespace {

namespace fs = std::filesystem;

// Lets text literals go through the fixture's byte-wise Write. Only the characters of the string
// are copied, with no terminator, so the file is exactly as long as the text.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Gives each test its own program folder and fresh copies of the globals that the journal code
// works on. GameState, JournalIndex, TickerLines and the item tables belong to the whole process,
// so without the reset a test would see what the one before it left.
class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<test_support::TempProgramFolder>("journal");
    test_support::WriteSampleTables(*folder_);
    // The tables are read from the sample files, so this has to follow WriteSampleTables.
    ReadWeaponTable();
    ReadArmourTable();
    GameState = GameStateType{};
    GameState.CurrentMapName = "town.map";
    // These sum to 18, a mean of 4.5, which the save test below expects to be stored as level 4.
    GameState.SkillLevel = {3, 4, 5, 6};
    GameState.StoryStage = 2;
    GameState.BagExtent = 3;
    TickerLines = {};
    JournalIndex = JournalIndexType{};
    SetEmptyJournalIndex();
    // Puts savedata.dlq on disk in step with memory. Tests that need a folder under that name must
    // therefore delete the file first.
    ASSERT_TRUE(WriteJournalIndexFile());
  }
  // The folder is made in SetUp and let go here, so its lifetime is that of one test.
  void TearDown() override { folder_.reset(); }

  // An empty name gives the save folder itself. The failed-write test appends file names directly
  // to that string, so its trailing slash must be kept.
  fs::path Save(const std::string& name) const { return folder_->Dat("save/" + name); }
  void Put(const std::string& name, const std::string& text) const {
    folder_->Write("save/" + name, Bytes(text));
  }
  // Every file of the save folder with its contents.
  std::map<std::string, std::string> SaveFolder() const {
    // Directory iteration has no fixed order. A map sorts by name, so two snapshots can be
    // compared with a single ==.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(Save(""))) {
      // Folders are skipped, so a folder that a test puts in a file's way does not show in a
      // snapshot. Tests that care about one ask the file system directly.
      if (!e.is_regular_file()) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  }

  std::unique_ptr<test_support::TempProgramFolder> folder_;
};

// The names run through 14 area characters (0 to 9, then a to d) with maps 00 to 50 each: 14 * 51
// = 714. Index 50 is thus the last map of area 0 and index 51 the first of area 1. Number 99 lies
// past 50, which keeps the tutorial's 099 out of the set.
TEST(JournalRules, MapStateNamesCoverFourteenAreasOfFiftyOneMaps) {
  const auto& names = MapStateNames();
  ASSERT_EQ(names.size(), 714u);
  EXPECT_EQ(names.front(), "000");
  EXPECT_EQ(names[50], "050");
  EXPECT_EQ(names[51], "100");
  EXPECT_EQ(names.back(), "d50");
  EXPECT_EQ(std::count(names.begin(), names.end(), "099"), 0);
  EXPECT_EQ(MapStateFile("021", 5), "\\dat\\save\\021.mapl5");
  EXPECT_EQ(JournalPageFile(3), "\\dat\\save\\save03.dlq");
}

// A leading digit is its own code and a to d continue with 10 to 13. The town has no digit and
// gets 7. "9xx.map" shows that the characters after the first play no part.
TEST(JournalRules, LocationCodeFromTheFirstCharacter) {
  const std::pair<const char*, int16_t> cases[] = {
      {"town.map", 7}, {"a01.map", 10}, {"b20.map", 11}, {"c00.map", 12}, {"d50.map", 13},
      {"021.map", 0},  {"635.map", 6},  {"800.map", 8},  {"9xx.map", 9},
  };
  for (const auto& [map, code] : cases) EXPECT_EQ(LocationCodeOf(map), code) << map;
}

// 1.5 becoming 2 rules out cutting off the fraction, and 2.5 becoming 2 rules out rounding halves
// up. Stage 6 overrides the mean: four skills of 99 still give level 0.
TEST(JournalRules, LevelIsTheMeanOfTheSkillsHalvesToEven) {
  struct Case {
    std::array<uint8_t, 4> Skills;
    uint8_t Stage;
    int32_t Level;
  };
  const Case cases[] = {
      {{10, 10, 10, 12}, 0, 10},  // 10.5
      {{10, 10, 10, 14}, 0, 11},  // 11
      {{1, 1, 2, 2}, 3, 2},       // 1.5
      {{2, 2, 3, 3}, 5, 2},       // 2.5
      {{1, 1, 1, 2}, 1, 1},       // 1.25
      {{99, 99, 99, 99}, 6, 0},   // clear data
  };
  for (const Case& c : cases) {
    GameStateType g;
    g.SkillLevel = c.Skills;
    g.StoryStage = c.Stage;
    EXPECT_EQ(JournalLevelOf(g), c.Level) << int(c.Skills[3]) << " stage " << int(c.Stage);
  }
}

// Pages are counted from 0 in the code and from 1 on screen, so page 3 reads "4/4". The level is
// not padded, which lets the line grow with its digits.
TEST(JournalRules, PageRowLine) {
  EXPECT_EQ(JournalPageRowLine(1, 12), "2/4page          level:12");
  EXPECT_EQ(JournalPageRowLine(0, 0), "1/4page          level:0");
  EXPECT_EQ(JournalPageRowLine(3, 99), "4/4page          level:99");
}

// Two kinds of odd value are told apart: 255 stands for a page without data and has a text of its
// own, while other codes outside the list give an empty string. Chapter numbers are the stage plus
// one, except stage 6, which shows as chapter 0.
TEST(JournalRules, LocationAndChapterTexts) {
  EXPECT_EQ(JournalLocationText(0), "location:蛇の道");
  EXPECT_EQ(JournalLocationText(1), "location:王の霊廟");
  EXPECT_EQ(JournalLocationText(7), "location:錆びついた街");
  EXPECT_EQ(JournalLocationText(8), "location:クリアデータ");
  EXPECT_EQ(JournalLocationText(11), "location:炭鉱跡 下層");
  EXPECT_EQ(JournalLocationText(13), "location:地下水脈 下層");
  EXPECT_EQ(JournalLocationText(255), "location:データなし");
  EXPECT_EQ(JournalLocationText(14), "");
  EXPECT_EQ(JournalLocationText(-1), "");
  EXPECT_EQ(JournalChapterText(0), "chapter1.朽ちた島");
  EXPECT_EQ(JournalChapterText(5), "chapter6.夢の終わり");
  EXPECT_EQ(JournalChapterText(6), "chapter0.真実");
  EXPECT_EQ(JournalChapterText(255), "   --------------");
  EXPECT_EQ(JournalChapterText(7), "");
}

// Both copy functions must keep the same contract, so one body runs over each. The destination
// slot comes first and the source second: copy(2, 5) makes slot 2 a mirror of slot 5, including
// the removal of maps that slot 5 lacks.
TEST_F(Journal, SlotCopiesMirrorTheSourceOverTheWholeNameSet) {
  using Copy = bool (*)(int16_t, int16_t, std::string*);
  // A function pointer carries no default arguments, hence the explicit nullptr for the reason in
  // the call below.
  for (Copy copy : {Copy(CopyMapStates), Copy(CopyMapStatesNoKill)}) {
    Put("000.mapl5", "new 000");
    Put("a10.mapl5", "new a10");
    Put("000.mapl2", "old 000");
    Put("035.mapl2", "old 035");   // the older game's map, which the source lacks
    Put("099.mapl2", "tutorial");  // outside the set: left alone
    Put("021.mapl1", "page 1");    // another slot
    ASSERT_TRUE(copy(2, 5, nullptr));
    auto files = SaveFolder();
    EXPECT_EQ(files["000.mapl2"], "new 000");
    EXPECT_EQ(files["a10.mapl2"], "new a10");
    EXPECT_EQ(files.count("035.mapl2"), 0u);
    EXPECT_EQ(files["099.mapl2"], "tutorial");
    EXPECT_EQ(files["021.mapl1"], "page 1");
    EXPECT_EQ(files["000.mapl5"], "new 000");
    // Empties the folder between the rounds. Otherwise the files made by the first function would
    // satisfy the checks on the second.
    for (const auto& e : fs::directory_iterator(Save(""))) fs::remove(e.path());
  }
}

// Files are found by name regardless of case, but the copy is written under the lower-case name.
// The stale file has no counterpart in slot 5, so it must go even though its case differs from the
// name the code builds.
TEST_F(Journal, SlotCopiesFindFilesWhateverTheirCase) {
  Put("A10.MAPL5", "from windows");
  Put("B07.Mapl3", "stale");
  ASSERT_TRUE(CopyMapStates(3, 5));
  auto files = SaveFolder();
  EXPECT_EQ(files["a10.mapl3"], "from windows");
  EXPECT_EQ(files.count("B07.Mapl3"), 0u);
}

// A failed copy is all or nothing. 000 could be copied and 021 would be deleted by the mirroring,
// yet after the failure on a10 the first must be absent and the second back with its old contents.
TEST_F(Journal, ASlotCopyThatFailsPutsTheDestinationBack) {
  Put("000.mapl5", "new 000");
  Put("a10.mapl5", "new a10");
  Put("021.mapl2", "old 021");
  fs::create_directory(Save("a10.mapl2"));  // a copy that cannot be written
  std::string reason;
  EXPECT_FALSE(CopyMapStates(2, 5, &reason));
  EXPECT_NE(reason.find("a10.mapl2"), std::string::npos) << reason;
  auto files = SaveFolder();
  EXPECT_EQ(files.count("000.mapl2"), 0u);
  EXPECT_EQ(files["021.mapl2"], "old 021");
  EXPECT_EQ(files["000.mapl5"], "new 000");
}

// Unlike the slot copies, which leave 099 alone, deleting a slot takes its 099 file too. The
// counts are summed, so 0 means that all three are gone and 3 that none of the others was touched.
TEST_F(Journal, DeleteMapStatesEmptiesOneSlotAndItsTutorialState) {
  Put("000.mapl5", "x");
  Put("d50.mapl5", "x");
  Put("099.mapl5", "x");
  Put("000.mapl4", "x");
  Put("000.mapl0", "x");
  Put("save00.dlq", "x");
  DeleteMapStates(5);
  auto files = SaveFolder();
  EXPECT_EQ(files.count("000.mapl5") + files.count("d50.mapl5") + files.count("099.mapl5"), 0u);
  EXPECT_EQ(files.count("000.mapl4") + files.count("000.mapl0") + files.count("save00.dlq"), 3u);
}

// Follows one successful save through its results: the page file, the map states mirrored from
// working slot 5 to slot 1, the index row in memory and the index file. 035.mapl1 disappears
// because the working slot has no such map.
TEST_F(Journal, SavingInTownWritesPageIndexAndMirroredSlot) {
  Put("021.mapl5", test_support::SeenMapStateFile(1));
  Put("035.mapl1", test_support::SeenMapStateFile(2));
  SaveJournalPage(1);
  auto files = SaveFolder();
  // The page and index come as bytes while SaveFolder returns strings, so they are converted
  // before the comparison.
  const auto page = GameStateFileBytes(GameState);
  EXPECT_EQ(files["save01.dlq"], std::string(page.begin(), page.end()));
  EXPECT_EQ(files["021.mapl1"], test_support::SeenMapStateFile(1));
  EXPECT_EQ(files.count("035.mapl1"), 0u);
  EXPECT_EQ(JournalIndex.JournalPageLocations[1], 7);
  EXPECT_EQ(JournalIndex.JournalPageChapters[1], 2);
  EXPECT_EQ(JournalIndex.JournalPageLevels[1], 4);  // 18 / 4 = 4.5
  EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
  const auto index = RecordBytes(JournalIndex);
  EXPECT_EQ(files["savedata.dlq"], std::string(index.begin(), index.end()));
  EXPECT_EQ(files["savedata.dlq"].size(), 41u);
  EXPECT_FALSE(TickerLines[0].Active);
}

// The fixture's skills would give level 4, so the 0 here can only come from stage 6. Location 8
// comes from the first digit of the map name.
TEST_F(Journal, SavingClearDataStoresLocationEightAndLevelZero) {
  GameState.CurrentMapName = "800.map";
  GameState.StoryStage = 6;
  SaveJournalPage(3);
  EXPECT_EQ(JournalIndex.JournalPageLocations[3], 8);
  EXPECT_EQ(JournalIndex.JournalPageChapters[3], 6);
  EXPECT_EQ(JournalIndex.JournalPageLevels[3], 0);
  EXPECT_EQ(JournalIndex.CurrentJournalPage, 3);
}

// A target that is a folder cannot be replaced by a file, whoever runs the test.
TEST_F(Journal, AFailedWriteKeepsTheOldPageAndIndex) {
  // Block sets up one obstacle just before the save, and Named is the text expected right after
  // the save folder's path in the error message.
  struct Case {
    const char* What;
    std::function<void()> Block;
    const char* Named;  // in the reason on standard error
  };
  const Case cases[] = {
      {"page file",
       [this] {
         // A folder cannot be created while a file has that name, so the old page makes way first.
         fs::remove(Save("save02.dlq"));
         fs::create_directory(Save("save02.dlq"));
       },
       "save02.dlq: cannot be replaced"},
      {"staging", [this] { Put(".save02.staged", "in the way"); }, ".save02.staged"},
      {"damaged working state", [this] { Put("a10.mapl5", "not a map state"); },
       "a10.mapl5: holds 15 bytes"},
      {"state of the map played",
       [this] {
         // Playing a numbered map makes the save write that map's state to working slot 5 first,
         // where the folder now stands in its way.
         GameState.CurrentMapName = "021.map";
         fs::remove(Save("021.mapl5"));
         fs::create_directory(Save("021.mapl5"));
       },
       "021.mapl5: cannot be replaced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The previous case may have left folders behind, so this needs remove_all to clear those with
    // contents too.
    for (const auto& e : fs::directory_iterator(Save(""))) fs::remove_all(e.path());
    // The old row differs from what the save would store: chapter 1 against 2, level 9 against 4,
    // current page 0 against 2. An index changed by a failed save therefore shows in the
    // comparison.
    JournalIndex.JournalPageChapters[2] = 1;
    JournalIndex.JournalPageLevels[2] = 9;
    JournalIndex.JournalPageLocations[2] = 0;
    JournalIndex.CurrentJournalPage = 0;
    ASSERT_TRUE(WriteJournalIndexFile());
    Put("save02.dlq", "old page");
    Put("000.mapl2", "old 000");
    Put("035.mapl2", "old 035");
    Put("021.mapl5", test_support::SeenMapStateFile(3));
    c.Block();
    // Taken after Block, so the obstacle is part of the expected state. The save must leave the
    // folder exactly like this, working slot included.
    const auto filesBefore = SaveFolder();
    const JournalIndexType indexBefore = JournalIndex;
    TickerLines = {};

    testing::internal::CaptureStderr();
    SaveJournalPage(2);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(JournalIndex, indexBefore);
    EXPECT_EQ(SaveFolder(), filesBefore);
    // Snapshots hold regular files only, so a staging folder left behind has to be looked for
    // separately.
    EXPECT_FALSE(fs::is_directory(Save(".save02.staged")));
    EXPECT_TRUE(TickerLines[0].Active);
    EXPECT_EQ(TickerLines[0].Text, kJournalWriteFailedText);
    // Position 0 means that the message starts with this text, with nothing printed before it.
    EXPECT_EQ(said.find("tolvane: the journal page was not written: "), 0u) << said;
    EXPECT_NE(said.find(Save("").string() + c.Named), std::string::npos) << said;
    // The first and last match coincide only if the folder's path occurs once in the whole output.
    EXPECT_EQ(said.find(Save("").string()), said.rfind(Save("").string())) << "named twice";
    // GameState is not reset between cases, so the map set by the last case is undone here to keep
    // the cases independent of their order.
    GameState.CurrentMapName = "town.map";
  }
}

// The index is only what the pages say: a page written without it is a page written.
TEST_F(Journal, AnIndexThatCannotBeWrittenDoesNotUndoThePage) {
  // The save counts as successful: no ticker message appears, the page and its map states are on
  // disk, and the row in memory is updated. The failure to write the index is reported on standard
  // error only.
  Put("021.mapl5", test_support::SeenMapStateFile(3));
  fs::remove(Save("savedata.dlq"));
  fs::create_directory(Save("savedata.dlq"));
  testing::internal::CaptureStderr();
  SaveJournalPage(2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(TickerLines[0].Active);
  EXPECT_EQ(ReadJournalPage(2), GameState);
  EXPECT_EQ(SaveFolder()["021.mapl2"], test_support::SeenMapStateFile(3));
  EXPECT_EQ(JournalRowAt(JournalIndex, 2), JournalRowOf(GameState));
  EXPECT_NE(said.find("the journal index was not written: " + Save("savedata.dlq").string()),
            std::string::npos)
      << said;
}

// A page that holds what the given change makes of a good state.
class JournalPageCheck : public Journal {
 protected:
  // Many fields sit on the edge of their range, such as tile 19, facing 3, area 13, skills 1 and
  // 99, and durability 0 and 255. This proves that the limits themselves are accepted, while the
  // refusal cases step just past several of them. WarpReturnMap is set so that the warp fields are
  // checked too.
  GameStateType GoodState() const {
    GameStateType g = test_support::SavableState("021.map");
    g.BagGrid(1, 0) = 100;
    g.BagGrid(2, 0) = 511;
    g.EquippedArmour = 15;
    g.EquippedAccessory = 20;
    g.PlayerTileX = 19;
    g.PlayerTileY = 19;
    g.PlayerFacing = 3;
    g.AreaIndex = 13;
    g.PlayerRoomX = 4;
    g.PlayerRoomY = 5;
    g.SkillLevel = {1, 99, 1, 99};
    g.TitleState[11] = 2;
    g.CursorShape = 5;
    g.WarpReturnMap = "035.map";
    g.WarpReturnX = 19;
    g.WarpReturnY = 0;
    g.WarpReturnFacing = 3;
    g.StoryStage = 6;
    g.ArmourDurability[0] = 0;
    g.ArmourDurability[20] = 255;
    return g;
  }
};

// Each case spoils one field of an otherwise good state, and the reason must name that field and
// the page file. In the bag's references to a head cell, the last digit is the row and the one
// before it the column: 556 has row 6 and 560 has column 6, both refused, whereas the good state's
// 511 has 1 and 1.
TEST_F(JournalPageCheck, ValuesOutsideTheirArraysAreRefused) {
  struct Case {
    const char* Field;
    std::function<void(GameStateType&)> Break;
  };
  const Case cases[] = {
      {"StoryStage", [](GameStateType& g) { g.StoryStage = 7; }},
      {"ArmourDurability(3)", [](GameStateType& g) { g.ArmourDurability[3] = -1; }},
      {"ArmourDurability(20)", [](GameStateType& g) { g.ArmourDurability[20] = 256; }},
      {"PlayerTileX", [](GameStateType& g) { g.PlayerTileX = 20; }},
      {"PlayerTileY", [](GameStateType& g) { g.PlayerTileY = 255; }},
      {"PlayerFacing", [](GameStateType& g) { g.PlayerFacing = 4; }},
      {"BagExtent", [](GameStateType& g) { g.BagExtent = 2; }},
      {"BagExtent", [](GameStateType& g) { g.BagExtent = 6; }},
      {"BagGrid(5, 5)", [](GameStateType& g) { g.BagGrid(5, 5) = 21; }},
      {"BagGrid(2, 1)", [](GameStateType& g) { g.BagGrid(2, 1) = 116; }},
      {"BagGrid(0, 2)", [](GameStateType& g) { g.BagGrid(0, 2) = 556; }},  // head row 6
      {"BagGrid(0, 3)", [](GameStateType& g) { g.BagGrid(0, 3) = 560; }},  // head column 6
      {"BagGrid(1, 3)", [](GameStateType& g) { g.BagGrid(1, 3) = -2; }},
      {"EquippedWeapon", [](GameStateType& g) { g.EquippedWeapon = 21; }},
      {"EquippedShield", [](GameStateType& g) { g.EquippedShield = 16; }},
      {"EquippedArmour", [](GameStateType& g) { g.EquippedArmour = 98; }},
      {"EquippedAccessory", [](GameStateType& g) { g.EquippedAccessory = 100; }},
      {"AreaIndex", [](GameStateType& g) { g.AreaIndex = 14; }},
      {"AreaIndex", [](GameStateType& g) { g.AreaIndex = -1; }},
      {"PlayerRoomX", [](GameStateType& g) { g.PlayerRoomX = 5; }},
      {"PlayerRoomY", [](GameStateType& g) { g.PlayerRoomY = 6; }},
      {"CursorShape", [](GameStateType& g) { g.CursorShape = 6; }},
      {"WarpReturnX", [](GameStateType& g) { g.WarpReturnX = 20; }},
      {"WarpReturnY", [](GameStateType& g) { g.WarpReturnY = -1; }},
      {"WarpReturnFacing", [](GameStateType& g) { g.WarpReturnFacing = 4; }},
      {"SkillLevel(0)", [](GameStateType& g) { g.SkillLevel[0] = 0; }},
      {"SkillLevel(3)", [](GameStateType& g) { g.SkillLevel[3] = 100; }},
      {"TitleState(4)", [](GameStateType& g) { g.TitleState[4] = 3; }},
      {"TitleState(12)", [](GameStateType& g) { g.TitleState[12] = 1; }},
  };
  // Without this, a fault in the good state itself could make the cases below pass for the wrong
  // reason.
  ASSERT_EQ(JournalPageProblem(GoodState()), std::nullopt);
  for (const Case& c : cases) {
    GameStateType g = GoodState();
    c.Break(g);
    folder_->Write("save/save00.dlq", GameStateFileBytes(g));
    std::string reason;
    EXPECT_FALSE(ReadJournalPage(0, &reason)) << c.Field;
    EXPECT_NE(reason.find(c.Field), std::string::npos) << reason;
    EXPECT_NE(reason.find("save00.dlq"), std::string::npos) << reason;
  }
}

// With a map name set, -300 and 77 would both be refused. With an empty name the page loads, and
// the values come back as stored, neither clamped nor cleared.
TEST_F(JournalPageCheck, AWarpPointWithoutItsMapIsNotChecked) {
  GameStateType g = GoodState();
  g.WarpReturnMap = "";
  g.WarpReturnX = -300;
  g.WarpReturnFacing = 77;
  folder_->Write("save/save00.dlq", GameStateFileBytes(g));
  ASSERT_TRUE(ReadJournalPage(0));
  EXPECT_EQ(*ReadJournalPage(0), g);
}

TEST_F(JournalPageCheck, ShortOrOverrunFilesAndMissingPagesAreRefused) {
  const std::vector<uint8_t> good = GameStateFileBytes(GoodState());
  std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
  std::vector<uint8_t> overrun = good;
  // Read low byte first, FF 7F is a count of 32767, far more than the file holds. The reader has
  // to compare the count with the bytes left before it takes the name.
  overrun[0] = 0xFF;  // the map name's byte count runs past the end
  overrun[1] = 0x7F;
  // The empty file is the extreme short case: not even the first count can be read from it.
  for (const auto& bytes : {shortFile, overrun, std::vector<uint8_t>{}}) {
    folder_->Write("save/save01.dlq", bytes);
    std::string reason;
    EXPECT_FALSE(ReadJournalPage(1, &reason));
    EXPECT_NE(reason.find("save01.dlq"), std::string::npos) << reason;
  }
  // Page 2 was never written in this test, so this covers a missing file, which must also be named
  // in the reason.
  std::string reason;
  EXPECT_FALSE(ReadJournalPage(2, &reason));
  EXPECT_NE(reason.find("save02.dlq"), std::string::npos) << reason;
}

// A result is the stored value plus level times step, held within 0 to 255. Weapon 1 gets 11 + 2 *
// 3 = 17, and armour 2 gains 300 and stops at 255.
TEST_F(Journal, UpgradesAreAddedToTheStoredValuesAndSaturate) {
  WeaponTableType weapons = test_support::SampleWeapons();
  weapons[4].Attack = 250;
  weapons[5].UpgradeStep = -20;  // a broken table cannot take a value below 0
  ArmourTableType armour = test_support::SampleArmour();
  armour[2].UpgradeStep = 100;
  // The altered tables exist only on disk and are not loaded here, so the expected values also
  // prove that ApplyUpgradesToTables reads the files itself.
  folder_->Write(std::string("dat/") + kWeaponTableFile, TableFileBytes(weapons));
  folder_->Write(std::string("dat/") + kArmourTableFile, TableFileBytes(armour));
  GameStateType g;
  g.WeaponLevel[1] = 2;
  g.WeaponLevel[4] = 3;
  g.WeaponLevel[5] = 3;
  g.ArmourLevel[0] = 1;
  g.ArmourLevel[2] = 3;
  // Twice: a second load starts again from the stored values.
  for (int load = 0; load < 2; ++load) {
    // If the second call built on the first one's result, weapon 1 would reach 17 + 6 = 23 instead
    // of staying at 17.
    ApplyUpgradesToTables(g);
    EXPECT_EQ(WeaponTable[0].Attack, 10);
    EXPECT_EQ(WeaponTable[1].Attack, 11 + 2 * 3);
    EXPECT_EQ(WeaponTable[4].Attack, 255);
    EXPECT_EQ(WeaponTable[5].Attack, 0);
    EXPECT_EQ(ArmourTable[0].MaxDurability, 60 + 5);
    EXPECT_EQ(ArmourTable[2].MaxDurability, 255);
  }
}

}  // namespace
