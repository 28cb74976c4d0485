#pragma once
// The table of the current map's wandering enemies: where each stands and walks, its
// frame placement and its state. The battles read and shift it; the dungeon moves it.
#include <array>
#include <cstdint>

struct WanderingEnemy {
  int16_t X = 0, Y = 0;              // the cell it stands on or walks to
  float PosX10 = 0;                  // frame position x times 10
  float Height100 = 0;               // frame height times 100 (equals Bob)
  float PosZ10 = 0;                  // frame position z times 10
  int16_t FacingX = 0, FacingZ = 0;  // facing vector in tenths
  int16_t Speed = 0;                 // tenths of a unit a frame
  int16_t TurnChance = 0;            // percent chance of a new heading at a decision
  int16_t Cooldown = 0;              // frames of doing nothing
  int16_t Kind = 0;                  // enemy record and texture number
  int16_t Bob = 0, BobStep = 0;
  uint8_t Heading = 0;  // 0-3, the sides of a cell
  int16_t Active = 0;   // -1 on the map
};

inline constexpr int kWanderingEnemies = 12;
extern std::array<WanderingEnemy, kWanderingEnemies> MapEnemies;
