// InitNewGame and InitNewGamePlus, step by step.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "shell/data_tables.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "support/installation_fixture.h"
#include "world/bag_grid.h"
#include "world/new_game.h"

namespace {

using Cells = std::map<std::pair<int, int>, int16_t>;

// Every cell of the bag that is not empty.
Cells Occupied() {
  // Goes through the whole 6 x 6 grid and not just the usable part, so leftovers outside a 4 x 4
  // bag are found too. The keys are column, then row.
  Cells cells;
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      if (GameState.BagGrid(c, r) != -1) cells[{c, r}] = GameState.BagGrid(c, r);
    }
  }
  return cells;
}

// The values from 500 up are cover cells that name their head: 502 is column 0, row 2, the
// armour's.
const Cells kStartingBag = {
    {{0, 0}, 1},   {{0, 1}, 500},                                // weapon 1
    {{1, 0}, 100}, {{2, 0}, 510}, {{1, 1}, 510}, {{2, 1}, 510},  // shield 0
    {{0, 2}, 200}, {{1, 2}, 502}, {{0, 3}, 502}, {{1, 3}, 502},  // armour 0
    {{3, 3}, 999},
};

class NewGame : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::WriteSampleTables(folder_);
    // The upgrade tests change these tables in memory, so each test begins by reading them again
    // from the files.
    ReadWeaponTable();
    ReadArmourTable();
    GameState = GameStateType{};
  }
  test_support::TempProgramFolder folder_{"new-game"};
};

// A game well under way, as a journal page would hold it.
void PlayALot() {
  // Fields get values a new game would not give them, so one that a reset forgets still shows its
  // old value.
  GameStateType& g = GameState;
  g.CurrentMapName = "123.map";
  g.StoryStage = 6;
  g.SkillPoints = 77;
  g.SkillLevel = {30, 20, 10, 5};
  g.MagicPoints = 25;
  g.MagicSealed = g.RepellentActive = g.DragonBloodActive = 1;
  g.EquippedWeapon = g.EquippedShield = g.EquippedArmour = g.EquippedAccessory = 7;
  g.ArmourDurability.fill(3);
  g.ArmourDecay.fill(1);
  g.WeaponState.fill(3);
  g.ShieldState.fill(1);
  g.ArmourState.fill(2);
  g.AccessoryState.fill(1);
  g.ConsumableStock.fill(9);
  g.WeaponLevel.fill(2);
  g.ArmourLevel.fill(3);
  g.BagExtent = 5;
  // Every cell is occupied, so the starting kit finds room only if the grid is emptied first.
  g.BagGrid.Items.fill(401);
  g.Coins = 12345;
  g.SpellKnown.fill(1);
  g.MemoFound.fill(1);
  g.CursorShape = 3;
  g.FacilityProgress.fill(4);
  g.StationCode = 111;
  g.EventVars.fill(5);
  g.WarpReturnMap = "204.map";
  for (auto& area : g.VisitedRooms) area.Items.fill(1);
  g.KillCount = g.MaxDamage = g.EscapeCount = g.ItemUseCount = 9;
  g.DamageTakenTotal = g.ExperienceTotal = g.SwordUseCount = g.ShieldUseCount = g.MagicUseCount = 9;
  g.TitleState.fill(2);
  g.PlayTimeSeconds = 3600;
  g.ReportMedals.fill(1);
  // The current page and the resume flag live outside GameState, so resetting the state alone
  // would not clear them.
  JournalIndex.CurrentJournalPage = 2;
  ResumeFlag = -1;
}

void ExpectPresetEventVars() {
  for (int i = 0; i < 31; ++i) {
    // PlayALot fills these with 5, so the zeros have to be written just as the presets do.
    int16_t expected = 0;
    if (i == 12 || i == 14 || i == 16 || i == 20 || i == 22 || i == 24) expected = 10101;
    if (i == 13 || i == 15 || i == 21 || i == 23) expected = 1010;
    EXPECT_EQ(GameState.EventVars[i], expected) << "EventVars " << i;
  }
}

// Holds only what both kinds of new game share. Item levels, titles, medals, visited rooms and
// armour durability differ between them and are checked in the tests themselves.
void ExpectStartingKit() {
  const GameStateType& g = GameState;
  EXPECT_EQ(Occupied(), kStartingBag);
  EXPECT_EQ(g.BagExtent, 3);
  EXPECT_EQ(g.Coins, 500);
  EXPECT_EQ(g.SkillLevel, (std::array<uint8_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(g.MagicPoints, 2);
  EXPECT_EQ(g.SkillPoints, 0);
  EXPECT_EQ(g.EquippedWeapon, 1);
  EXPECT_EQ(g.EquippedShield, 0);
  EXPECT_EQ(g.EquippedArmour, 0);
  // 99 is no accessory at all, while the 0 of shield and armour is a real kind.
  EXPECT_EQ(g.EquippedAccessory, 99);
  EXPECT_EQ(g.WeaponState[1], 2);
  EXPECT_EQ(g.ShieldState[0], 2);
  EXPECT_EQ(g.ArmourState[0], 2);
  EXPECT_EQ(g.ArmourDecay[0], 0);
  EXPECT_EQ(g.StationCode, 1);
  EXPECT_EQ(g.StoryStage, 0);
  EXPECT_EQ(g.MagicSealed + g.RepellentActive + g.DragonBloodActive, 0);
  EXPECT_EQ(g.FacilityProgress, (std::array<uint8_t, 4>{}));
  EXPECT_EQ(g.WarpReturnMap, "");
  for (int i = 0; i < 17; ++i) EXPECT_EQ(g.SpellKnown[i], 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(g.MemoFound[i], (i == 0 || i == 14) ? 1 : 0) << i;
  EXPECT_EQ(g.KillCount + g.MaxDamage + g.EscapeCount + g.ItemUseCount, 0);
  EXPECT_EQ(
      g.DamageTakenTotal + g.ExperienceTotal + g.SwordUseCount + g.ShieldUseCount + g.MagicUseCount,
      0);
  EXPECT_EQ(JournalIndex.CurrentJournalPage, 4);
  EXPECT_EQ(ResumeFlag, 0);
  ExpectPresetEventVars();
}

TEST_F(NewGame, StartsWithTheStartingKit) {
  PlayALot();
  InitNewGame();
  ExpectStartingKit();
  const GameStateType& g = GameState;
  for (int k = 0; k < 16; ++k) {
    // Each kind is refilled from its own table row: PlayALot left 3, and kind 5 must come back as
    // 65.
    EXPECT_EQ(g.ArmourDurability[k], 60 + k) << k;  // the table's maximum
    EXPECT_EQ(g.ArmourLevel[k], 0);
    EXPECT_EQ(g.ShieldState[k], k == 0 ? 2 : 0);
    EXPECT_EQ(g.ArmourState[k], k == 0 ? 2 : 0);
  }
  for (int k = 0; k < 21; ++k) {
    EXPECT_EQ(g.WeaponLevel[k], 0);
    EXPECT_EQ(g.WeaponState[k], k == 1 ? 2 : 0);
    EXPECT_EQ(g.AccessoryState[k], 0);
  }
  EXPECT_EQ(g.CursorShape, 0);
  EXPECT_EQ(g.TitleState, (std::array<uint8_t, 13>{}));
  EXPECT_EQ(g.ReportMedals, (std::array<int16_t, 11>{}));
  for (const auto& area : g.VisitedRooms) EXPECT_EQ(area, (Array2<uint8_t, 5, 6>{}));
}

TEST_F(NewGame, KeepsWhatANewGameLeavesAlone) {
  PlayALot();
  InitNewGame();
  const GameStateType& g = GameState;
  // The play time and the consumable stock are carried over even by a plain new game.
  EXPECT_EQ(g.PlayTimeSeconds, 3600);
  EXPECT_EQ(g.ConsumableStock[0], 9);
  EXPECT_EQ(g.ConsumableStock[10], 9);
  EXPECT_EQ(g.CurrentMapName, "123.map");
  EXPECT_EQ(g.ArmourDurability[16], 3);  // unused kinds
  EXPECT_EQ(g.ArmourDecay[20], 1);
}

TEST_F(NewGame, DropsTheUpgradesAJournalLoadAdded) {
  // Upgrades live in the tables in memory: attack 11 becomes 20 and durability 60 becomes 75. The
  // tables must return to the file's values before the armour is refilled, or kind 0 would start
  // with 75.
  WeaponTable[1].Attack += 9;
  ArmourTable[0].MaxDurability += 15;
  InitNewGame();
  EXPECT_EQ(WeaponTable[1].Attack, 11);
  EXPECT_EQ(ArmourTable[0].MaxDurability, 60);
  EXPECT_EQ(GameState.ArmourDurability[0], 60);
}

class SecondRound : public NewGame {
 protected:
  void SetUp() override {
    NewGame::SetUp();
    PlayALot();
    GameStateType& g = GameState;
    // PlayALot sets all medals, and medal 5 would put a second weapon in the bag, so the starting
    // kit would no longer match.
    g.TitleState.fill(0);
    g.ReportMedals.fill(0);
    // The load re-applied the upgrades to the tables.
    ArmourTable[0].MaxDurability = 75;
    ArmourTable[3].MaxDurability = 90;
  }
};

TEST_F(SecondRound, StartsWithTheStartingKitInTown) {
  InitNewGamePlus();
  ExpectStartingKit();
  const GameStateType& g = GameState;
  EXPECT_EQ(g.CurrentMapName, "town.map");
  // A second round refills armour from the upgraded tables, so 75 stays where InitNewGame would go
  // back to 60.
  EXPECT_EQ(g.ArmourDurability[0], 75);
  EXPECT_EQ(g.ArmourDurability[3], 90);
  // Kept from the cleared game.
  EXPECT_EQ(g.WeaponLevel[0], 2);
  EXPECT_EQ(g.ArmourLevel[15], 3);
  EXPECT_EQ(g.ConsumableStock[4], 9);
  EXPECT_EQ(g.PlayTimeSeconds, 3600);
}

TEST_F(SecondRound, VisitedRoomsOfTheLastAreasStay) {
  InitNewGamePlus();
  for (int area = 0; area < 14; ++area) {
    // PlayALot marks every room as visited, so one cell per area is enough to tell a cleared area
    // (0 to 8) from a kept one (9 to 13).
    EXPECT_EQ(GameState.VisitedRooms[area](2, 3), area >= 9 ? 1 : 0) << "area " << area;
  }
}

TEST_F(SecondRound, CursorTitlesMedalsAndTheRewardWeapon) {
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas capture nothing; a case that needs a
    // capture would not compile.
    void (*prepare)(GameStateType&);
    void (*check)(const GameStateType&);
  };
  // The cursor moves on by one through shapes 0 to 5 and then starts again.
  const Case cases[] = {
      {"cursor shape 5 wraps to 0", [](GameStateType& g) { g.CursorShape = 5; },
       [](const GameStateType& g) { EXPECT_EQ(g.CursorShape, 0); }},
      {"cursor shape 2 becomes 3", [](GameStateType& g) { g.CursorShape = 2; },
       [](const GameStateType& g) { EXPECT_EQ(g.CursorShape, 3); }},
      {"title 4 active stays earned, bonus off",
       [](GameStateType& g) {
         g.TitleState[4] = 2;
         g.TitleState[7] = 1;
       },
       [](const GameStateType& g) {
         // An active title (2) drops to earned (1), an earned one stays at 1, and one never earned
         // stays at 0.
         EXPECT_EQ(g.TitleState[4], 1);
         EXPECT_EQ(g.TitleState[7], 1);
         EXPECT_EQ(g.TitleState[0], 0);
       }},
      {"medal 5 gives weapon 0 at (3, 0)", [](GameStateType& g) { g.ReportMedals[5] = 1; },
       [](const GameStateType& g) {
         // The 0 here is weapon 0 and not an empty cell. The kit fills columns 0 to 2 of the first
         // row, so the first free pair of cells for a weapon is (3, 0) and (3, 1).
         EXPECT_EQ(g.BagGrid(3, 0), 0);
         EXPECT_EQ(g.BagGrid(3, 1), 530);
         EXPECT_EQ(g.WeaponState[0], 2);
         // The reward only lies in the bag; weapon 1 stays equipped.
         EXPECT_EQ(g.EquippedWeapon, 1);
         EXPECT_EQ(g.BagGrid(3, 3), 999);
       }},
      {"no medal 5, no weapon 0", [](GameStateType& g) { g.ReportMedals[5] = 0; },
       [](const GameStateType& g) {
         EXPECT_EQ(g.BagGrid(3, 0), -1);
         EXPECT_EQ(g.WeaponState[0], 0);
       }},
      {"medals become 1, the clear count stays",
       [](GameStateType& g) {
         g.ReportMedals[2] = 7;
         g.ReportMedals[6] = 3;
         // A negative value checks that anything other than zero becomes 1, not just positive
         // counts. Entry 6 is the exception and keeps its 3.
         g.ReportMedals[9] = -1;
       },
       [](const GameStateType& g) {
         EXPECT_EQ(g.ReportMedals[2], 1);
         EXPECT_EQ(g.ReportMedals[6], 3);
         EXPECT_EQ(g.ReportMedals[9], 1);
         EXPECT_EQ(g.ReportMedals[0], 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from the same played state, because the one before has already run a
    // new game on it. The change for the case has to come after the two fills, which would wipe it
    // out.
    PlayALot();
    GameState.TitleState.fill(0);
    GameState.ReportMedals.fill(0);
    c.prepare(GameState);
    InitNewGamePlus();
    c.check(GameState);
  }
}

}  // namespace
