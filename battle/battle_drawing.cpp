// The battle frame, back to front, and the hit-point and magic-point panel.
#include <algorithm>
#include <array>

#include "battle/battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"

namespace {

// Paints a battle frame in layers: the background from slot 1, the enemy from slot 4, then shots,
// flashes and the current input mode's overlay, with the status panel near the end. Drawing also
// changes state: it recomputes the shield box that the next frame's collisions use, ages the
// circle's sparkles and clears the critical flash. A frame should therefore be drawn once per
// update. The damage numbers and the status panel can also be drawn alone, as the victory sequence
// does.
constexpr uint8_t kSheet = 3;

void DrawShieldOverlay() {
  BattleStateType& b = Battle();
  // Computed before the test for a missing shield, so the box is always current. It is centred on
  // the shield point: X 100 with width 40 spans 80 to 120.
  b.ShieldBox = {
      float(b.ShieldX - b.ShieldBoxWidth / 2.0), float(b.ShieldY - b.ShieldBoxHeight / 2.0),
      float(b.ShieldX + b.ShieldBoxWidth / 2.0), float(b.ShieldY + b.ShieldBoxHeight / 2.0)};
  if (b.ShieldBoxWidth == 0) {
    DrawPicture(kSheet, b.ShieldX - 8, b.ShieldY - 8, 48, 0, 16, 16);
    return;
  }
  const float l = b.ShieldBox.Left, t = b.ShieldBox.Top, r = b.ShieldBox.Right,
              bo = b.ShieldBox.Bottom;
  DrawScreenLine(0, 255, 255, l, t, r, t);
  DrawScreenLine(0, 255, 255, l, t, l, bo - 10);
  DrawScreenLine(0, 255, 255, r, t, r, bo - 10);
  // The sides stop 10 pixels above the bottom, and two slanted lines close the point. Between 80
  // and 120 they end at x 101 and 99, overlapping at the middle so that no gap shows.
  DrawScreenLine(0, 255, 255, l, bo - 10, r + 1 - (r - l) / 2, bo);
  DrawScreenLine(0, 255, 255, r, bo - 10, l + (r - l) / 2 - 1, bo);
}

void DrawChargeOverlay() {
  const BattleStateType& b = Battle();
  // The counter runs from 0 to 7, so each of the four cursor pictures stays for two counts.
  DrawPicture(kSheet, b.AimX, b.AimY, float(48 + 16 * IntDiv(b.BattleAnimCounter, 2)), 0, 16, 16);
  if (b.ChargeValue == b.ChargeMax) {
    DrawPicture(kSheet, b.AimX, b.AimY + 18, 0, 12, 48, 4);
    return;
  }
  DrawPicture(kSheet, b.AimX, b.AimY + 18, 0, 0, 48, 4);
  // The filled part of a 48-pixel bar: 30 of 120 gives 12 pixels. The set-up keeps ChargeMax at 1
  // or more, which this division relies on. While the player is slowed, another row of the sheet
  // is used.
  const float w = float(double(b.ChargeValue) / b.ChargeMax * 48);
  DrawPicture(kSheet, b.AimX, b.AimY + 18, 0, b.StatusTimers[4] != 0 ? 8 : 4, w, 4);
}

void DrawTrail() {
  const BattleStateType& b = Battle();
  // Four segments join the five trail points, starting at the newest. The shade falls from 255
  // through 223 and 191 to 159, so style 0 darkens with age while the coloured styles grow
  // stronger in tint.
  for (int m = 0; m <= 3; ++m) {
    const auto a = uint8_t(255 - 32 * m);
    std::array<uint8_t, 3> c{};
    switch (b.TrailStyle) {
      case 0:
        c = {a, a, a};
        break;
      case 1:
      case 4:
        c = {a, a, 255};
        break;
      case 2:
        c = {a, 255, a};
        break;
      case 3:
        c = {255, a, a};
        break;
      default:
        return;
    }
    DrawScreenLine(c[0], c[1], c[2], b.TrailX[size_t(m)], b.TrailY[size_t(m)],
                   b.TrailX[size_t(m + 1)], b.TrailY[size_t(m + 1)]);
  }
}

void DrawCircleOverlay() {
  DrawPicture(5, 0, 0, 0, 0, 320, 240);
  for (VertexSparkle& v : Battle().VertexSparkles) {
    if (v.Active == 0) continue;
    DrawPicture(kSheet, v.X - 8, v.Y - 8, float(16 * v.Frame), 224, 16, 16);
    // Advanced after drawing, so pictures 0 to 5 are shown once each before the entry is freed.
    if (++v.Frame >= 6) v.Active = 0;
  }
}

void DrawEscapeOverlay() {
  const BattleStateType& b = Battle();
  // An enemy that needs no clicks shows an empty gauge.
  const int16_t g =
      b.CombatValues[13] == 0 ? 0 : CInt(double(b.CombatValues[14]) / b.CombatValues[13] * 80);
  DrawPicture(kSheet, 120, 104, 0, float(288 + 16 * IntDiv(b.BattleAnimCounter, 4)), 80, 16);
  DrawPicture(kSheet, 120, 120, 80, 304, 80, 8);
  // The right end stays at x 200 and the bar grows to the left. The source moves by the same
  // amount, so a width of 24 copies from 136 to 176.
  DrawPicture(kSheet, float(200 - g), 120, float(160 - g), 312, g, 8);
}

// Gives 0 to 127, so adding 128 at the call sites stays within a byte and yields the bright half
// of the range.
uint8_t R128() { return uint8_t(Int(128 * Rnd())); }

void DrawCastingLines() {
  const BattleStateType& b = Battle();
  // The lines appear only while a spell in slots 0 to 11 has a counter below zero. Each frame
  // draws four new ones from the cast point to random places on the screen.
  if (b.SpellSlot == 255 || b.SpellCounter >= 0 || b.SpellSlot >= 12) return;
  for (int i = 0; i < 4; ++i) {
    uint8_t r = 0, g = 0, bl = 0;
    switch (b.SpellSlot) {
      case 0:
      case 1:
        r = R128();
        g = uint8_t(R128() + 128);
        bl = uint8_t(R128() + 128);
        break;
      case 2:
      case 3:
        r = 255;
        g = uint8_t(Int(255 * Rnd()));
        bl = 0;
        break;
      case 4:
      case 5:
        r = uint8_t(R128() + 128);
        g = uint8_t(R128() + 128);
        bl = 255;
        break;
      case 6:
      case 7:
        r = 255;
        g = 255;
        bl = uint8_t(R128() + 128);
        break;
      case 8:
      case 9:
        r = 64;
        g = uint8_t(Int(64 * Rnd()));
        bl = 64;
        break;
      case 10:
        r = uint8_t(R128() + 128);
        g = uint8_t(R128() + 128);
        bl = uint8_t(R128() + 128);
        break;
      default:
        r = g = bl = 255;
        break;
    }
    const auto x = float(Int(320 * Rnd()));
    const auto y = float(Int(240 * Rnd()));
    DrawScreenLine(r, g, bl, b.CastX, b.CastY, x, y);
  }
}

}  // namespace

// The last digit stays at X + 14 whatever the length, which keeps the numbers right-aligned: 42
// uses X + 7 and X + 14, and 1234 begins at X - 7.
void DrawDamageNumbers() {
  for (const DamageNumber& d : Battle().DamageNumbers) {
    if (d.Active == 0) continue;
    const auto digit = [&](int32_t v, int dx) {
      DrawPicture(kSheet, float(d.X + dx), d.Y, float(112 + 8 * v), 7, 8, 9);
    };
    // The strip holds the digits 0-9 only: late hits pass 999, so a fourth cell goes to
    // the left and what four cells cannot show is held at 9999.
    const int32_t v = std::clamp<int32_t>(d.Value, 0, kLargestDamageShown);
    if (v > 999) digit(IntDiv(v, 1000), -7);
    if (v > 99) digit(Mod(IntDiv(v, 100), 10), 0);
    if (v > 9) digit(Mod(IntDiv(v, 10), 10), 7);
    digit(Mod(v, 10), 14);
  }
}

void DrawBattle() {
  BattleStateType& b = Battle();
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  // The state selects the frame's column: state 3 with a width of 100 copies from x 300. It must
  // stay within the five frames SetUpBattle loaded.
  DrawPicture(4, b.EnemyX, b.EnemyY, float(b.EnemyState * b.EnemyWidth), 0, b.EnemyWidth,
              b.EnemyHeight);
  DrawBattleLayers(true);
}

void DrawBattleLayers(bool escapeGauge) {
  BattleStateType& b = Battle();
  for (const Particle& p : b.Particles) {
    if (p.Active != 0) DrawPicture(kSheet, p.X, p.Y, float(112 + 2 * p.Frame), 0, 2, 2);
  }
  // The player's shots step through the sheet's columns from right to left, the enemy's from left
  // to right; the element picks the row for both.
  for (const BattleShot& s : b.PlayerShots) {
    if (s.Active != 0)
      DrawPicture(kSheet, s.X, s.Y, float(224 - 32 * s.Frame), float(16 + 32 * s.Element), 32, 32);
  }
  for (const BattleShot& s : b.EnemyShots) {
    if (s.Active != 0)
      DrawPicture(kSheet, s.X, s.Y, float(32 * s.Frame), float(16 + 32 * s.Element), 32, 32);
  }
  for (const HitFlash& f : b.HitFlashes) {
    if (f.Active != 0) DrawPicture(kSheet, f.X - 32, f.Y - 32, 256, float(64 * f.Frame), 64, 64);
  }
  switch (b.BattleInputMode) {
    case 0:
      DrawShieldOverlay();
      break;
    case 1:
      DrawChargeOverlay();
      break;
    case 2:
      DrawTrail();
      break;
    case 3:
      DrawCircleOverlay();
      break;
    case 4:
      if (escapeGauge) DrawEscapeOverlay();
      break;
    default:
      break;
  }
  if (b.SpellGlowTimer != 0) {
    if (b.SpellGlowKind == 0 || b.SpellGlowKind == 1) {
      // The strip's height on screen follows the timer: y is 140 at 10 and 230 at 1.
      DrawPicture(kSheet, 0, float(240 - 10 * b.SpellGlowTimer), 0, 384, 320, 32);
    } else if (b.SpellGlowKind == 2) {
      // The barrier's band repeats its sweep every ten counts: a remainder of 9 puts it at y 24,
      // and 0 puts it just below the screen.
      DrawPicture(kSheet, 0, float(240 - 24 * Mod(b.SpellGlowTimer, 10)), 0, 320, 320, 48);
    }
  }
  if (b.WallRect.Bottom != 0) {
    const WallRectType& w = b.WallRect;
    for (int32_t c = 0; c <= IntDiv(w.Right - w.Left, 16); ++c) {
      for (int32_t m = 0; m <= IntDiv(w.Bottom - w.Top, 16); ++m) {
        // One of three tiles is drawn at random for each cell in each frame, which makes the wall
        // flicker.
        const auto k = int32_t(Int(3 * Rnd()));
        DrawPicture(kSheet, float(w.Left + 16 * c), float(w.Top + 16 * m), float(16 * k), 368, 16,
                    16);
      }
    }
  }
  DrawDamageNumbers();
  DrawCastingLines();
  if (b.PlayerHitFlash == 1) FillRect(255, 0, 0, 0, 0, 320, 240);
  if (b.CriticalMark == 1) {
    FillRect(255, 255, 255, 0, 0, 320, 240);
    // Cleared as soon as it is drawn, so the white flash lasts one frame.
    b.CriticalMark = 0;
  }
  // Drawn after the full-screen fills, so a flash does not cover the gauges.
  DrawBattleStatus();
  UpdateTickerMessages();
}

void DrawBattleStatus() {
  const BattleStateType& b = Battle();
  const auto [b2, b3] = StepBlinkShades();
  std::vector<GaugeOp> ops;
  ops.push_back({GaugeOp::kBox, 8, 8, 20, 11, 0, 0, 0, 0, 0});
  AppendLifeGauge(ops, b.BattleHP, b.BattleMaxHP, b.StatusTimers[2] == 1, b3);
  // A maximum of 0, as the set-up gives at story stage 0, leaves the magic gauge out.
  if (b.BattleMaxMP >= 1) {
    AppendMagicGauge(ops, b.BattleMP, b.BattleMaxMP, b.StatusTimers[3] == 1,
                     GameState.MagicSealed == 1, b2, b3);
  }
  DrawGaugeOps(ops);
}
