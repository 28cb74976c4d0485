// The player's five input modes: aim and shield, sword charge, sword swing, magic circle
// and escape.
#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

// Frees the slots so that no sparkle outlives the circle it belongs to.
void ClearVertexSparkles() {
  for (VertexSparkle& v : Battle().VertexSparkles) v.Active = 0;
}

// Puts aim and shield on the cursor. UpdateAimMode moves them by their distance from it, so the
// return starts without a drift.
void BackToAim() {
  BattleStateType& b = Battle();
  b.BattleInputMode = 0;
  b.AimX = b.ShieldX = CursorX;
  b.AimY = b.ShieldY = CursorY;
}

// Ends the drawing mode whether or not the figure was a spell; an unknown figure sets no spell and
// is not counted as a use.
void FinishCircle() {
  BattleStateType& b = Battle();
  const uint8_t s = RecognizeBattleCircle();
  if (s != kNoSpell) {
    GameState.MagicUseCount = Mod(GameState.MagicUseCount + 1, 200000000);
    b.SpellCounter = (s == 10 || s == 11) ? -5 : -60;
    b.SpellSlot = s;
    if (s < SpellTable.size()) ShowTickerMessage(SpellTable[s].Name);
    // Needs the cell size that RecognizeBattleCircle has just stored. Spells 0 and 1 are the
    // healing ones, cast from above vertex 0.
    GetCastCentre(b.CastX, b.CastY, s < 2 ? 1 : 0);
  }
  StopSound(7);
  ClearVertexSparkles();
  BackToAim();
}

// Two hits and sparks, at a full charge (and at any charge under title 2).
void SwingExtras() {
  BattleStateType& b = Battle();
  if (b.CombatValues[0] == 3 || b.CombatValues[1] == 3 || b.CombatValues[2] == 3) b.SwingHits = -1;
  if (b.CombatValues[9] == 1) {
    for (int i = 0; i < 3; ++i) {
      // Drawn in separate statements because C++ leaves the order in which arguments are evaluated
      // open.
      const float r1 = Rnd();
      const float r2 = Rnd();
      // A sixteenth of the way from the aim to the enemy's centre. The speed ignores the random
      // starting offset, so the three sparks fly in parallel.
      const double vx = (b.EnemyX + b.EnemyWidth / 2.0 - b.AimX) / 16;
      const double vy = (b.EnemyY + b.EnemyHeight / 2.0 - b.AimY) / 16;
      SpawnPlayerShot(float(b.AimX - 32 + 64 * r1), float(b.AimY - 32 + 64 * r2), float(vx),
                      float(vy), 0, 2, 5, 10, 0, 0, 0);
    }
  }
}

}  // namespace

void UpdateAimMode() {
  BattleStateType& b = Battle();
  // While this status lasts the shield just trembles by up to 2 pixels each way; it does not
  // follow the cursor, and clicks are not looked at.
  if (b.StatusTimers[1] != 0) {
    b.ShieldX = float(b.ShieldX - 2 + 4 * Rnd());
    b.ShieldY = float(b.ShieldY - 2 + 4 * Rnd());
    return;
  }
  // The share of the remaining distance covered per frame. A ShieldSpeed of 30 covers 0.3 of it,
  // or 0.2 while status timer 4 runs.
  const double f = b.StatusTimers[4] != 0 ? b.ShieldSpeed / 150.0 : b.ShieldSpeed / 100.0;
  b.ShieldX = float(b.ShieldX + (CursorX - b.AimX) * f);
  b.ShieldY = float(b.ShieldY + (CursorY - b.AimY) * f);
  b.AimX = b.ShieldX;
  b.AimY = b.ShieldY;
  if (LeftClicked == 1) {
    // A click with the shield in the outer 8 pixels of the screen starts the escape; anywhere else
    // it starts a charge, provided a weapon is worn.
    if (b.ShieldX < 8 || b.ShieldX > 312 || b.ShieldY < 8 || b.ShieldY > 232) {
      b.BattleInputMode = 4;
    } else if (GameState.EquippedWeapon != kNothingWorn) {
      b.BattleInputMode = 1;
    }
  }
  // Tested after the left button, so if both are clicked in one frame the circle wins.
  if (RightClicked == 1 && b.BattleMP > 0 && b.StatusTimers[3] == 0) {
    FillRectOnSlot(5, 0, 128, 0, 0, 0, 320, 240);
    CircleVertexCount = 0;
    CirclePrevCursorX = CursorX;
    CirclePrevCursorY = CursorY;
    CircleDrawing = -1;
    CircleVertices[0].X = CursorX;
    CircleVertices[0].Y = CursorY;
    // One pixel off the cursor, so that resting at the starting point counts as a corner too; the
    // recogniser drops such repeats.
    CircleLastVertexX = CursorX + 1;
    CircleLastVertexY = CursorY + 1;
    CircleVertexCount = 1;
    PlaySound(7);
    b.BattleInputMode = 3;
  }
}

void UpdateSwordCharge() {
  BattleStateType& b = Battle();
  // Cycles through 0 to 7.
  b.BattleAnimCounter = int16_t((b.BattleAnimCounter + 1) & 7);
  if (Hooks().ChargeStepped != nullptr) Hooks().ChargeStepped();
  // Speeds of 19 and above fall by one each frame until they reach 18, so a fast charge slows down
  // as it is held.
  if (b.ChargeSpeed >= 19) --b.ChargeSpeed;
  if (LeftClicked == 2) {
    const int32_t add = b.StatusTimers[4] != 0 ? CInt(b.ChargeSpeed * 0.5) : b.ChargeSpeed;
    b.ChargeValue = int16_t(std::min<int32_t>(b.ChargeValue + add, b.ChargeMax));
  } else {
    b.BattleInputMode = 0;
    b.ChargeValue = 0;
  }
  const float dx = b.AimX - CursorX, dy = b.AimY - CursorY;
  // Within 8 pixels on both axes the cursor is put back on the aim. The distance therefore never
  // adds up over frames: a swing takes a jump of more than 8 pixels in a single one.
  if (dx >= -8 && dx <= 8 && dy >= -8 && dy <= 8) {
    CursorX = b.AimX;
    CursorY = b.AimY;
    return;
  }
  GameState.SwordUseCount = Mod(GameState.SwordUseCount + 1, 200000000);
  b.BattleInputMode = 2;
  b.CriticalHit = 0;
  b.SwingHits = 0;
  // The charge in percent: 60 of 200 is 30 and takes the middle sound. The last branch needs a
  // full charge, as the value is capped at ChargeMax.
  const double p = double(b.ChargeValue) / b.ChargeMax * 100;
  const WeaponRecord& w = WornWeapon();
  if (p < 30) {
    PlaySound(10);
  } else if (p < 100) {
    PlaySound(11);
  } else {
    PlaySound(12);
    // The chance of a critical hit in percent: skill level 50 gives 13, and title 9 in state 2
    // triples it to 39.
    double c = GameState.SkillLevel[0] / 10.0 + 8;
    if (GameState.TitleState[9] == 2) c *= 3;
    if (c > 100 * Rnd()) {
      b.CriticalHit = 1;
      b.CriticalMark = 1;
    }
    SwingExtras();
  }
  // One frame per 10 of reach, so a reach of 45 swings for at most four.
  b.SwingFrames = uint8_t(w.Reach / 10);
  // A reach below 10 still swings for one frame.
  if (b.SwingFrames == 0) b.SwingFrames = 1;
  // All five points start at the aim, so the length test in UpdateSwordSwing begins from 0 and not
  // from the previous swing's trail.
  b.TrailX.fill(b.AimX);
  b.TrailY.fill(b.AimY);
  b.TrailStyle = w.TrailStyle;
  // Comes on top of the call above: at full charge this title runs the extras twice.
  if (GameState.TitleState[2] == 2) SwingExtras();
}

void UpdateSwordSwing() {
  BattleStateType& b = Battle();
  // UpdateSwordCharge sets at least 1, so the count does not pass below zero here.
  --b.SwingFrames;
  const double dx = b.TrailX[4] - b.TrailX[0], dy = b.TrailY[4] - b.TrailY[0];
  // Point 0 is the newest and point 4 the oldest. A fast stroke whose ends lie further apart than
  // the reach ends the swing before its frames run out.
  if (std::sqrt(dx * dx + dy * dy) > WornWeapon().Reach) b.SwingFrames = 0;
  if (b.SwingFrames == 0) {
    b.BattleInputMode = 0;
    b.ShieldX = b.AimX = b.TrailX[0];
    b.ShieldY = b.AimY = b.TrailY[0];
    b.ChargeValue = 0;
    b.SwordBonus = 0;
    if (Hooks().SwingEnded != nullptr) Hooks().SwingEnded();
  }
  // Runs from the oldest point down so that each is copied before it is overwritten.
  for (int i = 4; i >= 1; --i) {
    b.TrailX[size_t(i)] = b.TrailX[size_t(i - 1)];
    b.TrailY[size_t(i)] = b.TrailY[size_t(i - 1)];
  }
  b.TrailX[0] = CursorX;
  b.TrailY[0] = CursorY;
}

void UpdateMagicDrawing() {
  BattleStateType& b = Battle();
  // Drops the figure without trying to recognise it.
  if (b.StatusTimers[3] == 1) {
    BackToAim();
  } else if (RightClicked == 2) {
    float x1 = CursorX + 4, y1 = CursorY + 4;
    float x2 = CirclePrevCursorX + 4, y2 = CirclePrevCursorY + 4;
    const auto g = uint8_t(Int(128 * Rnd()) + 128);
    const auto bl = uint8_t(Int(128 * Rnd()) + 128);
    DrawThickLineOnSlot(5, 128, g, bl, x1, y1, x2, y2);
    if (CursorX == CirclePrevCursorX && CursorY == CirclePrevCursorY &&
        (CursorX != CircleLastVertexX || CursorY != CircleLastVertexY)) {
      if (b.BattleMP == 0) FinishCircle();
      const size_t i = size_t(std::clamp<int16_t>(CircleVertexCount, 0, kCircleVertexRing - 1));
      CircleVertices[i].X = CursorX;
      CircleVertices[i].Y = CursorY;
      CircleLastVertexX = CursorX;
      CircleLastVertexY = CursorY;
      AddBattleVertexSparkle(CursorX, CursorY);
      CircleVertexCount = int16_t(CircleVertexCount + 1);
      // Wraps after entry 19, the last one that is written.
      if (CircleVertexCount > kCircleVertexRing - 1) CircleVertexCount = 0;
      --b.BattleMP;
    }
    CirclePrevCursorX = CursorX;
    CirclePrevCursorY = CursorY;
  } else if (RightClicked == 0 && CircleDrawing == -1) {
    FinishCircle();
  }
  // Title 4 in state 2 undoes the cost of the corners every frame.
  if (GameState.TitleState[4] == 2) b.BattleMP = b.BattleMaxMP;
}

int16_t UpdateEscape() {
  BattleStateType& b = Battle();
  // An enemy with no escape clicks cannot be escaped, so the mode falls straight back to aiming.
  if (b.BattleEnemyData.EscapeClicks == 0) {
    b.BattleInputMode = 0;
    return 0;
  }
  return CountEscapeClicks();
}

int16_t CountEscapeClicks() {
  BattleStateType& b = Battle();
  b.BattleAnimCounter = int16_t((b.BattleAnimCounter + 1) & 7);
  if (LeftClicked == 1) {
    // Accessory effect 9 makes each click count double: a target of 10 takes five clicks.
    b.CombatValues[14] = int16_t(b.CombatValues[14] + (WornAccessoryEffect() == 9 ? 2 : 1));
    if (b.CombatValues[14] >= b.CombatValues[13]) return 1;
  }
  // A right click gives up the attempt and forgets the clicks made so far.
  if (RightClicked == 1) {
    b.BattleInputMode = 0;
    b.CombatValues[14] = 0;
    b.BattleAnimCounter = 0;
  }
  return 0;
}
