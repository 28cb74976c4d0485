// The sample installation the build writes (build/dat) read as files: a file's bytes, the
// enemy records and the enemy kinds the maps place.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/record_io.h"
#include "world/enemy_record.h"
#include "world/map_files.h"

namespace installation_files {

inline const std::filesystem::path kDat = std::filesystem::path(TOLVANE_BINARY_DIR) / "dat";

inline std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<EnemyRecord> Enemies() {
  RecordReader io(Bytes(kDat / "dat" / "Data012.dlq"), "Data012.dlq");
  std::vector<EnemyRecord> out;
  while (!io.AtEnd()) io(out.emplace_back());
  return out;
}

// The enemy kinds placed on the maps whose names begin with `prefix` ("" for every map).
inline std::set<int> PlacedKinds(const std::string& prefix = "") {
  std::set<int> kinds;
  for (const auto& e : std::filesystem::directory_iterator(kDat / "dat" / "map")) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() != ".map" || name.rfind(prefix, 0) != 0) continue;
    const std::filesystem::path placements = e.path().string() + "e";
    for (const EnemyPlacement& p : ParseEnemyPlacements(Bytes(placements), placements.string()))
      if (p.Active == -1) kinds.insert(p.Kind);
  }
  return kinds;
}

}  // namespace installation_files
