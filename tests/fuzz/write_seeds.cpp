// Writes the seeds that the sample installation lacks (files the game writes), so that
// each target starts from a record of today's form: write_seeds OUT_DIR.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/config_record.h"
#include "common/record_io.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "world/map_state.h"

namespace {

// Builds four records in memory, sets a few fields in them, turns them into file bytes and saves
// each in a sub-folder of the output directory. main prepares the records one after another, and
// Write creates the folder before it opens the file.
void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seeds OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  GameStateType state;
  state.CurrentMapName = "021.map";
  state.BagExtent = 3;
  state.EquippedWeapon = state.EquippedShield = state.EquippedArmour = 99;
  state.EquippedAccessory = 99;
  Write(out / "journal_page" / "page.dlq", GameStateFileBytes(state));
  // Must come before the next line, which writes out the global JournalIndex that this call sets.
  SetEmptyJournalIndex();
  Write(out / "journal_index" / "empty.dlq", RecordBytes(JournalIndex));
  MapStateType seen;
  // The map-state target aborts on flags other than -1 and 0 and on marks above 2; the values set
  // here keep to that.
  seen.EventObjectFlags.fill(-1);
  seen.AutomapGrid(3, 4) = 1;
  seen.AutomapGrid(3, 5) = 2;
  Write(out / "map_state" / "021.mapl5", MapStateBytes(seen));
  ConfigRecordType config;
  config.BackDepth = 25;
  config.MusicVolume = 100;
  config.EffectVolume = 50;
  Write(out / "settings" / "config.dat", ConfigToBytes(config));
  return 0;
}
