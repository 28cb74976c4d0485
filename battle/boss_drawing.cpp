// The boss battle frame: background, the variant's enemy layer, then the ordinary battle's
// layers above the enemy; and the element aura of the element-changing boss.
#include <array>
#include <string>

#include "battle/boss_battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/drawing.h"

namespace {

const BossSlot& S(int i) { return BossSlots.Slot[size_t(i)]; }

void DrawSlot(int i) {
  const BossSlot& s = S(i);
  // The state picks the source column, so a slot 64 wide in state 3 is cut from X 192. The picture
  // number must match the 6 + slot of SetUpSlot.
  DrawPicture(uint8_t(6 + i), s.X, s.Y, float(s.Width * s.State), 0, s.Width, s.Height);
}

void DrawActiveSlots(int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (S(i).Active == -1) DrawSlot(i);
  }
}

// k places the piece in eighteenths of the way from the neck's anchor to the head; the rest is its
// source rectangle.
struct NeckPiece {
  int k;
  float sx, sy, w, h;
};

constexpr std::array<NeckPiece, 8> kNeck{{{1, 0, 0, 64, 48},
                                          {3, 0, 0, 64, 64},
                                          {6, 64, 0, 64, 64},
                                          {9, 64, 0, 64, 64},
                                          {12, 64, 0, 64, 64},
                                          {15, 64, 0, 64, 64},
                                          {17, 128, 0, 64, 64},
                                          {18, 128, 0, 64, 64}}};

void DrawNecks() {
  for (int i = 0; i <= 1; ++i) {
    const BossSlot& s = S(i);
    // VariantA 0 means the head has no neck to draw.
    if (s.VariantA == 0) continue;
    // The same anchors, with Y 144, that IsBossDefeated uses for a falling head; the two must stay
    // in step.
    const float a = i == 0 ? 96.0f : 160.0f;
    // For the left head at X 132, Y 36, dx is 2 and dy is -6, so the piece with k 9 is drawn at
    // 114, 90.
    const float dx = (s.X - a) / 18, dy = (s.Y - 144) / 18;
    for (const NeckPiece& p : kNeck) {
      DrawPicture(8, a + float(p.k) * dx, 144 + float(p.k) * dy, p.sx, p.sy, p.w, p.h);
    }
  }
  // Drawn after both necks, so the heads cover the neck ends.
  DrawActiveSlots(0, kBossSlotCount - 1);
}

void DrawClosingCircles() {
  // Both circles close on slot 0's position, whichever slot is preparing.
  const float x0 = S(0).X, y0 = S(0).Y;
  for (int i = 0; i <= 1; ++i) {
    const BossSlot& s = S(i);
    if (s.State != 3) continue;
    // A preparation time of 0 counts as finished, which avoids dividing by zero. The circle
    // shrinks with progress: size 150 at offset -27 when f is 0, size 0 at offset 48 when f is 1.
    const double f = s.PrepTime == 0 ? 1.0 : double(s.PrepProgress) / s.PrepTime;
    DrawCircleOutline(255, 255, 255, CInt(x0 + 48 - (75 - 75 * f)), CInt(y0 + 48 - (75 - 75 * f)),
                      CInt(150 - 150 * f));
  }
}

}  // namespace

void BossDrawBattle() {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  BossSlot& boss = BossSlots.Slot[0];
  switch (BossSlots.BossVariant) {
    case 2:
      DrawNecks();
      break;
    case 3:
      DrawPicture(8, 0, 40, 0, 0, 320, 200);
      DrawActiveSlots(0, kBossSlotCount - 1);
      break;
    case 5:
      // Slot 0's body comes from the shared sheet in columns 144 wide, not its own width, so
      // DrawActiveSlots starts at slot 1.
      DrawPicture(6, boss.X - 32, boss.Y - 64, float(144 * boss.State), 0, 144, 120);
      DrawActiveSlots(1, 2);
      break;
    case 6:
      // Runs before the boss is drawn, so the particles lie behind it.
      UpdateElementAura();
      // VariantA counts 0 to 17 and each column lasts six frames: 13 gives column 2, source X 352.
      DrawPicture(6, boss.X, boss.Y, float(176 * IntDiv(boss.VariantA, 6)), 0, 176, 198);
      boss.VariantA = int16_t(Mod(boss.VariantA + 1, 18));
      DrawTextWhite(8, 64, std::to_string(boss.Phase));
      break;
    default:
      DrawActiveSlots(0, kBossSlotCount - 1);
      break;
  }
  if (BossSlots.BossVariant == 3) DrawClosingCircles();
  DrawBattleLayers(BossSlots.BossVariant == 4);
}

void BossDrawBattleStatus() { DrawBattleStatus(); }

void UpdateElementAura() {
  for (AuraParticle& p : ElementAura) {
    if (p.Active != -1) continue;
    // Drawn before it fades and moves, so a new particle first shows in its full colour at the
    // start point on the next call.
    FillRect(p.R, p.G, p.B, p.X, p.Y, 4, 4);
    p.R = uint8_t(CInt(p.R * 0.9));
    p.G = uint8_t(CInt(p.G * 0.9));
    p.B = uint8_t(CInt(p.B * 0.9));
    p.X = CInt(p.X + p.VX);
    p.Y = CInt(p.Y + p.VY);
    ++p.Age;
    // Freed after nine drawn frames.
    if (p.Age >= 9) p.Active = 0;
  }
  for (AuraParticle& p : ElementAura) {
    if (p.Active != 0) continue;
    // The colour follows slot 0's VariantB. With a value not listed, the particle keeps the faded
    // colour its entry last had.
    switch (BossSlots.Slot[0].VariantB) {
      case 1:
        p.R = 255, p.G = 200, p.B = 0;
        break;
      case 2:
        p.R = 100, p.G = 100, p.B = 255;
        break;
      case 3:
        p.R = 0, p.G = 255, p.B = 255;
        break;
      case 4:
        p.R = 255, p.G = 0, p.B = 255;
        break;
      case 255:
        p.R = p.G = p.B = 255;
        break;
      default:
        break;
    }
    p.X = 160;
    p.Y = 120;
    p.VX = (Rnd() * 8 - 4) * 4;
    p.VY = (Rnd() * 8 - 4) * 4;
    p.Age = 0;
    p.Active = -1;
    // Leaves the loop over the particles, so at most one is started per frame and the aura builds
    // up gradually.
    break;
  }
}
