// What each boss kind adds every frame: satellites, homing minions, two heads, the
// countdown, summons, escorts and the element change.
#include <cmath>

#include "battle/boss_battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

constexpr double kPi = 3.1415926535;

BossSlot& S(int i) { return BossSlots.Slot[size_t(i)]; }

// Slots 1 and 2 circle the point 48 right of and 64 below slot 0's position. While slot 0 is in
// state 3 or above, both are put back to state 0 on each call, so they build up no preparation of
// their own.
void Satellites() {
  const BossSlot& boss = S(0);
  const auto orbit = [&](int i, int step, double radius) {
    BossSlot& s = S(i);
    if (boss.State >= 3) {
      s.State = 0;
      s.PrepProgress = 0;
    }
    // Wraps the angle into 0-359, so 355 plus 5 becomes 0. A step of 5 closes the circle in 72
    // calls, a step of 10 in 36.
    s.VariantA = int16_t(Mod(s.VariantA + step, 360));
    const double a = s.VariantA * kPi / 180;
    s.X = float(boss.X + 48 + std::cos(a) * radius);
    s.Y = float(boss.Y + 64 + std::sin(a) * radius);
  };
  orbit(1, 5, 32);
  orbit(2, 10, 48);
}

void HomingMinions() {
  const float x0 = S(0).X, y0 = S(0).Y;
  for (int i = 1; i <= 4; ++i) {
    BossSlot& s = S(i);
    if (s.Active != -1) continue;
    // VariantA and VariantB are velocities in sevenths of a pixel per call, pulled toward slot 0.
    // The pull equals the slot number, so slot 4 turns round faster than slot 1.
    s.VariantA = int16_t(s.X > x0 ? s.VariantA - i : s.VariantA + i);
    s.VariantB = int16_t(s.Y > y0 ? s.VariantB - i : s.VariantB + i);
    s.X += s.VariantA / 7.0f;
    s.Y += s.VariantB / 7.0f;
    // Leaving the field stops the minion on that axis, and the pull then builds up again from
    // rest.
    if (s.X < 0) {
      s.X = 0;
      s.VariantA = 0;
    } else if (s.X > 320) {
      s.X = 292;
      s.VariantA = 0;
    }
    if (s.Y < 0) {
      s.Y = 0;
      s.VariantB = 0;
    } else if (s.Y > 240) {
      s.Y = 202;
      s.VariantB = 0;
    }
    s.State = int16_t(Mod(s.State + 1, 9));
  }
}

void TwoHeads() {
  BossSlots.TargetSlot = int16_t(Int(Rnd() * 2));
  for (int i = 0; i <= 1; ++i) {
    BossSlot& s = S(i);
    // A head stands still at 255 or below 1. Otherwise VariantA counts the moves left, with
    // CentreX and CentreY as the displacement: 3 gives three moves and ends at 0.
    if (s.VariantA == 255 || s.VariantA < 1) continue;
    s.X += s.CentreX;
    s.Y += s.CentreY;
    --s.VariantA;
    s.Active = 0;
  }
}

void Countdown() {
  BossSlot& s = S(0);
  // VariantA is the stage and VariantB doubles as counter and music volume. Stage 0 in phase 1
  // fades down, and stage 2 fades up until 80 and then goes to stage 3.
  if (s.Phase != 1 || s.VariantA != 0) {
    if (s.VariantA == 2) {
      ++s.VariantB;
      SetMusicVolume(s.VariantB);
      if (s.VariantB == 80) s.VariantA = 3;
    }
    return;
  }
  // Leaving stage 0 here makes the long preparation start just once.
  if (s.VariantB == 0) {
    s.VariantA = 1;
    s.State = 3;
    s.PrepProgress = 0;
    s.PrepTime = 300;
    s.ChosenAttack = 4;
    s.NameShown = 0;
  } else {
    --s.VariantB;
    SetMusicVolume(s.VariantB);
  }
}

void Summons() {
  BossSlots.TargetSlot = 0;
  for (int16_t i = 1; i <= 4; ++i) {
    BossSlot& s = S(i);
    if (s.Active != 0) {
      // The highest active slot reached wins. A summons returns at once, so at most one minion
      // appears per call and it becomes a target on the next call at the earliest.
      BossSlots.TargetSlot = i;
    } else if (OneIn(400)) {
      s.HP = s.MaxHP;
      s.State = 0;
      s.X = float(Int(Rnd() * 200) + 60);
      s.Y = float(Int(Rnd() * 80) + 40);
      s.Active = -1;
      PlaySound(21);
      return;
    }
  }
}

void Escorts() {
  BossSlots.TargetSlot = int16_t(Int(Rnd() * 3));
  // A draw that lands on an inactive escort goes to slot 0 instead.
  if (S(BossSlots.TargetSlot).Active == 0) BossSlots.TargetSlot = 0;
  const float x0 = S(0).X, y0 = S(0).Y;
  for (int i = 1; i <= 2; ++i) {
    BossSlot& s = S(i);
    if (s.Active != 0) {
      s.Y = y0 - 64;
      s.X = x0 + (i == 1 ? -24 : 72);
    } else if (OneIn(800)) {
      // An escort returns with half its hit points, beside the boss; the next call moves it to its
      // place above.
      s.HP = CInt(s.MaxHP / 2.0);
      s.State = 0;
      s.X = x0 + 104;
      s.Y = y0;
      s.Active = -1;
      PlaySound(21);
      return;
    }
  }
}

void ElementChange() {
  BossSlot& s = S(0);
  EnemyRecord& e = BossEnemyData[0];
  if (s.Phase == 1) {
    if (OneIn(500)) {
      const auto element = int16_t(1 + Int(Rnd() * 4));
      s.VariantB = element;
      ShowTickerMessage("チェンジエレメント changeelement");
      // Rates are percentages: the drawn element, 1-4, does triple damage and the other six do
      // none. Outside phase 1 all seven return to 100.
      for (int j = 0; j <= 6; ++j) e.ElementRates[size_t(j)] = 0;
      e.ElementRates[size_t(element)] = 300;
    }
    return;
  }
  s.VariantB = 255;
  for (int j = 0; j <= 6; ++j) e.ElementRates[size_t(j)] = 100;
  S(1).Phase = 1;
  S(2).Phase = 1;
}

}  // namespace

void RunBossVariantBehaviour() {
  switch (BossSlots.BossVariant) {
    case 0:
      Satellites();
      break;
    case 1:
      HomingMinions();
      break;
    case 2:
      TwoHeads();
      break;
    case 3:
      Countdown();
      break;
    case 4:
      Summons();
      break;
    case 5:
      Escorts();
      break;
    case 6:
      ElementChange();
      break;
    default:
      break;
  }
}
