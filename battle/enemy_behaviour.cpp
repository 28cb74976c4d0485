// The enemy's five states: idle, moving right or left, preparing and attacking.
#include <algorithm>
#include <string>

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

// The kind must be a valid table index, so callers deal with kSpecialAttack before coming here.
const EnemyAttackRecord& AttackRecord(int16_t kind) { return EnemyAttackTable[size_t(kind)]; }

std::string AttackFile() { return DataTablePath(kEnemyAttackTableFile); }

void Choose() {
  BattleStateType& b = Battle();
  const EnemyRecord& e = b.BattleEnemyData;
  b.EnemyCharge = 0;
  const auto n = int32_t(Int(101 * Rnd()));
  int16_t c = 5;
  for (int16_t i = 0; i <= 4; ++i) {
    // The roll is 0-100 and the first sum that reaches it wins: with sums of 30 and 60, a roll of
    // 45 picks choice 1. Choice 5 takes whatever is left over.
    if (n <= ChanceSum(i)) {
      c = i;
      break;
    }
  }
  ChanceSum(5);
  b.EnemyChoice = c;
  const int16_t k = ChoiceKind(c);
  // While the hook holds attacks back, every choice turns into a move.
  const bool held = Hooks().AttacksHeld != nullptr && Hooks().AttacksHeld();
  if (k == kSpecialAttack && !held) {
    b.EnemyPrepTime = 30;
    b.EnemyState = 3;
  } else if (k == kMoveAttack || held) {
    const float direction = Rnd();
    // The distance is MoveMinX plus a random part of the range: for 20 to 60, a roll of 0.5 gives
    // 20 + 20 = 40.
    const double d = Int((e.MoveMaxX - e.MoveMinX) * double(Rnd()));
    if (Int(2 * direction) == 0) {
      b.EnemyTargetX = float(b.EnemyX + e.MoveMinX + d);
      b.EnemyState = 1;
    } else {
      b.EnemyTargetX = float(b.EnemyX - e.MoveMinX - d);
      b.EnemyState = 2;
    }
    // Keeps the target between 16 and 304 less the frame width, so the whole frame stays on the
    // field.
    if (b.EnemyTargetX < 16) {
      b.EnemyTargetX = 16;
    } else if (b.EnemyTargetX > 304 - e.FrameWidth) {
      b.EnemyTargetX = float(304 - e.FrameWidth);
    }
    b.EnemyStepX = (b.EnemyTargetX - b.EnemyX) / 8;
    b.EnemyAttackFrame = 0;
    // The wait is stored now because the choice is cleared on the next line, leaving no row to
    // look it up by. It starts running once the move is over.
    b.EnemyWait = e.AttackWaits(size_t(c), size_t(b.EnemyPhase));
    b.EnemyChoice = 255;
  } else {
    b.EnemyPrepTime = AttackRecord(k).PrepTime;
    b.EnemyState = 3;
  }
}

void Prepare() {
  BattleStateType& b = Battle();
  const EnemyRecord& e = b.BattleEnemyData;
  const int16_t k = ChoiceKind(b.EnemyChoice);
  b.EnemyCharge = int16_t(std::clamp<int32_t>(b.EnemyCharge + e.ChargeSpeed, INT16_MIN, INT16_MAX));
  // The name appears when 70 or less of the charge is missing, and the flag keeps it to one
  // showing. With a time of 200 and a speed of 10, that is the 13th call, and the attack starts on
  // the 20th.
  if (k != kSpecialAttack && b.EnemyPrepTime - b.EnemyCharge <= 70 && b.EnemyNameShown == 0) {
    ShowTickerMessage(AttackRecord(k).Name);
    PlaySound(24);
    b.EnemyNameShown = -1;
  }
  if (b.EnemyCharge >= b.EnemyPrepTime) {
    b.EnemyNameShown = 0;
    b.EnemyState = 4;
    b.EnemyAttackFrame = 0;
    b.EnemyOriginX = float(b.EnemyX + e.FrameWidth / 2.0);
    b.EnemyOriginY = float(b.EnemyY + e.FrameHeight / 2.0);
  }
}

void FireStep(const EnemyAttackRecord& a, int16_t kind, int step) {
  BattleStateType& b = Battle();
  const AttackStep& s = a.Steps[size_t(step)];
  const auto where = [&] {
    return AttackFile() + ": attack kind " + std::to_string(kind) + ", step " +
           std::to_string(step) + ": ";
  };
  // Element and status are checked before any sound or shot, so a bad table entry stops with its
  // file, kind and step named and nothing half done.
  if (s.Element < 0 || s.Element > 6) {
    throw DataError(where() + "element code " + std::to_string(s.Element) + " is none of 0-6");
  }
  if (s.Status != 255 && (s.Status < 0 || s.Status > 4)) {
    throw DataError(where() + "status " + std::to_string(s.Status) + " is none of 0-4, 255");
  }
  // Sound numbers in the table start at 1, with 0 for silence: entry 1 plays sound 0.
  if (s.Sound != 0) PlaySound(uint8_t(std::clamp<int16_t>(int16_t(s.Sound - 1), 0, 255)));
  // Worked out in 32 bits: an attack above 327 would leave the 16-bit range.
  const int32_t strength =
      (100 - 50 * int32_t(b.EnemyWeakened)) * int32_t(b.BattleEnemyData.Attack);
  // For a weakened enemy with attack 80 and a step power of 150: 50 * 80 = 4000, then 40 * 1.5 =
  // 60.
  const int32_t damage = CLng(strength / 100.0 * s.Power / 100.0);
  float x, y;
  if (a.ScreenAnchored == -1) {
    x = 160 + s.OffsetX;
    y = 120 + s.OffsetY;
  } else {
    x = float(b.EnemyX + b.EnemyWidth / 2.0 + s.OffsetX);
    y = float(b.EnemyY + b.EnemyHeight / 2.0 + s.OffsetY);
  }
  SpawnEnemyShot(x, y, s.VelocityX, s.VelocityY, s.OrbitStep, s.FramePeriod, s.Element, damage,
                 s.Impact, s.Status, a.Reflectable);
}

void Attack() {
  BattleStateType& b = Battle();
  const EnemyRecord& e = b.BattleEnemyData;
  const int16_t k = ChoiceKind(b.EnemyChoice);
  // Prepare leaves the counter at 0, so the first attack call is frame 1 and a step with FireFrame
  // 0 doesn't fire.
  ++b.EnemyAttackFrame;
  if (k == kSpecialAttack) {
    if (b.EnemyAttackFrame != 1) return;
    PlaySound(26);
    const float vx = 5 * Rnd() - 2.5f;
    const float vy = 5 * Rnd() - 2.5f;
    const auto period = int16_t(Int(2 * Rnd()) + 1);
    const int32_t damage = CLng((Int(20 * Rnd()) + 90) / 100.0 * e.Attack);
    // A single shot at 90 to 109 percent of the attack value. It carries no status, and its
    // Reflectable of 0 takes it past the player's barrier.
    SpawnEnemyShot(float(b.EnemyX + e.FrameWidth / 2.0), float(b.EnemyY + e.FrameHeight / 2.0), vx,
                   vy, 0, period, 0, damage, e.Attack, 255, 0);
    b.EnemyWait = int16_t(Int(10 * Rnd()) + 20);
    b.EnemyState = 0;
    return;
  }
  const EnemyAttackRecord& a = AttackRecord(k);
  bool more = false;
  for (const AttackStep& s : a.Steps) {
    if (s.FireFrame > b.EnemyAttackFrame) {
      more = true;
      break;
    }
  }
  // With no later step left, the enemy goes idle in this same call. The loop below still runs, so
  // steps due on this last frame are fired.
  if (!more) {
    b.EnemyWait = e.AttackWaits(size_t(b.EnemyChoice), size_t(b.EnemyPhase));
    b.EnemyState = 0;
  }
  for (int i = 0; i < 15; ++i) {
    if (a.Steps[size_t(i)].FireFrame == b.EnemyAttackFrame) FireStep(a, k, i);
  }
}

}  // namespace

void UpdateEnemy() {
  BattleStateType& b = Battle();
  // Stun forces state 0, which breaks off a move, preparation or attack, and the idle wait stands
  // still until it ends.
  if (b.EnemyStun >= 1) {
    b.EnemyState = 0;
    --b.EnemyStun;
    return;
  }
  // This poison takes 2 points in about one call of four and stops at 1, so it doesn't finish the
  // enemy.
  if (b.EnemyPoisoned == 1 && OneIn(4)) {
    b.EnemyHP = int16_t(std::max<int32_t>(b.EnemyHP - 2, INT16_MIN));
    if (b.EnemyHP <= 0) b.EnemyHP = 1;
  }
  // Both effects wear off at random, after 50 calls on average.
  if (b.EnemyWeakened == 1 && OneIn(50)) b.EnemyWeakened = 0;
  if (b.EnemyArmourBroken == 1 && OneIn(50)) b.EnemyArmourBroken = 0;
  switch (b.EnemyState) {
    case 0:
      b.EnemyWait = int16_t(std::max<int32_t>(b.EnemyWait - 1, INT16_MIN));
      if (b.EnemyWait > 0) return;
      Choose();
      break;
    case 1:
    case 2:
      b.EnemyX += b.EnemyStepX;
      if (b.EnemyAttackFrame < 4) b.EnemyX += b.EnemyStepX;
      ++b.EnemyAttackFrame;
      if (b.EnemyAttackFrame == 5) b.EnemyState = 0;
      break;
    case 3:
      Prepare();
      break;
    case 4:
      Attack();
      break;
    default:
      break;
  }
}
