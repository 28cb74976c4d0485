#pragma once
// A mouse player for the tutorial battle: moves the cursor at most 40 pixels a frame,
// blocks the lesson's shots with the shield and charges and cuts down through the enemy.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "battle/tutorial_battle.h"
#include "platform/headless/headless_backend.h"
#include "shell/input.h"

namespace driver_test {

inline BattleStateType& TutorialFoe() { return TutorialBattleState; }
inline float TutorialFoeCentreX() { return TutorialFoe().EnemyX + TutorialFoe().EnemyWidth / 2.0f; }

// One step of the mouse towards (x, y); true once the cursor is there.
inline bool MouseToward(headless::Backend* m, float x, float y) {
  const auto step = [](float d) { return int32_t(std::lround(std::clamp(d, -40.0f, 40.0f))); };
  if (std::fabs(CursorX - x) < 1 && std::fabs(CursorY - y) < 1) return true;
  m->MoveMouse(step(x - CursorX), step(y - CursorY));
  return false;
}

// Shield on the shot that is about to act, until three shots are blocked.
inline std::function<bool()> BlockThreeShots(headless::Backend* m) {
  return [m] {
    if (TutorialBattleStep >= 3) return true;
    const BattleShot* next = nullptr;
    for (const BattleShot& s : TutorialFoe().EnemyShots)
      if (s.Active != 0 && (next == nullptr || s.Frame > next->Frame)) next = &s;
    if (next == nullptr)
      MouseToward(m, TutorialFoeCentreX(), 120);
    else
      MouseToward(m, next->X + 16 + next->VX, next->Y + 16 + next->VY);
    return false;
  };
}

// Charges to the full above the enemy and cuts down through it, again after a miss,
// until done() holds.
inline std::function<bool()> ChargeAndCut(headless::Backend* m, std::function<bool()> done) {
  auto stage = std::make_shared<int>(0);
  return [m, stage, done] {
    if (done()) {
      m->SetButtons(false, false);
      return true;
    }
    BattleStateType& b = TutorialFoe();
    switch (*stage) {
      case 0:  // above the enemy, in aim mode
        if (b.BattleInputMode == 0 && MouseToward(m, TutorialFoeCentreX(), b.EnemyY - 30)) {
          m->SetButtons(true, false);
          *stage = 1;
        }
        break;
      case 1:  // holding until full
        if (b.BattleInputMode == 1 && b.ChargeValue == b.ChargeMax) {
          m->MoveMouse(0, 40);
          *stage = 2;
        } else if (b.BattleInputMode == 0) {
          m->SetButtons(false, false);
          *stage = 0;
        }
        break;
      default:  // cutting down until the swing is over
        if (b.BattleInputMode == 2) {
          m->MoveMouse(0, 40);
        } else {
          m->SetButtons(false, false);
          *stage = 0;
        }
        break;
    }
    return false;
  };
}

}  // namespace driver_test
