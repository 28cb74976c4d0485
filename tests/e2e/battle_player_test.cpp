// The sample installation's first battles won by the sword-playing bot with the
// equipment a new game starts with: an area-0 contact battle on "000.map" and the first
// boss, met through the scene of "021.map".
#include <algorithm>
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/map_loader.h"
#include "dungeon/story_scenes.h"
#include "dungeon/wandering_enemies.h"
#include "sword_player.h"
#include "world/map_files.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

class BattlePlayer : public SwordPlayer {
 public:
  // The bot plays every frame a battle runs (`frames` counts them); messages outside
  // battles are clicked on.
  void FightAll() {
    Repeat("fight", [this] {
      if (InBattle()) {
        ++frames;
        BattleFrame();
      } else {
        held_ = !held_;
        machine->SetButtons(held_, false);
      }
      return false;
    });
  }
  int32_t frames = 0;
};

// On "000.map" as a new character: the slime that the exploration loop finds on the
// player's cell, then each other kind placed there met by contact.
TEST_F(BattlePlayer, WinsEachContactBattleOfTheFirstVaults) {
  Repeat("fight, then leave", [this] {
    if (LeaveMapFlag == 0 && !InBattle() && GameState.KillCount == 1 && Exploring())
      LeaveMapFlag = -1;
    BattleFrame();
    return false;
  });
  RunScreen(
      [&] {
        NewCharacterOn("000.map", 9, 17, 3);
        ASSERT_EQ(MapEnemies[3].Kind, 0);
        ASSERT_EQ(MapEnemies[3].X, 9);
        ASSERT_EQ(MapEnemies[3].Y, 17);
        RunExploration();
        EXPECT_EQ(GameState.KillCount, 1);
        EXPECT_EQ(MapEnemies[3].Active, 0) << "the slime on the cell";
        std::vector<int> kinds = {0};
        for (size_t i = 0; i < MapEnemies.size() && QuitToTitle == 0; ++i) {
          const WanderingEnemy& e = MapEnemies[i];
          if (e.Active != -1 || std::find(kinds.begin(), kinds.end(), e.Kind) != kinds.end())
            continue;
          kinds.push_back(e.Kind);
          SCOPED_TRACE("enemy kind " + std::to_string(e.Kind));
          const int16_t kills = GameState.KillCount;
          RunContactBattle(int(i));
          EXPECT_FALSE(InBattle());
          EXPECT_EQ(QuitToTitle, 0) << "lost";
          EXPECT_EQ(GameState.KillCount, kills + 1);
          EXPECT_EQ(MapEnemies[i].Active, 0);
        }
        EXPECT_GE(kinds.size(), 4u);
        EXPECT_GT(GameState.ArmourDurability[0], 0);
      },
      40000);
}

// The guardian of the burial vaults, met by walking onto its cell of "021.map", by a
// player who misses every third shot: the first vaults' skill points spent, the armour
// of their chest worn.
TEST_F(BattlePlayer, WinsTheFirstBossThroughItsScene) {
  letThrough = 3;
  FightAll();
  RunScreen(
      [&] {
        NewCharacterOn("021.map", 8, 16, 3);
        GameState.SkillLevel = {5, 3, 1, 3};
        GameState.EquippedArmour = 4;
        GameState.PlayerTileY = 17;
        const int16_t kills = GameState.KillCount;
        RunMapEvent(13);
        EXPECT_FALSE(InBattle());
        EXPECT_EQ(QuitToTitle, 0) << "lost";
        EXPECT_EQ(GameState.KillCount, kills + 1);
        EXPECT_EQ(GameState.StoryStage, 2);
        EXPECT_GT(GameState.ArmourDurability[4], 0);
        EXPECT_EQ(MapEvents[13].Present, 0) << "the scene's object stays";
        EXPECT_GT(frames, 0);
      },
      40000);
}

// The four guardians of "024.map" met one after another with the armour worn down
// between them, then the altar that pays once none is left: the bronze sword of
// "021.map" and the skill points of the first guardian spent.
TEST_F(BattlePlayer, WinsTheGuardiansOfTheDeepHall) {
  letThrough = 3;
  FightAll();
  RunScreen(
      [&] {
        NewCharacterOn("024.map", 9, 15, 1);
        GameState.SkillLevel = {8, 4, 1, 5};
        GameState.EquippedWeapon = 2;
        GameState.EquippedArmour = 4;
        for (int i = 0; i <= 3; ++i) {
          SCOPED_TRACE("guardian " + std::to_string(i));
          ASSERT_EQ(MapEnemies[size_t(i)].Active, -1);
          RunContactBattle(i);
          ASSERT_EQ(QuitToTitle, 0) << "lost";
          EXPECT_EQ(MapEnemies[size_t(i)].Active, 0);
        }
        EXPECT_GT(GameState.ArmourDurability[4], 0);
        const int32_t coins = GameState.Coins;
        RunMapEvent(9);
        EXPECT_EQ(GameState.Coins, coins + 1000) << "the altar did not pay";
      },
      40000);
}

// The twin serpents of "035.map", met by walking onto their cell: the hand axe of
// "024.map" and the deep halls' skill points spent.
TEST_F(BattlePlayer, WinsTheTwinSerpentsThroughTheirScene) {
  letThrough = 3;
  FightAll();
  RunScreen(
      [&] {
        NewCharacterOn("035.map", 10, 15, 3);
        GameState.StoryStage = 3;
        GameState.SkillLevel = {11, 5, 1, 6};
        GameState.EquippedWeapon = 3;
        GameState.EquippedArmour = 4;
        GameState.PlayerTileY = 16;
        const int16_t kills = GameState.KillCount;
        RunMapEvent(14);
        EXPECT_EQ(QuitToTitle, 0) << "lost";
        EXPECT_EQ(GameState.KillCount, kills + 1);
        EXPECT_EQ(GameState.StoryStage, 4);
        EXPECT_GT(GameState.ArmourDurability[4], 0);
      },
      40000);
}

}  // namespace
}  // namespace driver_test
