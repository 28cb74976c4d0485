// The game played from the title to the clear data and a second round on the sample
// installation, in segments: each segment is a start of the program that continues from
// the journal page the one before it saved through the notebook, with scripted input; each
// reads its saved page back and compares its last frame.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "battle/tutorial_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/tutorial_map.h"
#include "game/station.h"
#include "shell/game_state.h"
#include "story_player.h"
#include "support/golden_png.h"
#include "town/notebook.h"
#include "tutorial_fighter.h"
#include "world/bag_grid.h"
#include "world/journal.h"
#include "world/map_files.h"

namespace driver_test {
namespace {

class Playthrough : public StoryPlayer {
 public:
  // Walks with Up held until row y is reached, then lets go.
  void WalkTo(int y) {
    Then("up held", [this] { machine->SetKey(kKeyUp, true); });
    WaitFor("row " + std::to_string(y), [y] { return GameState.PlayerTileY == y; });
    Then("up let go", [this] { machine->SetKey(kKeyUp, false); });
  }
  void Drive(const std::string& what, std::function<bool()> act) { WaitFor(what, std::move(act)); }
  void Once(const std::string& what, std::function<void()> act) {
    auto done = std::make_shared<bool>(false);
    Drive(what, [act, done] {
      if (*done) return true;
      act();
      *done = true;
      return false;
    });
  }
  // The tutorial battle's lesson and the kill, with the mouse.
  void FightTheTutorialBattle() {
    WaitFor("the tutorial battle",
            [] { return TutorialBattleStep == 0 && CurrentMusicName == "terror.mid"; });
    Drive("three shots blocked", BlockThreeShots(machine));
    Drive("to the upper left", [this] { return MouseToward(machine, 60, 50); });
    Once("press", [this] { machine->SetButtons(true, false); });
    WaitFor("charging",
            [] { return TutorialBattleStep == 4 && TutorialFoe().BattleInputMode == 1; });
    Once("release", [this] { machine->SetButtons(false, false); });
    Once("press again", [this] { machine->SetButtons(true, false); });
    WaitFor("full", [] {
      return TutorialFoe().BattleInputMode == 1 &&
             TutorialFoe().ChargeValue == TutorialFoe().ChargeMax;
    });
    Drive("swing away", [this] {
      if (TutorialBattleStep == 5) return true;
      machine->MoveMouse(-40, -40);
      return false;
    });
    Once("release", [this] { machine->SetButtons(false, false); });
    Drive("charge and hit", ChargeAndCut(machine, [] { return TutorialBattleStep == 6; }));
    Drive("to the edge",
          [this] { return TutorialFoe().BattleInputMode == 0 && MouseToward(machine, 3, 120); });
    Once("press at the edge", [this] { machine->SetButtons(true, false); });
    Once("release", [this] { machine->SetButtons(false, false); });
    WaitFor("escaping",
            [] { return TutorialBattleStep == 7 && TutorialFoe().BattleInputMode == 4; });
    ClickUntil("the gauge filled", [] { return TutorialBattleStep == 8; });
    RightClickUntil("cancelled", [] { return TutorialBattleStep == 9; });
    WaitFor("the lesson over", [] { return TutorialBattleStep == 11; });
    Drive("to the enemy", [this] { return MouseToward(machine, TutorialFoeCentreX(), 100); });
    Drive("the kill", ChargeAndCut(machine, [] { return TutorialFoe().EnemyHP < 1; }));
    ClickUntil("the results", [] { return MapEnemies[0].Active == 0; });
    WaitFor("back on the map", [] { return Exploring() && TutorialInputCooldown == 0; });
  }

  // The skill points spent in the notebook's status tab, as far as they go: the sword up
  // to `sword`, the shield up to `shield`, then the damage reduction (the story player's
  // own spending leaves the shield be). From exploring, or from the town's menu.
  void RaiseSwordShieldReduction(int sword, int shield) {
    RightClickUntil("the bag", BagShown);
    // The notebook in its corner, clear of the equip button's region.
    MoveTo(float(16 + 16 * 3 + 8), float(64 + 16 * 3 + 8));
    WaitFor("the notebook's corner", [] { return HoveredHotspot == 255; });
    Click();
    WaitFor("the status tab",
            [] { return RegionAt(5, 116, 80, 96, 16) && RegionAt(0, 16, 16, 32, 32); });
    WaitFor("glide", [] { return GlideIndex == 255; });
    const auto shortOf = [](int skill) {
      return GameState.SkillPoints < SkillCost(GameState.SkillLevel[size_t(skill)]);
    };
    MoveTo(150, 88);
    ClickUntil("the sword raised",
               [sword, shortOf] { return GameState.SkillLevel[0] >= sword || shortOf(0); });
    MoveTo(150, 88 + 16);
    ClickUntil("the shield raised",
               [shield, shortOf] { return GameState.SkillLevel[1] >= shield || shortOf(1); });
    MoveTo(150, 88 + 48);
    ClickUntil("the reduction raised", [shortOf] { return shortOf(3); });
    RightClickUntil("back", BackFromTheBag);
  }
  static int CountInBag(const GameStateType& g, int16_t code) {
    return int(std::count(g.BagGrid.Items.begin(), g.BagGrid.Items.end(), code));
  }
  // The starting bag: sword, shield, armour and the notebook.
  static void ExpectStartingBag(const GameStateType& g) {
    for (int16_t code : {int16_t(1), int16_t(100), int16_t(200), kNotebookCode})
      EXPECT_EQ(CountInBag(g, code), 1) << code;
    EXPECT_EQ(g.EquippedWeapon, 1);
  }

  // Title, a new game, the station, the tutorial map and battle, the vaults, saved on page 0.
  void FirstSegment() {
    WaitFor("title", OnTitle);
    ClickAt(53, 183);
    WaitFor("choice", OnOpeningChoice);
    ClickAt(160, 120);
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    ClickAt(48, 72);
    WaitFor("station", [] { return RegionAt(0, 16, 16, 112, 16) && GlideIndex != 255; });
    WaitFor("glide", [] { return GlideIndex == 255; });
    Click();
    WaitFor("the tutorial", [] { return GameState.CurrentMapName == "099.map" && Exploring(); });
    ClickUntil("message 0", [] { return TutorialMapStep == 1; });
    WalkTo(4);
    ClickUntil("message 1", [] { return TutorialMapStep == 2; });
    WalkTo(8);
    ClickUntil("message 2", [] { return TutorialMapStep == 3; });
    Press(kKeyReturn);  // the false wall ahead
    ClickUntil("the false wall's script",
               [] { return MapEvents[0].Present == 0 && TutorialInputCooldown > 0; });
    WalkTo(12);
    ClickUntil("message 3", [] { return TutorialMapStep == 4; });
    WalkTo(13);
    FightTheTutorialBattle();
    WalkTo(16);
    ClickUntil("message 4", [] { return TutorialMapStep == 5; });
    Press(kKeyReturn);
    WaitFor("the vaults", [] { return GameState.CurrentMapName == "000.map" && Exploring(); });
    SaveOnPage(0);
    Then("page 0 read back", [this] {
      const GameStateType g = SavedPage(0);
      EXPECT_EQ(g.CurrentMapName, "000.map");
      EXPECT_EQ(g.PlayerTileX, 9);
      EXPECT_EQ(g.PlayerTileY, 2);
      EXPECT_EQ(g.PlayerFacing, 3);
      EXPECT_EQ(g.StoryStage, 0);
      EXPECT_EQ(g.KillCount, 1);
      EXPECT_EQ(g.SkillPoints, 5);
      EXPECT_EQ(g.Coins, 500);
      ExpectStartingBag(g);
      EXPECT_EQ(JournalIndex.JournalPageLocations[0], 0);
    });
    GoldenAfter(3, "playthrough_1_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(20000), 0);
  }

  // Continued from page 0: back up the vaults' stairs to the town, saved on page 1 there.
  void SecondSegment() {
    ContinueFrom(0);
    WaitFor("the vaults again",
            [] { return GameState.CurrentMapName == "000.map" && Exploring(); });
    Then("where page 0 left him", [] {
      EXPECT_EQ(GameState.PlayerTileX, 9);
      EXPECT_EQ(GameState.PlayerTileY, 2);
    });
    // Turn about to the stairs behind and take them.
    Then("left held", [this] { machine->SetKey(kKeyLeft, true); });
    WaitFor("turned", [] { return GameState.PlayerFacing != 3; });
    Then("left let go", [this] { machine->SetKey(kKeyLeft, false); });
    WaitFor("still", [] { return Exploring() && GameState.PlayerFacing != 3; });
    Then("left held", [this] { machine->SetKey(kKeyLeft, true); });
    WaitFor("facing the stairs", [] { return GameState.PlayerFacing == 1; });
    Then("left let go", [this] { machine->SetKey(kKeyLeft, false); });
    Press(kKeyReturn);
    ClickUntil("the town", [] { return InTown() && GlideIndex == 255; });
    SaveOnPage(1);
    Then("page 1 read back", [this] {
      const GameStateType g = SavedPage(1);
      EXPECT_EQ(g.CurrentMapName, "town.map");
      EXPECT_EQ(g.StoryStage, 0);
      EXPECT_EQ(g.KillCount, 1);
      EXPECT_EQ(g.Coins, 500);
      ExpectStartingBag(g);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
    });
    GoldenAfter(3, "playthrough_2_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(20000), 0);
  }
  // Continued from page 1 in the town: the station offers the vaults alone so early, and
  // the trip there goes straight in; saved on page 2 at the arrival.
  void ThirdSegment() {
    ContinueFrom(1);
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    Then("no map to resume", [] { EXPECT_EQ(ResumeFlag, 0); });
    OpenTheStation();
    Then("one destination", [] {
      EXPECT_EQ(StationEntries(GameState.StationCode).size(), 1u);
      EXPECT_EQ(HotspotTable[1].Active, 0);
    });
    ClickAt(64, 24);  // "蛇の道入り口"
    WaitFor("the vaults", [] { return GameState.CurrentMapName == "000.map" && Exploring(); });
    SaveOnPage(2);
    Then("page 2 read back", [this] {
      const GameStateType g = SavedPage(2);
      EXPECT_EQ(g.CurrentMapName, "000.map");
      EXPECT_EQ(g.PlayerTileX, 9);
      EXPECT_EQ(g.PlayerTileY, 2);
      EXPECT_EQ(g.PlayerFacing, 3);
      EXPECT_EQ(g.StoryStage, 0);
      EXPECT_EQ(g.StationCode, 1);
      EXPECT_EQ(g.KillCount, 1);
      EXPECT_EQ(g.Coins, 500);
      ExpectStartingBag(g);
      EXPECT_EQ(JournalIndex.JournalPageLocations[2], 0);
      EXPECT_EQ(SavedPage(0).CurrentMapName, "000.map");  // the earlier pages stay
      EXPECT_EQ(SavedPage(1).CurrentMapName, "town.map");
    });
    GoldenAfter(3, "playthrough_3_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(20000), 0);
  }

  // Continued from page 2 on the vaults' arrival: the warp crystal to the town and the
  // station's warp back to it, then down the stairs map by map to the middle vaults,
  // fighting what comes; the skill points spent before the first boss, the boss won, and
  // the stairs up to the town, which open the station's second destination; page 3.
  void FourthSegment() {
    ContinueFrom(2);
    WaitFor("the vaults", [] { return GameState.CurrentMapName == "000.map" && Exploring(); });
    UseObject(24, [] { return InTown() && GlideIndex == 255; });
    Then("the warp point", [] {
      EXPECT_EQ(GameState.WarpReturnMap, "000.map");
      EXPECT_EQ(GameState.WarpReturnX, 11);
      EXPECT_EQ(GameState.WarpReturnY, 2);
    });
    OpenTheStation();
    ClickAt(196, 24);  // "ワープ元へ戻る"
    WaitFor("back at the crystal", [] {
      return GameState.CurrentMapName == "000.map" && Exploring() && GameState.PlayerTileX == 11 &&
             GameState.PlayerTileY == 2;
    });
    for (const char* map :
         {"001.map", "002.map", "003.map", "004.map", "005.map", "006.map", "013.map", "014.map",
          "015.map", "016.map", "017.map", "018.map", "019.map", "020.map", "021.map"})
      TakeExitTo(map);
    Then("the middle vaults' arrival", [] {
      EXPECT_EQ(GameState.PlayerTileX, 8);
      EXPECT_EQ(GameState.PlayerTileY, 3);
      EXPECT_EQ(GameState.StoryStage, 0);
    });
    UseObject(2, [] { return MapEvents[2].Present == 0 && AtRest() && Exploring(); });
    Equip(2);  // the bronze sword of the chest
    RaiseSwordShieldReduction(8, 1);
    UseObject(13, [] {
      return GameState.StoryStage == 2 && MapEvents[13].Present == 0 && AtRest() && Exploring();
    });
    Then("the boss won", [] {
      EXPECT_EQ(GameState.KillCount, 11);
      EXPECT_GT(GameState.ArmourDurability[GameState.EquippedArmour], 0);
    });
    TakeExitTo("town.map");
    SaveOnPage(3);
    Then("page 3 read back", [this] {
      const GameStateType g = SavedPage(3);
      EXPECT_EQ(g.CurrentMapName, "town.map");
      EXPECT_EQ(g.StoryStage, 2);
      EXPECT_EQ(g.StationCode, 11);
      EXPECT_EQ(g.KillCount, 11);
      EXPECT_EQ(g.Coins, 500);
      EXPECT_EQ(g.SkillLevel, (std::array<uint8_t, 4>{8, 1, 1, 5}));
      for (int16_t code : {int16_t(1), int16_t(2), int16_t(100), int16_t(200), kNotebookCode})
        EXPECT_EQ(CountInBag(g, code), 1) << code;
      EXPECT_EQ(g.EquippedWeapon, 2);
      EXPECT_EQ(g.WarpReturnMap, "000.map");
      EXPECT_EQ(g.EventVars[25], 1);  // the guardian's seals broken
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 3);
    });
    GoldenAfter(3, "playthrough_4_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(60000), 0);
  }

  // Continued from page 3 in the town: the station's second destination, the middle
  // vaults' stairs down to the guarded hall, its four guardians fought and its altar, their
  // skill points spent, the deep vaults and their boss, and the stairs up to the town, which open
  // the third destination; saved over page 0, the journal holding four.
  void FifthSegment() {
    ContinueFrom(3);
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    OpenTheStation();
    Then("two destinations and the warp", [] {
      EXPECT_EQ(StationEntries(GameState.StationCode).size(), 2u);
      EXPECT_EQ(HotspotTable[3].Active, -1);
    });
    ClickAt(64, 40);  // "隠された洞穴"
    WaitFor("the middle vaults", [] {
      return GameState.CurrentMapName == "021.map" && Exploring() && RoutePlayer::AtRest();
    });
    TakeExitTo("024.map");
    Then("the guarded hall", [] {
      EXPECT_EQ(GameState.PlayerTileX, 9);
      EXPECT_EQ(GameState.PlayerTileY, 15);
    });
    FightEnemies("the guardians", {0, 1, 2, 3});
    UseObject(9, [] { return MapEvents[9].Present == 0 && AtRest() && Exploring(); });
    RaiseSwordShieldReduction(11, 1);  // the guardians' skill points, before the serpents
    TakeExitTo("035.map");
    UseObject(14, [] {
      return GameState.StoryStage == 4 && MapEvents[14].Present == 0 && AtRest() && Exploring();
    });
    Then("the second boss won", [] {
      EXPECT_EQ(GameState.CurrentMapName, "035.map");
      EXPECT_GT(GameState.ArmourDurability[GameState.EquippedArmour], 0);
    });
    TakeExitTo("town.map");
    SaveOnPage(0);
    Then("page 0 read back", [this] {
      const GameStateType g = SavedPage(0);
      EXPECT_EQ(g.CurrentMapName, "town.map");
      EXPECT_EQ(g.StoryStage, 4);
      EXPECT_EQ(g.StationCode, 111);
      EXPECT_EQ(g.KillCount, 16);
      // The altar's 1000, once the four guardians were down.
      EXPECT_EQ(g.Coins, SavedPage(3).Coins + 1000);
      EXPECT_EQ(g.EventVars[2], 12);
      EXPECT_EQ(g.EventVars[26], 1);  // the serpents' seals broken
      EXPECT_EQ(g.BagGrid.Items, SavedPage(3).BagGrid.Items);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 0);
      EXPECT_EQ(SavedPage(3).StoryStage, 2);  // the page continued from stays
    });
    GoldenAfter(3, "playthrough_5_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(60000), 0);
  }

  // Continued from page 0 in the town: the skill points of the deep vaults spent, the
  // armour mended at the smith, the station's first destination again, and the long way down,
  // fighting what comes: the vaults to 019, the library (200-220), the temple (301-314, 317-320)
  // and the sanctuary's first halls (400, 401); saved over page 1 there.
  void SixthSegment() {
    ContinueFrom(0);
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    RaiseSwordShieldReduction(20, 10);
    RepairAtTheSmith();
    auto coins = std::make_shared<int32_t>();
    Then("the coins left", [coins] { *coins = GameState.Coins; });
    OpenTheStation();
    Then("three destinations and the warp", [] {
      EXPECT_EQ(StationEntries(GameState.StationCode).size(), 3u);
      EXPECT_EQ(HotspotTable[3].Active, -1);
    });
    ClickAt(64, 24);  // "蛇の道入り口"
    WaitFor("the vaults", [] {
      return GameState.CurrentMapName == "000.map" && Exploring() && RoutePlayer::AtRest();
    });
    for (const char* map :
         {"001.map", "002.map", "003.map", "004.map", "005.map", "006.map", "013.map", "014.map",
          "015.map", "016.map", "017.map", "018.map", "019.map", "200.map", "201.map", "202.map",
          "203.map", "204.map", "205.map", "206.map", "207.map", "208.map", "209.map", "210.map",
          "211.map", "212.map", "213.map", "214.map", "215.map", "216.map", "217.map", "218.map",
          "219.map", "220.map", "301.map", "302.map", "303.map", "304.map", "305.map", "306.map",
          "307.map", "308.map", "309.map", "310.map", "311.map", "312.map", "313.map", "314.map",
          "317.map", "318.map", "319.map", "320.map", "400.map", "401.map"})
      TakeExitTo(map);
    SaveOnPage(1);
    Then("page 1 read back", [this, coins] {
      const GameStateType g = SavedPage(1);
      EXPECT_EQ(g.CurrentMapName, "401.map");
      EXPECT_EQ(g.StoryStage, 4);
      EXPECT_EQ(g.StationCode, 111);
      EXPECT_EQ(g.KillCount, 56);
      EXPECT_EQ(g.SkillLevel, (std::array<uint8_t, 4>{18, 1, 1, 14}));
      EXPECT_LT(*coins, SavedPage(0).Coins) << "the smith's repair";
      EXPECT_EQ(g.Coins, *coins + 220);  // a random chest's coins on the way
      // What page 0 carried, and the find of a chest that stood in the way.
      GameStateType before = SavedPage(0);
      EXPECT_EQ(before.BagGrid(2, 2), -1);
      before.BagGrid(2, 2) = 405;
      EXPECT_EQ(g.BagGrid.Items, before.BagGrid.Items);
      EXPECT_GT(g.ArmourDurability[g.EquippedArmour], 0);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
    });
    GoldenAfter(3, "playthrough_6_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(60000), 0);
  }

  // Continued from page 1 in the sanctuary: the skill points spent, the night garden and
  // its guardian, its glowing floor to the inner shrine, the shrine's four guardians and
  // the obelisk's ride to the void; saved on page 1 there.
  void SeventhSegment() {
    ContinueFrom(1);
    WaitFor("the sanctuary", [] {
      return GameState.CurrentMapName == "401.map" && Exploring() && RoutePlayer::AtRest();
    });
    auto carried = std::make_shared<GameStateType>();
    Then("the bag carried", [this, carried] { *carried = SavedPage(1); });
    RaiseSwordShieldReduction(40, 20);
    TakeExitTo("402.map");
    UseObject(3, [] { return MapEvents[3].Present == 0 && AtRest() && Exploring(); });
    TakeExitTo("421.map");
    FightEnemies("the shrine's guardians", {0, 1, 2, 3});
    UseObject(1, [] {
      return GameState.CurrentMapName == "500.map" && GameState.StoryStage == 5 && AtRest() &&
             Exploring();
    });
    SaveOnPage(1);
    Then("page 1 read back", [this, carried] {
      const GameStateType g = SavedPage(1);
      EXPECT_EQ(g.CurrentMapName, "500.map");
      EXPECT_EQ(g.PlayerTileX, 10);
      EXPECT_EQ(g.PlayerTileY, 18);
      EXPECT_EQ(g.PlayerFacing, 1);
      EXPECT_EQ(g.StoryStage, 5);
      EXPECT_EQ(g.KillCount, 62);  // the garden's guardian and the shrine's four among them
      EXPECT_EQ(g.SkillLevel, (std::array<uint8_t, 4>{34, 3, 1, 14}));
      EXPECT_EQ(g.Coins, 1385);
      EXPECT_EQ(g.BagGrid.Items, carried->BagGrid.Items);  // no chest on the way
      EXPECT_GT(g.ArmourDurability[g.EquippedArmour], 0);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
    });
    GoldenAfter(3, "playthrough_7_saved.png");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(60000), 0);
  }

  // Continued from page 1 on the void: the gate of light, the final confrontation won, the
  // ending report, the staff roll and the clear results; the clear data written on page 2.
  void EighthSegment() {
    FinalSegmentFromTheVoid(1, 2, "playthrough_8");
    Then("the clear page read back", [this] {
      const GameStateType g = SavedPage(2);
      const GameStateType before = SavedPage(1);
      EXPECT_EQ(g.KillCount, before.KillCount + 1);  // the final heart, and its points
      EXPECT_EQ(g.SkillPoints, before.SkillPoints + 300);
      EXPECT_EQ(g.ReportMedals, (std::array<int16_t, 11>{0, 0, 0, 0, 0, 0, 1}));
      EXPECT_EQ(g.Coins, before.Coins);
      EXPECT_EQ(g.SkillLevel, before.SkillLevel);
      EXPECT_EQ(g.BagGrid.Items, before.BagGrid.Items);
      EXPECT_EQ(JournalIndex.JournalPageChapters[2], 6);
      EXPECT_EQ(SavedPage(1).CurrentMapName, "500.map");  // the page continued from stays
    });
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(100000), 0);
  }

  // Continued from the clear data on page 2: the second round, saved on page 3 in the town.
  void NinthSegment() {
    SecondRoundFromTheClearPage(2, 3, "playthrough_9");
    Then("the second round's medals", [this] {
      EXPECT_EQ(SavedPage(3).ReportMedals, (std::array<int16_t, 11>{0, 0, 0, 0, 0, 0, 1}));
    });
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(20000), 0);
  }
};

TEST_F(Playthrough, FromTheTitleToTheClearDataAndASecondRound) {
  {
    SCOPED_TRACE("segment 1");
    FirstSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 2");
    SecondSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 3");
    ThirdSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 4");
    FourthSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 5");
    FifthSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 6");
    SixthSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 7");
    SeventhSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 8");
    EighthSegment();
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("segment 9");
    NinthSegment();
  }
}

}  // namespace
}  // namespace driver_test
