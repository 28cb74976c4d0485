// The players' sense of a battle on the screen, frame by frame against the frames the
// battle's own call presents: on from its first frame through its last (victory panel or
// game-over screen included), off at the next frame whoever presents it, and off as soon
// as the call has returned.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "battle/battle_records.h"
#include "battle/boss_battle.h"
#include "driver_run.h"
#include "dungeon/map_loader.h"
#include "dungeon/wandering_enemies.h"
#include "sword_player.h"

namespace driver_test {
namespace {

enum class Seen { None, Ordinary, Boss };

class BattleWatchRun : public SwordPlayer {
 public:
  // Every frame: what the watch says, then the player's move.
  void Watch(std::function<void()> play) {
    Repeat("watch", [this, play] {
      EXPECT_FALSE(InOrdinaryBattle() && InBossBattle()) << "frame " << Frame();
      seen_[Frame()] = InOrdinaryBattle() ? Seen::Ordinary
                       : InBossBattle()   ? Seen::Boss
                                          : Seen::None;
      if (play) play();
      return false;
    });
  }
  // The cursor walked to the left edge, then the left button pressed and let go in turn.
  void FleeFrame() {
    if (std::fabs(CursorX - 2) > 1 || std::fabs(CursorY - 120) > 1) {
      const auto step = [](float d) { return int32_t(std::lround(std::clamp(d, -40.f, 40.f))); };
      machine->MoveMouse(step(2 - CursorX), step(120 - CursorY));
      return;
    }
    held_ = !held_;
    machine->SetButtons(held_, false);
  }
  // Runs `battle` between two frames presented outside it.
  void ExpectWatched(Seen kind, const std::function<void()>& battle) {
    PresentFrame();
    const int32_t before = machine->PresentedFrames();
    battle();
    const int32_t last = machine->PresentedFrames();
    EXPECT_FALSE(InBattle()) << "once the battle's call has returned";
    PresentFrame();
    ASSERT_GT(last, before + 1);
    EXPECT_EQ(seen_[before], Seen::None) << "the frame before";
    for (int32_t n = before + 1; n <= last; ++n) EXPECT_EQ(seen_[n], kind) << "frame " << n;
    EXPECT_EQ(seen_[last + 1], Seen::None) << "the frame after";
  }
  // A new character on "000.map" meets the slime on his cell.
  void ContactBattle(const std::function<void()>& equip) {
    RunScreen(
        [&] {
          NewCharacterOn("000.map", 9, 17, 3);
          if (equip) equip();
          ExpectWatched(Seen::Ordinary, [] { RunContactBattle(3); });
        },
        20000);
  }

 private:
  std::map<int32_t, Seen> seen_;
};

TEST_F(BattleWatchRun, AnOrdinaryBattleWonThroughItsPanel) {
  Watch([this] { BattleFrame(); });
  ContactBattle(nullptr);
  EXPECT_GT(GameState.KillCount, 0);
}

TEST_F(BattleWatchRun, AnOrdinaryBattleFled) {
  Watch([this] { FleeFrame(); });
  ContactBattle(nullptr);
  EXPECT_EQ(GameState.EscapeCount, 1);
}

TEST_F(BattleWatchRun, AnOrdinaryBattleLostThroughTheGameOverScreen) {
  Watch(nullptr);
  ContactBattle([] { GameState.EquippedArmour = kNothingWorn; });
  EXPECT_EQ(QuitToTitle, -1);
}

TEST_F(BattleWatchRun, ABossBattleFled) {
  Watch([this] { FleeFrame(); });
  RunScreen([&] {
    LoadMap("000.map");
    Swordsman();
    uint8_t kind = 4;
    ExpectWatched(Seen::Boss, [&] { EXPECT_EQ(RunBossBattle(kind), 2); });
  });
}

}  // namespace
}  // namespace driver_test
