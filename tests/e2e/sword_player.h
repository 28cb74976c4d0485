// A player who fights battles with the sword, driven frame by frame: a late-game
// swordsman for the boss battles, and a player of any ordinary or boss battle who aims,
// charges fully, swings through the enemy and blocks the shots with the shield.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "world/new_game.h"

namespace driver_test {

class SwordPlayer : public DriverRun {
 public:
  // A strong swordsman: a two-hit sword without an element, heavy armour, high skills.
  static void Swordsman() {
    GameStateType& g = GameState;
    g.StoryStage = 1;
    g.EquippedWeapon = 16;
    g.EquippedShield = 99;
    g.EquippedAccessory = 99;
    g.EquippedArmour = 15;
    g.ArmourDurability[15] = 170;
    g.SkillLevel = {100, 100, 0, 100};
    g.TitleState[3] = 2;
  }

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

  // The slot the player swings at: slot 0, or in the two-head battles the head still up.
  static int Target() {
    const BossSlotsType& s = BossSlots;
    if (s.BossVariant == 2 && s.Slot[0].Active != -1) return 1;
    return 0;
  }

  // Each frame one thing: walk the cursor to the left of the target, press, hold until
  // the charge is full, sweep right across it, let go; click through the victory panel.
  void SwingUntilTheEnd() {
    Repeat("swing", [this] {
      SwingFrame();
      return false;
    });
  }
  void SwingFrame() {
    const BattleStateType& b = BossBattleState;
    const BossSlot& t = BossSlots.Slot[size_t(Target())];
    const bool down = held_;
    const auto press = [this](bool on) {
      held_ = on;
      machine->SetButtons(on, false);
    };
    if (victory()) {
      press(!down);
      return;
    }
    const float cx = t.X + t.Width / 2.0f, cy = t.Y + t.Height / 2.0f;
    const float sx = std::clamp(cx - 30, 12.0f, 300.0f), sy = std::clamp(cy, 12.0f, 228.0f);
    switch (b.BattleInputMode) {
      case 0:
        if (down) {
          press(false);
        } else if (std::fabs(CursorX - sx) > 1 || std::fabs(CursorY - sy) > 1) {
          const auto step = [](float d) {
            return int32_t(std::lround(std::clamp(d, -40.f, 40.f)));
          };
          machine->MoveMouse(step(sx - CursorX), step(sy - CursorY));
        } else {
          press(true);
        }
        break;
      case 1:
        if (b.ChargeValue >= b.ChargeMax) machine->MoveMouse(20, 0);
        break;
      case 2:
        machine->MoveMouse(12, 0);
        break;
      default:
        press(false);
        break;
    }
  }

  // Moves the mouse straight to (x, y), 40 pixels a frame at most.
  void Walk(float x, float y) {
    Repeat("walk", [this, x, y] {
      if (std::fabs(CursorX - x) <= 1 && std::fabs(CursorY - y) <= 1) return true;
      const auto step = [](float d) { return int32_t(std::lround(std::clamp(d, -40.f, 40.f))); };
      machine->MoveMouse(step(x - CursorX), step(y - CursorY));
      return false;
    });
  }

  // The battle is won: the victory screen waits for clicks.
  static bool victory() {
    const BossSlotsType& s = BossSlots;
    if (s.BossVariant == 2) return s.Slot[0].HP <= 0 && s.Slot[1].HP <= 0;
    return s.Slot[0].HP <= 0;
  }

  // True while the loop of an ordinary or a boss battle runs, its victory panel included.
  static bool InBattle() { return InOrdinaryBattle() || InBossBattle(); }
  static bool InOrdinaryBattle() { return Battles.Ordinary(); }
  static bool InBossBattle() { return BattleWatch::Boss(); }

  // One frame's input in the battle running (nothing outside one): the results panels
  // clicked through; a shot about to act met with the shield; otherwise the sword charged
  // to the full on a point of the enemy that no other foe covers, and swung through it.
  void BattleFrame() {
    if (!InBattle()) {
      if (held_) Hold(false);
      seen_ = false;
      sinceSwing_ = 0;
      judged_ = {};
      return;
    }
    const BattleStateType& b = Battle();
    const bool boss = InBossBattle();
    // The victory sequence stamps its end time; the start time is this battle's.
    if (b.BattleEndTime >= b.BattleStartTime || b.BattleHP < 1) {
      Hold(!held_);  // the victory's panels, or the game-over screen
      return;
    }
    Observe(boss);
    ++sinceSwing_;
    ++ticks_;
    const Box target = Predicted(boss ? Target() : 0, 2);
    switch (b.BattleInputMode) {
      case 0:
        AimFrame(b, target);
        break;
      case 1:
        ChargeFrame(b, target);
        break;
      case 2:  // the swing: away, towards where the shield is wanted next
        sinceSwing_ = 0;
        if (held_) Hold(false);
        machine->MoveMouse(SweepStep(b), 0);
        break;
      case 3:
        machine->SetButtons(false, false);
        held_ = false;
        break;
      default:  // an escape opened by mistake: the right button gives it up
        machine->SetButtons(false, !held_);
        held_ = !held_;
        break;
    }
  }

  bool held_ = false;
  // Above 0: every that-many-th shot is let through, as a player misses now and then.
  int32_t letThrough = 0;
  // Frames a new shot is in flight before the player reacts to it.
  int32_t reactionDelay = 0;

 private:
  struct Box {
    float X = 0, Y = 0, W = 0, H = 0;
    bool Has(float x, float y, float inset) const {
      return X + inset < x && x < X + W - inset && Y + inset < y && y < Y + H - inset;
    }
  };
  struct Threat {
    bool Any = false;
    int32_t Frames = 0;  // until it can be blocked
    float X = 0, Y = 0;  // where its centre is then
  };

  void Hold(bool on) {
    held_ = on;
    machine->SetButtons(on, false);
  }
  static int32_t Step(float d) { return int32_t(std::lround(std::clamp(d, -40.f, 40.f))); }

  // The foes' rectangles now and a frame ago, slot 0 the ordinary enemy.
  void Observe(bool boss) {
    const BattleStateType& b = Battle();
    std::array<Box, kBossSlotCount> now{};
    std::array<bool, kBossSlotCount> on{};
    if (boss) {
      for (int i = 0; i < kBossSlotCount; ++i) {
        const BossSlot& s = BossSlots.Slot[size_t(i)];
        now[size_t(i)] = {s.X, s.Y, float(s.Width), float(s.Height)};
        on[size_t(i)] = s.Active == -1;
      }
    } else {
      now[0] = {b.EnemyX, b.EnemyY, float(b.EnemyWidth), float(b.EnemyHeight)};
      on[0] = true;
    }
    last_ = seen_ ? foes_ : now;
    foes_ = now;
    active_ = on;
    seen_ = true;
  }
  // Slot i's rectangle `ahead` frames on, moving as it moved in the last frame.
  Box Predicted(int i, int ahead) const {
    Box r = foes_[size_t(i)];
    const Box& p = last_[size_t(i)];
    r.X += (r.X - p.X) * float(ahead);
    r.Y += (r.Y - p.Y) * float(ahead);
    return r;
  }
  // The slots the sword meets before the target: in a boss battle the higher ones.
  bool Covered(float x, float y, int ahead) const {
    if (!InBossBattle()) return false;
    for (int i = kBossSlotCount - 1; i > Target(); --i) {
      if (active_[size_t(i)] && Predicted(i, ahead).Has(x, y, -3)) return true;
    }
    return false;
  }
  // A point well inside the target that no other foe covers, nearest its middle.
  bool AimPoint(const Box& t, float& x, float& y) const {
    bool found = false;
    float best = 0;
    for (int gy = 1; gy <= 7; ++gy) {
      for (int gx = 1; gx <= 7; ++gx) {
        const float px = std::clamp(t.X + t.W * float(gx) / 8, 14.f, 306.f);
        const float py = std::clamp(t.Y + t.H * float(gy) / 8, 14.f, 226.f);
        if (!t.Has(px, py, 4) || Covered(px, py, 2)) continue;
        const float d = std::hypot(px - (t.X + t.W / 2), py - (t.Y + t.H / 2));
        if (!found || d < best) {
          found = true;
          best = d;
          x = px;
          y = py;
        }
      }
    }
    return found;
  }
  // Whether the player sees shot i (a new shot in slot i is judged once).
  bool Noticed(size_t i, const BattleShot& s) {
    if (s.Active == 0 || s.Frame < shotFrame_[i]) judged_[i] = false;
    shotFrame_[i] = s.Frame;
    if (s.Active == 0) return false;
    if (!judged_[i]) {
      judged_[i] = true;
      missed_[i] = letThrough > 0 && ++shotsSeen_ % letThrough == 0;
      firstSeen_[i] = ticks_;
    }
    return !missed_[i] && ticks_ - firstSeen_[i] >= reactionDelay;
  }
  // The enemy shot to block first: the one that acts soonest, and where it will be.
  Threat NextShot() {
    const BattleStateType& b = Battle();
    Threat t;
    int32_t soonest = 0;
    for (size_t i = 0; i < b.EnemyShots.size(); ++i) {
      const BattleShot& s = b.EnemyShots[i];
      if (!Noticed(i, s) || s.Frame > 8) continue;
      const int32_t period = std::max<int32_t>(s.Period, 1);
      const int32_t toAct = (8 - s.Frame) * period - s.Tick;
      if (t.Any && toAct >= soonest) continue;
      const int32_t toBlock = std::max<int32_t>((6 - s.Frame) * period - s.Tick, 0);
      // Aim at the middle of the frames it can be blocked in.
      const int32_t ahead = std::min(toBlock + period, toAct);
      float x = s.X + 16, y = s.Y + 16;
      if (s.OrbitStep == 0) {
        x += s.VX * float(ahead);
        y += s.VY * float(ahead);
      } else {
        const double a = s.Angle * 3.1415926535 / 180,
                     a2 = a + s.OrbitStep * ahead * 3.1415926535 / 180;
        x += float(s.VX * (std::cos(a2) - std::cos(a)));
        y += float(s.VY * (std::sin(a2) - std::sin(a)));
      }
      t = {true, toBlock, x, y};
      soonest = toAct;
    }
    return t;
  }
  // Under shots that never let up, a swing is worth the hit it costs.
  bool Impatient() const { return sinceSwing_ > kPatience; }
  // Frames of mouse travel from (x0, y0) to (x1, y1) for the shield.
  static int32_t Travel(float x0, float y0, float x1, float y1) {
    const float f = std::max(Battle().ShieldSpeed / 100.0f, 0.1f);
    const float d = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    return int32_t(std::ceil(d / (40 * std::min(f, 1.0f))));
  }
  // Moves the cursor so that the shield, which follows it by its speed, comes to (x, y).
  void ShieldToward(const BattleStateType& b, float x, float y) {
    const float f = std::max(b.ShieldSpeed / 100.0f, 0.1f);
    const float cx = b.ShieldX + (x - b.ShieldX) / f, cy = b.ShieldY + (y - b.ShieldY) / f;
    machine->MoveMouse(Step(cx - CursorX), Step(cy - CursorY));
  }
  // Frames a whole attack from here would take, back on guard at (gx, gy).
  static int32_t AttackFrames(const BattleStateType& b, float ax, float ay, float gx, float gy) {
    const int32_t charge = (std::max<int32_t>(b.ChargeMax - b.ChargeValue, 0) + b.ChargeSpeed - 1) /
                           std::max<int32_t>(b.ChargeSpeed, 1);
    const int32_t to = b.BattleInputMode == 0 ? Travel(b.ShieldX, b.ShieldY, ax, ay) + 1 : 0;
    return to + charge + 5 + Travel(ax, ay, gx, gy) + 3;
  }

  void AimFrame(const BattleStateType& b, const Box& target) {
    if (held_) {
      Hold(false);
      return;
    }
    float ax = 0, ay = 0;
    const bool aim = AimPoint(target, ax, ay);
    const Threat shot = NextShot();
    if (shot.Any &&
        (!aim || (!Impatient() && shot.Frames <= AttackFrames(b, ax, ay, shot.X, shot.Y)))) {
      ShieldToward(b, std::clamp(shot.X, 14.f, 306.f), std::clamp(shot.Y, 14.f, 226.f));
      return;
    }
    if (!aim) {  // covered all over: wait beside it
      ShieldToward(b, std::clamp(target.X + target.W / 2, 14.f, 306.f), 120);
      return;
    }
    // Pressed once the shield is on the point and the cursor on the shield, so that the
    // charge does not swing at once.
    if (std::fabs(b.ShieldX - ax) <= 4 && std::fabs(b.ShieldY - ay) <= 4 &&
        std::fabs(CursorX - b.ShieldX) <= 3 && std::fabs(CursorY - b.ShieldY) <= 3) {
      Hold(true);
    } else if (std::fabs(b.ShieldX - ax) <= 4 && std::fabs(b.ShieldY - ay) <= 4) {
      machine->MoveMouse(Step(b.ShieldX - CursorX), Step(b.ShieldY - CursorY));
    } else {
      ShieldToward(b, ax, ay);
    }
  }

  void ChargeFrame(const BattleStateType& b, const Box& target) {
    const Threat shot = NextShot();
    const int32_t left = shot.Any ? AttackFrames(b, b.AimX, b.AimY, shot.X, shot.Y) : 0;
    if (!held_ || (shot.Any && !Impatient() && shot.Frames <= left)) {
      Hold(false);  // back on guard
      return;
    }
    if (b.ChargeValue < b.ChargeMax) return;
    if (target.Has(b.AimX, b.AimY, 2) && !Covered(b.AimX, b.AimY, 1)) {
      machine->MoveMouse(SweepStep(b) > 0 ? 20 : -20, 0);  // out of the snap: the swing
    } else if (!target.Has(b.AimX, b.AimY, -20)) {
      Hold(false);  // the enemy has moved away: aim again
    }
  }
  // Which way to sweep: towards the next shot's place, or back towards the middle.
  int32_t SweepStep(const BattleStateType& b) {
    const Threat shot = NextShot();
    const float goal = shot.Any ? shot.X : 160;
    return goal >= b.AimX ? 40 : -40;
  }

  std::array<Box, kBossSlotCount> foes_{}, last_{};
  std::array<bool, kBossSlotCount> active_{};
  bool seen_ = false;
  std::array<uint8_t, kEnemyShotPool> shotFrame_{};
  std::array<bool, kEnemyShotPool> judged_{}, missed_{};
  std::array<int32_t, kEnemyShotPool> firstSeen_{};
  int32_t ticks_ = 0;  // battle frames played
  int32_t shotsSeen_ = 0;
  int32_t sinceSwing_ = 0;
  static constexpr int32_t kPatience = 90;
};

}  // namespace driver_test
