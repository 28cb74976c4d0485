// A late-game player who fights the boss battles with the sword, driven frame by frame.
#pragma once

#include <algorithm>
#include <cmath>

#include "battle/boss_battle.h"
#include "driver_run.h"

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

  bool held_ = false;
};

}  // namespace driver_test
