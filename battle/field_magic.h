#pragma once
// Spells cast outside battle: the drawing screen, then the spell's field version over the
// background in picture slot 1 (shots that burst without a target, glows, a wall, repairs
// of the worn armour, searches, the escape to town and the freeze of the enemies).
#include <array>
#include <cstdint>

#include "battle/battle.h"

struct FieldShot {
  float X = 0, Y = 0, VX = 0, VY = 0;
  float OrbitOffsetX = 0, OrbitOffsetY = 0;  // always 0
  uint8_t Frame = 0, Tick = 0, Period = 0, Element = 0;
  uint8_t Homing = 0;  // always 0
  int16_t OrbitStep = 0, Angle = 0;
  int16_t Active = 0;  // -1 in use
};

inline constexpr int kFieldShotPool = 17;
extern std::array<FieldShot, kFieldShotPool> FieldShots;
// 0 and 1 the heal glow, 2 the barrier glow, 255 nothing drawn.
extern int16_t FieldEffectKind;
// Frames the effect still runs.
extern int16_t FieldEffectTimer;
extern WallRectType FieldWallRect;

// The notebook's way to cast: draws the circle and plays the spell recognised.
void CastSpellOnMap();
void SpawnFieldShot(int16_t x, int16_t y, float vx, float vy, int16_t orbitStep, int16_t period,
                    int16_t element);
void MoveFieldShots();
void DrawFieldMagic();
// Picture slot 3 as tall as the battle sheet's file, for every battle and field spell.
void LoadBattleSheet();
