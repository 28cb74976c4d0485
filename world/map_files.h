#pragma once
// The dungeon's world geometry, the map file (cell codes and event records) and the
// enemy placement file beside it, and the meshes and textures that cell codes name.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/array2.h"
#include "platform/rm/rm.h"
#include "shell/view3d.h"

// One cell is 4 world units; cell (X, Y) is centred on (4X, 0, 4Y).
inline constexpr float kCellSize = 4.0f;
inline constexpr int kMapSize = 20;
// Sides of a cell and facings: 0 towards -x, 1 towards -z, 2 towards +x, 3 towards +z;
// facing + 1 (modulo 4) is a quarter turn to the left.
inline constexpr int kFacingX[4] = {-1, 0, 1, 0};
inline constexpr int kFacingZ[4] = {0, -1, 0, 1};

// Layer L of cell (X, Y) is byte L * 400 + Y * 20 + X: 0 floor, 1 ceiling, 2-5 the walls on
// sides 0-3. 255 is nothing.
inline constexpr uint8_t kNoCell = 255;
inline constexpr int kFloorLayer = 0;
inline constexpr int kCeilingLayer = 1;
inline constexpr int kWallLayer = 2;  // + side
struct MapCellsType {
  std::array<uint8_t, 2400> Bytes{};
  uint8_t& operator()(int x, int y, int layer) { return Bytes[size_t(layer * 400 + y * 20 + x)]; }
  uint8_t operator()(int x, int y, int layer) const {
    return Bytes[size_t(layer * 400 + y * 20 + x)];
  }
};
extern MapCellsType MapCells;

struct MapEventRecord {
  int16_t X = 0, Y = 0;
  int16_t Kind = 0;  // object model 0-35
  uint8_t Facing = 0;
  std::array<int16_t, 25> Commands{};
  Array2<std::string, 25, 4> Args;  // Args(c, a): argument a + 1 of command c
  int16_t Present = 0;              // -1 on the map, 0 removed
  int16_t Trigger = 0;              // 1 step on, 0 examine
  int16_t WalkOver = 0;             // non-zero: the player may step onto the cell
  bool operator==(const MapEventRecord&) const = default;
};

// Texts are stored a = 0 for c = 0-24, then a = 1, ...: Args' first index runs fastest.
template <class IO>
void Transfer(IO& io, MapEventRecord& r) {
  io(r.X);
  io(r.Y);
  io(r.Kind);
  io(r.Facing);
  io(r.Commands);
  io(r.Args);
  io(r.Present);
  io(r.Trigger);
  io(r.WalkOver);
}

// Records 0-31 are placed objects, 32 the map's entry script.
inline constexpr int kMapEventCount = 33;
inline constexpr int kEntryScript = 32;
extern std::array<MapEventRecord, kMapEventCount> MapEvents;

struct EnemyPlacement {
  int16_t X = 0, Y = 0;
  int16_t Kind = 0;    // record of "Data012.dlq" and texture number
  int16_t Active = 0;  // -1 placed, 0 no enemy in the slot
  bool operator==(const EnemyPlacement&) const = default;
};

template <class IO>
void Transfer(IO& io, EnemyPlacement& r) {
  io(r.X);
  io(r.Y);
  io(r.Kind);
  io(r.Active);
}

inline constexpr int kEnemySlots = 12;
using EnemyPlacementList = std::array<EnemyPlacement, kEnemySlots>;

// "\dat\dat\map\" & name, and the placement file name & "e" beside it.
std::string MapFileGamePath(const std::string& name);
std::string EnemyPlacementGamePath(const std::string& name);

// The file forms, for the reader and for mkdata. fileName names the file in errors: a
// file too short for its records throws DataError naming it; bytes after them are ignored.
void ParseMapFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                  MapCellsType& cells, std::array<MapEventRecord, kMapEventCount>& events);
std::vector<uint8_t> MapFileBytes(const MapCellsType& cells,
                                  const std::array<MapEventRecord, kMapEventCount>& events);
EnemyPlacementList ParseEnemyPlacements(const std::vector<uint8_t>& bytes,
                                        const std::string& fileName);
std::vector<uint8_t> EnemyPlacementBytes(const EnemyPlacementList& placements);

// Reads the map file into MapCells and MapEvents (both are left as they were when the
// file is missing or broken: DataError).
void ReadMapFile(const std::string& name);
EnemyPlacementList ReadEnemyPlacementFile(const std::string& name);

// The mesh (in "\dat\x\") and texture (in "\dat\x\texture\") a cell code names; an empty
// Texture is no texture.
struct CellModelNames {
  std::string Mesh;
  std::string Texture;
  bool BlackClear = false;
};
CellModelNames FloorModelNames(uint8_t code);
CellModelNames CeilingModelNames(uint8_t code);
CellModelNames WallModelNames(uint8_t code);

inline rm::Mesh LoadCellModel(const CellModelNames& names) {
  return LoadModel(names.Mesh, names.Texture, names.BlackClear);
}
