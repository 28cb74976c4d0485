/*
 * Converts map and enemy placement files to records and back, and cell codes to mesh and texture
 * names. The parsers and byte writers work only on what they are passed; ReadMapFile is what fills
 * MapCells and MapEvents. Cells come before event records in both directions, so reader and writer
 * must change together.
 */
#include "world/map_files.h"

#include "common/paths.h"
#include "common/record_io.h"
#include "shell/view3d.h"

MapCellsType MapCells;
std::array<MapEventRecord, kMapEventCount> MapEvents;

std::string MapFileGamePath(const std::string& name) { return "\\dat\\dat\\map\\" + name; }
std::string EnemyPlacementGamePath(const std::string& name) { return MapFileGamePath(name) + "e"; }

void ParseMapFile(const std::vector<uint8_t>& bytes, const std::string& fileName,
                  MapCellsType& cells, std::array<MapEventRecord, kMapEventCount>& events) {
  RecordReader in(bytes, fileName);
  // Both parts go into locals first: a file that ends inside a late record throws before either
  // output is assigned, so new cells never meet old events.
  MapCellsType readCells;
  for (uint8_t& b : readCells.Bytes) in(b);
  std::array<MapEventRecord, kMapEventCount> readEvents;
  for (MapEventRecord& r : readEvents) in(r);
  cells = readCells;
  events = std::move(readEvents);
}

std::vector<uint8_t> MapFileBytes(const MapCellsType& cells,
                                  const std::array<MapEventRecord, kMapEventCount>& events) {
  RecordWriter out;
  for (const uint8_t& b : cells.Bytes) out(b);
  for (const MapEventRecord& r : events) out(r);
  return out.Take();
}

EnemyPlacementList ParseEnemyPlacements(const std::vector<uint8_t>& bytes,
                                        const std::string& fileName) {
  RecordReader in(bytes, fileName);
  EnemyPlacementList list;
  for (EnemyPlacement& p : list) in(p);
  return list;
}

std::vector<uint8_t> EnemyPlacementBytes(const EnemyPlacementList& placements) {
  RecordWriter out;
  for (const EnemyPlacement& p : placements) out(p);
  return out.Take();
}

void ReadMapFile(const std::string& name) {
  const std::string path = MapFileGamePath(name);
  ParseMapFile(ReadGameFile(path), GamePath(path).string(), MapCells, MapEvents);
}

EnemyPlacementList ReadEnemyPlacementFile(const std::string& name) {
  const std::string path = EnemyPlacementGamePath(name);
  return ParseEnemyPlacements(ReadGameFile(path), GamePath(path).string());
}

// Codes 60 and 61 both give floor6.bmp, but only 60 sets BlackClear.
CellModelNames FloorModelNames(uint8_t code) {
  return {"floor.x", "floor" + std::to_string(code / 10) + ".bmp", code == 60};
}

// Tens pick the texture, units the mesh: 31 gives ceiling1.x with ceiling3.bmp.
CellModelNames CeilingModelNames(uint8_t code) {
  return {"ceiling" + std::to_string(code % 10) + ".x",
          "ceiling" + std::to_string(code / 10) + ".bmp", false};
}

// The units digit also decides the kind of texture: 30 gives wall3.bmp, 32 gives wall3_lng.bmp,
// and 35 gives wall5.x with no texture.
CellModelNames WallModelNames(uint8_t code) {
  const int units = code % 10;
  CellModelNames names{"wall" + std::to_string(units) + ".x", "", false};
  if (units == 0) names.Texture = "wall" + std::to_string(code / 10) + ".bmp";
  if (units >= 1 && units <= 4) names.Texture = "wall" + std::to_string(code / 10) + "_lng.bmp";
  return names;
}
