#pragma once
// The journal pages the story runs continue from the title, planted in a copied
// installation, and what the story runs read off their frames.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/record_io.h"
#include "platform/gfx/surface.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "support/installation_fixture.h"
#include "support/savable_state.h"
#include "world/areas.h"
#include "world/journal.h"
#include "world/map_files.h"

namespace driver_test {

// Journal page `page` as the game wrote it into the installation.
inline GameStateType ReadSavedPage(const test_support::TempProgramFolder& folder, int page) {
  std::ifstream in(folder.Dat("save/save0" + std::to_string(page) + ".dlq"), std::ios::binary);
  return ParseGameState(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), "page");
}

// A late-game player at (x, y) facing f on `map`, without armour.
inline GameStateType LatePage(const std::string& map, uint8_t x, uint8_t y, uint8_t f) {
  GameStateType g = test_support::SavableState(map);
  g.StoryStage = 4;
  g.PlayerTileX = x;
  g.PlayerTileY = y;
  g.PlayerFacing = f;
  g.SkillLevel = {30, 30, 30, 30};
  g.EquippedAccessory = 99;
  g.EquippedArmour = 99;
  g.ArmourDurability[3] = 40;
  g.ArmourDurability[15] = 170;
  g.AreaIndex = 4;
  g.StationCode = 111;
  return g;
}
// Before the obelisk, its guardians down.
inline GameStateType ObeliskPage(uint8_t x, uint8_t y, uint8_t f) {
  return LatePage("421.map", x, y, f);
}
// Page 0 holds g and is the current page; the shrine's four guardians are down, as a
// player who reached the obelisk or the void would have left them.
inline void Plant(const test_support::TempProgramFolder& folder, const GameStateType& g) {
  folder.Write("save/save00.dlq", GameStateFileBytes(g));
  JournalIndexType index;
  index.JournalPageChapters.fill(255);
  index.JournalPageLocations.fill(255);
  index.JournalPageChapters[0] = g.StoryStage;
  index.JournalPageLevels[0] = JournalLevelOf(g);
  index.JournalPageLocations[0] = LocationCodeOf(g.CurrentMapName);
  index.CurrentJournalPage = 0;
  folder.Write("save/savedata.dlq", RecordBytes(index));
  const std::string shrine = "dat/map/421.mape";
  std::ifstream in(folder.Dat(shrine), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  EnemyPlacementList enemies = ParseEnemyPlacements(bytes, shrine);
  for (int e = 0; e < 4; ++e) enemies[size_t(e)].Active = 0;
  folder.Write(shrine, EnemyPlacementBytes(enemies));
}

// Which face cell of the merchant's picture `faces` the frame shows at (112, 64), or -1.
inline int FaceCell(const gfx::Surface& frame, const gfx::Surface& faces) {
  if (faces.Width != 480) return -1;
  for (int cell = 0; cell < 5; ++cell) {
    bool same = true;
    for (int y = 4; y < 128 && same; y += 9)
      for (int x = 3; x < 96 && same; x += 7)
        same = frame.Row(2 * (64 + y))[2 * (112 + x)] == faces.Row(y)[cell * 96 + x];
    if (same) return cell;
  }
  return -1;
}

}  // namespace driver_test
