#pragma once
// Which battle's loop is on the screen, told from what the game keeps, for players that
// act differently inside a battle. A boss battle runs while the engine works on the boss's
// instance: its set-up makes it so before the first frame, and the loop puts the previous
// instance back before it returns. An ordinary battle stamps its start time just before
// its first frame and holds the map's enemy frames still, sunk below the floor, for as
// long as its loop runs (victory panel and game-over screen included); on its way out it
// raises them again, so the first frame after it finds them moved (a contact battle
// always has one: its own enemy).
#include <array>
#include <cstdint>
#include <tuple>

#include "battle/battle.h"
#include "battle/boss_battle.h"
#include "platform/rm/rm.h"
#include "shell/view3d.h"

namespace driver_test {

class BattleWatch {
 public:
  // At the program's start, once the process state is reset.
  void Reset() {
    start_ = OrdinaryBattle.BattleStartTime;
    ordinary_ = false;
  }
  // At every presented frame, before the player looks at it.
  void Observe() {
    if (ordinary_ && !OrdinaryStill()) ordinary_ = false;
    const int32_t stamp = OrdinaryBattle.BattleStartTime;
    if (stamp == start_) return;
    start_ = stamp;
    ordinary_ = stamp != 0;  // a cleared stamp is a test's doing, not a battle
    held_ = Enemies();
  }
  // Asked between frames too: once the battle's call has returned its enemies have moved.
  bool Ordinary() const { return ordinary_ && OrdinaryStill(); }
  static bool Boss() { return ActiveBattle == &BossBattleState; }

 private:
  struct Placed {
    rm::Frame Frame;
    rm::Vec3 At;
    bool operator==(const Placed& o) const {
      return Frame == o.Frame && At.x == o.At.x && At.y == o.At.y && At.z == o.At.z;
    }
  };
  using Places = std::array<Placed, std::tuple_size_v<decltype(EnemyFrames)>>;

  static Places Enemies() {
    Places p;
    for (size_t i = 0; i < p.size(); ++i)
      p[i] = {EnemyFrames[i], EnemyFrames[i].GetPosition(SceneFrame)};
    return p;
  }
  bool OrdinaryStill() const { return ActiveBattle == &OrdinaryBattle && Enemies() == held_; }

  int32_t start_ = 0;
  bool ordinary_ = false;
  Places held_{};
};

// The one game this process runs at a time.
inline BattleWatch Battles;

}  // namespace driver_test
