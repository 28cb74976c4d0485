// The sample installation's first battles won by the sword-playing bot with the
// equipment a new game starts with: an area-0 contact battle on "000.map" and the first
// boss, met through the scene of "021.map".
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/map_files.h"
#include "dungeon/map_loader.h"
#include "dungeon/story_scenes.h"
#include "dungeon/wandering_enemies.h"
#include "sword_player.h"

namespace driver_test {
namespace {

class BattlePlayer : public SwordPlayer {
 public:
  // A new game's character standing on (x, y) of the map facing f.
  static void NewCharacterOn(const std::string& map, uint8_t x, uint8_t y, uint8_t f) {
    InitNewGame();
    GameStateType& g = GameState;
    g.StoryStage = 1;
    g.PlayerTileX = x;
    g.PlayerTileY = y;
    g.PlayerFacing = f;
    LoadMap(map);
    InitExploration();
  }
  // The bot plays every frame a battle runs; `frames` counts them.
  void FightAll() {
    Repeat("fight", [this] {
      if (InBattle()) ++frames;
      BattleFrame();
      return false;
    });
  }
  int32_t frames = 0;
};

// Each kind of enemy placed on "000.map", met by contact as a new character.
TEST_F(BattlePlayer, WinsEachContactBattleOfTheFirstVaults) {
  FightAll();
  RunScreen(
      [&] {
        NewCharacterOn("000.map", 9, 16, 3);
        std::vector<int> kinds;
        for (size_t i = 0; i < MapEnemies.size(); ++i) {
          const WanderingEnemy& e = MapEnemies[i];
          if (e.Active != -1) continue;
          bool seen = false;
          for (int k : kinds) seen = seen || k == e.Kind;
          if (seen) continue;
          kinds.push_back(e.Kind);
          SCOPED_TRACE("enemy kind " + std::to_string(e.Kind));
          const int16_t kills = GameState.KillCount;
          RunContactBattle(int(i));
          EXPECT_FALSE(InBattle());
          EXPECT_EQ(QuitToTitle, 0) << "lost";
          EXPECT_EQ(GameState.KillCount, kills + 1);
          EXPECT_EQ(MapEnemies[i].Active, 0);
          if (QuitToTitle != 0) break;
        }
        EXPECT_GE(kinds.size(), 3u);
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

}  // namespace
}  // namespace driver_test
