/*
 * Plays a spell cast on the map, from the drawn circle to the last burst. CastSpellOnMap gets the
 * spell number and runs a loop in which ActOnMap starts effects by frame number, MoveFieldShots
 * ages them and DrawFieldMagic paints them. These steps share the global shot pool, effect kind
 * and timer, and wall rectangle. LoadBattleSheet has to fill picture slot 3 before the effects are
 * drawn. Once past frame 80 the loop ends as soon as the timer is 0 and no shot is active;
 * QuitToTitle ends it earlier.
 */
#include "battle/field_magic.h"

#include <algorithm>
#include <string>

#include "battle/magic_circle.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/random.h"
#include "platform/gfx/surface.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/wipes.h"
#include "world/map_enemies.h"
#include "world/map_files.h"

std::array<FieldShot, kFieldShotPool> FieldShots{};
int16_t FieldEffectKind = 255;
int16_t FieldEffectTimer = 0;
WallRectType FieldWallRect;

namespace {

constexpr uint8_t kNoArmour = 99;
constexpr int16_t kChestKind = 13;

bool AnyFieldShotActive() {
  return std::any_of(FieldShots.begin(), FieldShots.end(),
                     [](const FieldShot& s) { return s.Active != 0; });
}

// Adds a share of the armour's maximum and stops at that maximum: with 150 of 200 left, 0.15 gives
// 180 and 0.30 gives 200.
void RepairArmour(double share) {
  const uint8_t kind = GameState.EquippedArmour;
  if (kind == kNoArmour) return;
  if (kind >= ArmourTable.size())
    throw DataError("the worn armour kind " + std::to_string(kind) + " has no armour record");
  const int32_t most = ArmourTable[kind].MaxDurability;
  int16_t& durability = GameState.ArmourDurability[kind];
  durability = int16_t(std::min(CLng(share * most + durability), most));
}

bool InTown() { return GameState.CurrentMapName == "town.map"; }

bool EscapeBarred(const std::string& map) {
  // The town counts as a map that cannot be left: there is nowhere to escape to.
  return map == "501.map" || map == "500.map" || map == "502.map" || map == "town.map";
}

// The enemies and chests in memory in the town are the last dungeon's: the spells that
// sense or freeze them have nothing to act on there.
bool ActsOnTheMap(uint8_t s) { return s == 12 || s == 13 || s == 15; }

void LoadAndPlay(const char* file) {
  LoadSound(file, 30);
  PlaySound(30);
}

// The spell s acting on frame n of its screen; n may be moved on (the escape ends it).
void ActOnMap(uint8_t s, int32_t& n, int16_t x0, int16_t y0) {
  // In the town these spells do nothing, but the caster's loop still runs through its 80 frames.
  if (ActsOnTheMap(s) && InTown()) return;
  switch (s) {
    case 0:
    case 1:
      if (n != 1) return;
      PlaySound(8);
      FieldEffectKind = s;
      FieldEffectTimer = 24;
      RepairArmour(s == 0 ? 15.0 / 100 : 30.0 / 100);
      return;
    case 2:
      if (n != 1) return;
      PlaySound(17);
      SpawnFieldShot(x0, y0, 0, 0, 0, 2, 1);
      return;
    case 3:
      if (n > 8) return;
      PlaySound(17);
      SpawnFieldShot(x0, y0, 0, 0, 0, 3, 1);
      return;
    case 4:
      if (n != 1) return;
      PlaySound(18);
      SpawnFieldShot(x0, y0, 0, 0, 0, 1, 2);
      return;
    case 5: {
      // The point is drawn on every frame, the shots only come in the first ten.
      const float px = float(Int(320 * Rnd()));
      const float py = float(Int(240 * Rnd()));
      if (n > 10) return;
      PlaySound(18);
      // A shot of period 1 lasts eight moves, so an eighth of the distance per move brings it to
      // the circle's origin as it ends: from x 80 to 160 it moves 10 a frame.
      SpawnFieldShot(int16_t(px), int16_t(py), (float(x0) - px) / 8, (float(y0) - py) / 8, 0, 1, 2);
      return;
    }
    case 6: {
      if (n > 7) return;
      PlaySound(19);
      const float vx = float(CInt(2 + 2 * Rnd()));
      const float vy = float(CInt(3 * Rnd() - 1.5));
      SpawnFieldShot(int16_t(x0 - 32 + 16 * n), y0, vx, vy, 0, 1, 3);
      return;
    }
    case 7: {
      if (n > 15) return;
      PlaySound(19);
      PlaySound(9);
      if (n <= 8) {
        const float vx = float(CInt(8 + 7 * Rnd()));
        const float vy = float(CInt(5 * Rnd() - 2.5));
        SpawnFieldShot(int16_t(x0 - 32 + 16 * n), y0, vx, vy, 0, 1, 3);
      } else {
        const float vx = float(CInt(-8 - 7 * Rnd()));
        const float vy = float(CInt(5 * Rnd() - 2.5));
        SpawnFieldShot(int16_t(x0 + 272 - 16 * n), int16_t(y0 + 32), vx, vy, 0, 1, 3);
      }
      return;
    }
    case 8: {
      if (n > 9) return;
      PlaySound(20);
      const int16_t x = CInt(x0 + 50 * Rnd() - 25);
      const int16_t y = CInt(y0 + 50 * Rnd() - 25);
      // Gives 1, 2 or 3, with 3 half as likely as the others, so the burst lasts 8, 16 or 24
      // frames.
      const int16_t period = int16_t(Int(2.5 * Rnd()) + 1);
      SpawnFieldShot(x, y, 0, 0, 0, period, 4);
      return;
    }
    case 9: {
      if (n > 15) return;
      PlaySound(20);
      PlaySound(25);
      const int16_t x = CInt(x0 + 180 * Rnd() - 60);
      const int16_t y = CInt(y0 + 120 * Rnd() - 60);
      const int16_t period = int16_t(Int(3.5 * Rnd()) + 1);
      SpawnFieldShot(x, y, 0, 0, 0, period, 4);
      return;
    }
    case 10:
      if (n != 1) return;
      PlaySound(22);
      FieldEffectKind = 2;
      FieldEffectTimer = 80;
      return;
    case 11:
      if (n != 1) return;
      PlaySound(23);
      FieldWallRect = WallRectType{x0, y0, x0 + 64, y0 + 64};
      // This timer does not remove the wall, which is drawn until the spell's loop ends.
      FieldEffectTimer = 40;
      FieldEffectKind = 255;
      return;
    case 12:
      if (n == 1) {
        FieldEffectKind = 255;
        FieldEffectTimer = 200;
        LoadAndPlay("31.wav");
        LoadSound("32.wav", 30);
      } else if (n % 20 == 0 && n / 20 < kWanderingEnemies) {
        if (MapEnemies[size_t(n / 20)].Active == -1) PlaySound(30);
      }
      return;
    case 13:
      if (n == 1) {
        FieldEffectKind = 255;
        FieldEffectTimer = 160;
        LoadAndPlay("31.wav");
        LoadSound("33.wav", 30);
      } else if (n % 5 == 0 && n / 5 < kMapEventCount) {
        const MapEventRecord& o = MapEvents[size_t(n / 5)];
        if (o.Present == -1 && o.Kind == kChestKind) PlaySound(30);
      }
      return;
    case 14:
      if (n != 1) return;
      if (EscapeBarred(GameState.CurrentMapName)) {
        ShowTickerMessage("脱出できない！");
        return;
      }
      StopAllSounds();
      LoadAndPlay("34.wav");
      WipeOutFrom3D();
      LeaveMapFlag = -1;
      // n is a reference: a value past 80 ends the caster's loop right after this call, before
      // another frame is presented over the wipe.
      n = 81;
      return;
    case 15:
      if (n != 1) return;
      LoadAndPlay("35.wav");
      FillRect(0, 0, 0, 0, 0, 320, 240);
      for (WanderingEnemy& e : MapEnemies) {
        if (e.Active == -1) e.Cooldown = 500;
      }
      ShowTickerMessage("周囲の敵の動きが止まった。");
      return;
    default:
      return;
  }
}

}  // namespace

// The sheet at the file's whole height, so that the glows and the wall tiles below its
// first 360 rows can be drawn; a shorter sheet leaves them out rather than black.
void LoadBattleSheet() {
  constexpr const char* kBattleSheet = "battle_system.bmp";
  const gfx::Surface sheet = gfx::LoadBmp(GamePath(std::string("\\dat\\pic\\") + kBattleSheet));
  const int16_t height = int16_t(std::clamp(sheet.Height, 360, 4096));
  CreatePictureSurface(3, 416, height);
  LoadPictureToSurface(3, kBattleSheet, 0, 0, 416, height);
}

// Takes the first free entry; with the whole pool in use the shot is silently dropped. The entry
// is reset because a finished shot still holds Frame 8.
void SpawnFieldShot(int16_t x, int16_t y, float vx, float vy, int16_t orbitStep, int16_t period,
                    int16_t element) {
  for (FieldShot& s : FieldShots) {
    if (s.Active != 0) continue;
    s = FieldShot{};
    s.X = x;
    s.Y = y;
    s.VX = vx;
    s.VY = vy;
    s.Period = uint8_t(period);
    s.Element = uint8_t(element);
    s.OrbitStep = orbitStep;
    s.Active = -1;
    return;
  }
}

// A shot changes frame every Period moves and is freed on reaching Frame 8, so it lasts 8 * Period
// frames, 24 for a period of 3. Period must be at least 1, or Tick would match it only after
// wrapping round.
void MoveFieldShots() {
  if (FieldEffectTimer > 0) --FieldEffectTimer;
  for (FieldShot& s : FieldShots) {
    if (s.Active == 0) continue;
    s.X += s.VX;
    s.Y += s.VY;
    s.Tick = uint8_t(s.Tick + 1);
    if (s.Tick == s.Period) {
      s.Frame = uint8_t(s.Frame + 1);
      s.Tick = 0;
    }
    if (s.Frame == 8) s.Active = 0;
  }
}

void DrawFieldMagic() {
  for (const FieldShot& s : FieldShots) {
    if (s.Active == 0) continue;
    // Frames run right to left in the sheet: Frame 1 is read at x 192, Frame 7 at x 0. The element
    // picks the row, with element 1 at y 48.
    DrawPicture(3, s.X, s.Y, 224.0f - 32 * s.Frame, 16.0f + 32 * s.Element, 32, 32);
  }
  if (FieldEffectTimer != 0) {
    // The heal strip slides down once, from y 10 at timer 23 to y 230 at timer 1. The barrier
    // strip starts again every ten frames: timers 79 and 69 both give y 24.
    if (FieldEffectKind == 0 || FieldEffectKind == 1)
      DrawPicture(3, 0, float(240 - 10 * FieldEffectTimer), 0, 384, 320, 32);
    else if (FieldEffectKind == 2)
      DrawPicture(3, 0, float(240 - 24 * Mod(FieldEffectTimer, 10)), 0, 320, 320, 48);
  }
  const WallRectType& w = FieldWallRect;
  // A Bottom of 0 stands for no wall. The loops include both ends, so a 64 by 64 rectangle gets 5
  // by 5 tiles, picked at random again in every frame.
  if (w.Bottom != 0) {
    for (int32_t c = 0; c <= IntDiv(w.Right - w.Left, 16); ++c) {
      for (int32_t m = 0; m <= IntDiv(w.Bottom - w.Top, 16); ++m) {
        const float k = float(Int(3 * Rnd()));
        DrawPicture(3, float(w.Left + 16 * c), float(w.Top + 16 * m), 16 * k, 368, 16, 16);
      }
    }
  }
}

void CastSpellOnMap() {
  const uint8_t s = DrawCircleOnMap();
  if (s == kNoSpell) return;
  ShowTickerMessage(SpellTable[s].Name);
  LoadBattleSheet();
  // Clears what an earlier cast may have left: a timer of 0 hides the old glow whatever its kind,
  // and a Bottom of 0 hides the wall.
  FieldEffectTimer = 0;
  FieldWallRect.Bottom = 0;

  const int16_t x0 = CircleOriginX, y0 = CircleOriginY;
  int32_t n = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    ++n;
    ActOnMap(s, n, x0, y0);
    // Tested after ActOnMap, so that shots started in this very frame still count.
    if (n > 80 && FieldEffectTimer == 0 && !AnyFieldShotActive()) return;
    MoveFieldShots();
    DrawFieldMagic();
    DrawStatusGauges();
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
}
