/*
 * Plays out the one spell held in SpellSlot, a step per call. Each call adds one to SpellCounter
 * and picks the effect by slot and count: heals, the barrier and the wall come at count 1, shots
 * at count 1 or over a run of counts from 0. A counter that starts below zero is the casting
 * delay, since no effect matches a negative count. SpellEnded then decides when the slot returns
 * to kNoSlot, after which calls do nothing until another spell is set.
 */
#include "battle/spells.h"

#include <algorithm>

#include "battle/battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/game_state.h"
#include "shell/sound.h"

namespace {

constexpr int16_t kNoSlot = 255;

// The share is of the maximum, not of the current points, and the sum is capped: with 30 of 41
// points, 0.15 gives 36.15 and so 36, while 0.30 gives 42.3 and stops at 41.
void Heal(BattleStateType& b, double share, int16_t glow) {
  PlaySound(8);
  b.BattleHP = int16_t(std::min<int32_t>(CLng(b.BattleHP + share * b.BattleMaxHP), b.BattleMaxHP));
  b.SpellGlowKind = glow;
  b.SpellGlowTimer = 24;
}

// A player shot of a spell: no orbit, not homing unless asked, last value -1.
void Shot(float x, float y, float vx, float vy, int16_t period, int16_t element, double power,
          int16_t extra = 0, int16_t homing = 0) {
  SpawnPlayerShot(x, y, vx, vy, 0, period, element, CInt(power), extra, homing, -1);
}

// The counter value at which each spell gives the slot back.
bool SpellEnded(int16_t spell, int32_t n) {
  // A value here must lie past the last count on which the spell acts, or its final shots are
  // lost: spell 3 fires at 0 to 8 and ends at 9. The default spells act at 1 and end at 2.
  switch (spell) {
    case 3:
      return n >= 9;
    case 5:
      return n >= 11;
    case 6:
      return n >= 9;
    case 7:
      return n >= 16;
    case 8:
      return n >= 11;
    case 9:
      return n >= 17;
    default:
      return n > 1;
  }
}

}  // namespace

void UpdateSpellEffect() {
  BattleStateType& b = Battle();
  if (b.SpellSlot == kNoSlot) return;
  b.SpellCounter = int16_t(b.SpellCounter + 1);
  const int32_t n = b.SpellCounter;
  const double m = GameState.SkillLevel[2];
  // The enemy's centre, read afresh every frame: it moves while a stream runs.
  const float ex = b.EnemyX + float(b.EnemyWidth) / 2;
  const float ey = b.EnemyY + float(b.EnemyHeight) / 2;

  switch (b.SpellSlot) {
    case 0:
      if (n == 1) Heal(b, 15.0 / 100, 0);
      break;
    case 1:
      if (n == 1) Heal(b, 30.0 / 100, 1);
      break;
    case 2:
      if (n == 1) {
        PlaySound(17);
        // The velocity is a sixteenth of the way to the enemy's centre: from x 140 to a centre at
        // 160 it is 1.25.
        Shot(b.CastX, b.CastY, (ex - b.CastX) / 16, (ey - b.CastY) / 16, 2, 1, m / 3 + 30);
      }
      break;
    case 3:
      if (n >= 0 && n <= 8) {
        PlaySound(17);
        Shot(b.CastX, b.CastY, 0, 0, 3, 1, m / 10 + 10, 0, 1);
      }
      break;
    case 4:
      if (n == 1) {
        PlaySound(18);
        Shot(b.CastX, b.CastY, (ex - b.CastX) / 8, (ey - b.CastY) / 8, 1, 2, m / 3 + 25);
      }
      break;
    case 5: {
      // The point is drawn on every call, the delay included.
      const float px = float(Int(320 * Rnd()));
      const float py = float(Int(240 * Rnd()));
      if (n >= 0 && n <= 10) {
        PlaySound(18);
        Shot(px, py, (ex - px) / 8, (ey - py) / 8, 1, 2, m / 6 + 9);
      }
      break;
    }
    case 6:
      if (n >= 0 && n <= 7) {
        PlaySound(19);
        // Drawn in separate statements because C++ leaves the order of argument evaluation open,
        // which would make the random sequence vary.
        const float vx = 2 + 2 * Rnd();
        const float vy = 3 * Rnd() - 1.5f;
        Shot(b.CastX - 32 + 16 * float(n), b.CastY, vx, vy, 1, 3, m / 3 + 2, 15);
      }
      break;
    case 7:
      if (n >= 0 && n <= 15) {
        PlaySound(19);
        PlaySound(9);
        if (n <= 8) {
          const float vx = 8 + 7 * Rnd();
          const float vy = 5 * Rnd() - 2.5f;
          Shot(b.CastX - 32 + 16 * float(n), b.CastY, vx, vy, 1, 3, m / 3 + 8, 30);
        } else {
          const float vx = -8 - 7 * Rnd();
          const float vy = 5 * Rnd() - 2.5f;
          // The second row starts at CastX + 128 for n = 9 and steps back to CastX + 32 for n =
          // 15, flying left.
          Shot(b.CastX + 272 - 16 * float(n), b.CastY + 32, vx, vy, 1, 3, m / 3 + 8, 30);
        }
      }
      break;
    case 8:
      if (n >= 0 && n <= 9) {
        PlaySound(20);
        const float x = b.CastX + 50 * Rnd() - 25;
        const float y = b.CastY + 50 * Rnd() - 25;
        // A draw of 0.3 gives Int(0.75) + 1 = 1, one of 0.9 gives Int(2.25) + 1 = 3.
        const int16_t period = int16_t(Int(2.5 * Rnd()) + 1);
        Shot(x, y, 0, 0, period, 4, m / 10 + 4);
      }
      break;
    case 9:
      if (n >= 0 && n <= 15) {
        PlaySound(20);
        PlaySound(25);
        const float x = b.CastX + 180 * Rnd() - 60;
        const float y = b.CastY + 120 * Rnd() - 60;
        const int16_t period = int16_t(Int(3.5 * Rnd()) + 1);
        Shot(x, y, 0, 0, period, 4, m / 3 + 10);
      }
      break;
    case 10:
      if (n == 1) {
        PlaySound(22);
        b.SpellGlowKind = 2;
        b.SpellGlowTimer = 80;
        b.BarrierTimer = 80;
      }
      break;
    case 11:
      if (n == 1) {
        PlaySound(23);
        b.WallRect =
            WallRectType{CLng(b.CastX), CLng(b.CastY), CLng(b.CastX + 64), CLng(b.CastY + 64)};
      }
      break;
    default:
      break;
  }
  if (SpellEnded(b.SpellSlot, n)) b.SpellSlot = kNoSlot;
}
