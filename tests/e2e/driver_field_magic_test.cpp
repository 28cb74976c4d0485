// Spells cast on the sample installation's maps through the game's set-up: the searches,
// the freeze and the escape on "000.map", the refused escape where there is none.
#include <string>
#include <vector>

#include "battle/field_magic.h"
#include "battle/magic_circle.h"
#include "driver_run.h"
#include "dungeon/map_loader.h"
#include "dungeon/wandering_enemies.h"
#include "shell/data_tables.h"
#include "world/map_files.h"

namespace driver_test {
namespace {

using audio::AudioCall;

class DriverFieldMagic : public DriverRun {
 public:
  // The player draws spell s's figure (c 20 from (120, 100)): right button down on the
  // first corner, a still poll on each, then up.
  void DrawFigure(int s) {
    const int k = ++figures_;
    WaitFor("drawing screen " + std::to_string(k), [this, k] { return casts == k; });
    struct P {
      float X, Y;
    };
    std::vector<P> corners;
    const auto& strokes = SpellTable[size_t(s)].Strokes;
    for (size_t i = 0; i < strokes.size() && strokes[i] >= 0 && strokes[i] <= 8; ++i) {
      corners.push_back({120.0f + 20 * float(strokes[i] % 3 - strokes[0] % 3),
                         100.0f + 20 * float(strokes[i] / 3 - strokes[0] / 3)});
    }
    MoveTo(corners[0].X, corners[0].Y);
    Then("right down", [this] { machine->SetButtons(false, true); });
    MoveTo(corners[0].X, corners[0].Y);  // a still poll with the button held
    for (const P& p : corners) MoveTo(p.X, p.Y);
    MoveTo(corners.back().X, corners.back().Y);
    Then("right up", [this] { machine->SetButtons(false, false); });
  }

  // The map as the dungeon's loader leaves it: its objects and its placed enemies.
  static void EnterMap(const std::string& name) {
    LoadMap(name);
    if (name == "000.map") {
      ReadMapFile(name);
      const EnemyPlacementList placed = ReadEnemyPlacementFile(name);
      for (size_t i = 0; i < placed.size(); ++i) {
        MapEnemies[i] = WanderingEnemy{};
        MapEnemies[i].X = placed[i].X;
        MapEnemies[i].Y = placed[i].Y;
        MapEnemies[i].Kind = placed[i].Kind;
        MapEnemies[i].Active = placed[i].Active;
      }
    }
  }

  // Casts started by the screen; each figure waits for its own.
  int casts = 0;
  void Cast() {
    ++casts;
    CastSpellOnMap();
  }

  // What slot 30 was loaded with and played, in order, since the last call.
  std::vector<std::string> TakeSlot30() {
    std::vector<std::string> out;
    for (const AudioCall& c : machine->Recorder().Calls()) {
      if (c.Slot != 30) continue;
      if (c.What == AudioCall::kLoadSound) out.push_back(c.File);
      if (c.What == AudioCall::kPlaySound) out.push_back("play");
    }
    machine->Recorder().ClearCalls();
    return out;
  }

 private:
  int figures_ = 0;
};

TEST_F(DriverFieldMagic, SearchesFreezeAndEscapeOnTheFirstMap) {
  ReadSpellTable();
  for (int s : {12, 13, 15, 14}) DrawFigure(s);
  RunScreen([this] {
    GameState.StoryStage = 1;
    GameState.MagicPoints = 40;
    GameState.EquippedArmour = 99;
    EnterMap("000.map");
    int active = 0;
    for (const WanderingEnemy& e : MapEnemies) active += e.Active == -1;
    ASSERT_GE(active, 3);
    TakeSlot30();

    Cast();  // the enemies 1 on, one beep each
    std::vector<std::string> want = {"31.wav", "play", "32.wav"};
    for (int i = 1; i <= 10; ++i)
      if (MapEnemies[size_t(i)].Active == -1) want.push_back("play");
    EXPECT_EQ(TakeSlot30(), want);

    Cast();  // the chests 1 on, one beep each
    want = {"31.wav", "play", "33.wav"};
    for (size_t i = 1; i < MapEvents.size(); ++i)
      if (MapEvents[i].Present == -1 && MapEvents[i].Kind == 13) want.push_back("play");
    EXPECT_GE(want.size(), 5u);
    EXPECT_EQ(TakeSlot30(), want);

    Cast();
    for (const WanderingEnemy& e : MapEnemies) {
      if (e.Active == -1) {
        EXPECT_EQ(e.Cooldown, 500);
      }
    }
    EXPECT_EQ(TakeSlot30(), (std::vector<std::string>{"35.wav", "play"}));
    EXPECT_EQ(LeaveMapFlag, 0);

    Cast();
    EXPECT_EQ(TakeSlot30(), (std::vector<std::string>{"34.wav", "play"}));
    EXPECT_EQ(LeaveMapFlag, -1);
    EXPECT_EQ(GameState.MagicPoints, 40 - 2 - 2 - 4 - 4);
  });
}

TEST_F(DriverFieldMagic, NoEscapeFromTheLastMaps) {
  ReadSpellTable();
  DrawFigure(14);
  RunScreen([this] {
    GameState.StoryStage = 1;
    GameState.MagicPoints = 10;
    EnterMap("500.map");
    const int32_t before = machine->PresentedFrames();
    TakeSlot30();
    Cast();
    EXPECT_EQ(LeaveMapFlag, 0);
    EXPECT_TRUE(TakeSlot30().empty());
    EXPECT_TRUE(TickerLines[0].Text == "脱出できない！" || TickerLines[1].Text == "脱出できない！");
    EXPECT_GT(machine->PresentedFrames() - before, 80);
  });
}

}  // namespace
}  // namespace driver_test
