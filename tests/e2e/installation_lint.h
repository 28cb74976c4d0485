// What the installation lints share: the installation the build writes, its maps read
// through the game's own parsers, and the cells a player can walk to on a map.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/paths.h"
#include "common/record_io.h"
#include "world/enemy_record.h"
#include "world/map_files.h"

namespace installation_lint {

namespace fs = std::filesystem;

inline const fs::path kDat = fs::path(TOLVANE_BINARY_DIR) / "dat";

inline std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every map of the installation, by base name.
inline std::vector<std::string> MapNames() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(kDat / "dat" / "map"))
    if (e.path().extension() == ".map") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

class InstallationLint : public ::testing::Test {
 public:
  static void SetUpTestSuite() { SetProgramFolder(TOLVANE_BINARY_DIR); }
  static void TearDownTestSuite() { SetProgramFolder({}); }

  static std::vector<EnemyRecord> Enemies() {
    RecordReader io(Bytes(kDat / "dat" / "Data012.dlq"), "Data012.dlq");
    std::vector<EnemyRecord> out;
    while (!io.AtEnd()) io(out.emplace_back());
    return out;
  }
  struct Map {
    MapCellsType Cells;
    std::array<MapEventRecord, kMapEventCount> Events;
    EnemyPlacementList Enemies;
  };
  static Map ReadMap(const std::string& name) {
    Map m;
    const fs::path file = kDat / "dat" / "map" / (name + ".map");
    ParseMapFile(Bytes(file), file.string(), m.Cells, m.Events);
    const fs::path placements = kDat / "dat" / "map" / (name + ".mape");
    m.Enemies = ParseEnemyPlacements(Bytes(placements), placements.string());
    return m;
  }
};

inline bool Blocks(uint8_t wall) { return wall == 0 || wall == 1; }

// The cells the player can reach from a start, through floors, open sides and present
// objects that let them pass, counting objects that remove themselves when examined as
// gone.
inline std::set<std::pair<int, int>> Reachable(const MapCellsType& cells,
                                               const std::array<MapEventRecord, kMapEventCount>& ev,
                                               int sx, int sy) {
  auto blocked = [&](int x, int y) {
    for (int i = 0; i < 32; ++i) {
      const MapEventRecord& r = ev[size_t(i)];
      if (r.Present != -1 || r.X != x || r.Y != y || r.WalkOver != 0) continue;
      bool opens = false;
      for (int c = 0; c < 25; ++c)
        opens = opens || (r.Commands[c] == 8 && r.Args(c, 0) == std::to_string(i));
      if (!opens || r.Trigger != 0) return true;
    }
    return false;
  };
  // A present walk-over object carries the player over a floorless cell.
  auto bridged = [&](int x, int y) {
    return std::any_of(ev.begin(), ev.begin() + 32, [&](const MapEventRecord& r) {
      return r.Present == -1 && r.WalkOver != 0 && r.X == x && r.Y == y;
    });
  };
  std::set<std::pair<int, int>> seen{{sx, sy}};
  std::vector<std::pair<int, int>> todo{{sx, sy}};
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    for (int side = 0; side < 4; ++side) {
      const int nx = x + kFacingX[side], ny = y + kFacingZ[side];
      if (nx < 0 || ny < 0 || nx >= kMapSize || ny >= kMapSize) continue;
      if (Blocks(cells(x, y, kWallLayer + side))) continue;
      if ((cells(nx, ny, kFloorLayer) == kNoCell && !bridged(nx, ny)) || blocked(nx, ny)) continue;
      if (seen.insert({nx, ny}).second) todo.push_back({nx, ny});
    }
  }
  return seen;
}

}  // namespace installation_lint
