// The map loader: map and placement files, the map's state, the scene of cells, walls,
// enemies and objects, the random chest, and the area's music, light, backdrop and maps.
#include "dungeon/map_loader.h"

#include <algorithm>
#include <vector>

#include "common/config_record.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "common/random.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/wandering_enemies.h"
#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/object_models.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "world/areas.h"
#include "world/backdrops.h"
#include "world/enemy_record.h"
#include "world/map_files.h"
#include "world/map_state.h"

namespace {

// The last of the 32 event records. RollRandomChest fills it, and its test for taken cells covers
// the 31 records before it.
constexpr uint8_t kChestRecord = 31;
constexpr int kWaterObject = 30;

bool OneOf(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

void FaceTowards(rm::Frame& frame, uint8_t facing) {
  frame.SetOrientation(SceneFrame, float(kFacingX[facing]), 0, float(kFacingZ[facing]), 0, 1, 0);
}

// Clears the frame handles of the whole grid and rebuilds them from MapCells. A cell with neither
// ceiling, floor nor wall keeps an empty handle, so code that uses CellFrames must allow for that.
void BuildCells() {
  for (int y = 0; y < kMapSize; ++y) {
    for (int x = 0; x < kMapSize; ++x) {
      rm::Frame& cell = CellFrames(size_t(x), size_t(y));
      cell = {};
      auto makeCell = [&] {
        if (cell) return;
        cell = RMEngine.CreateFrame(SceneFrame);
        cell.SetPosition(SceneFrame, kCellSize * float(x), 0, kCellSize * float(y));
      };
      const uint8_t ceiling = MapCells(x, y, kCeilingLayer);
      const uint8_t floor = MapCells(x, y, kFloorLayer);
      if (ceiling != kNoCell) {
        makeCell();
        cell.AddVisual(LoadCellModel(CeilingModelNames(ceiling)));
      }
      if (floor != kNoCell) {
        makeCell();
        cell.AddVisual(LoadCellModel(FloorModelNames(floor)));
      }
      for (int side = 0; side < 4; ++side) {
        rm::Frame& wallFrame = WallFrames(size_t(x), size_t(y), size_t(side));
        wallFrame = {};
        const uint8_t wall = MapCells(x, y, kWallLayer + side);
        if (wall == kNoCell) continue;
        makeCell();
        rm::Mesh mesh = LoadCellModel(WallModelNames(wall));
        wallFrame = RMEngine.CreateFrame(SceneFrame);
        wallFrame.AddVisual(mesh);
        // The wall hangs on the scene, not on the cell, 2 units from the cell's centre towards its
        // side: half of the 4-unit cell, so it stands on the edge.
        wallFrame.SetPosition(SceneFrame, kCellSize * float(x) + 2.0f * float(kFacingX[side]), 0,
                              kCellSize * float(y) + 2.0f * float(kFacingZ[side]));
        FaceTowards(wallFrame, uint8_t(side));
      }
    }
  }
}

// The placements, with one heading draw for every record, used or not.
void PlaceEnemies(const std::string& name) {
  // Clears all records first, because the placement file may list fewer enemies than there are
  // slots and the rest must not stay active from the previous map.
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    MapEnemies[i].Active = 0;
    MapEnemies[i].X = 0;
    MapEnemies[i].Y = 0;
    EnemyFrames[i] = {};
  }
  const EnemyPlacementList placements = ReadEnemyPlacementFile(name);
  for (size_t i = 0; i < placements.size(); ++i) {
    const EnemyPlacement& p = placements[i];
    WanderingEnemy& e = MapEnemies[i];
    e.Active = p.Active;
    e.X = p.X;
    e.Y = p.Y;
    e.Kind = p.Kind;
    e.Speed = 1;
    e.TurnChance = 15;
    e.Heading = uint8_t(Int(double(Rnd()) * 4));
    // An enemy placed on the player's cell is dropped, so the map does not open on a contact. This
    // is one reason the player's tile must be set before LoadMap.
    if (e.X == GameState.PlayerTileX && e.Y == GameState.PlayerTileY) e.Active = 0;
  }
}

// An active enemy off the grid would read cells out of range; one whose kind has no
// record would fail in its first battle.
void CheckEnemies(const std::string& name) {
  std::vector<uint8_t> kinds;
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    const WanderingEnemy& e = MapEnemies[i];
    if (e.Active != -1) continue;
    const std::string what = name + "e: enemy " + std::to_string(i);
    if (e.X < 0 || e.X >= kMapSize || e.Y < 0 || e.Y >= kMapSize) {
      throw DataError(what + " stands on (" + std::to_string(e.X) + ", " + std::to_string(e.Y) +
                      "), outside the map");
    }
    // Read when the first active enemy inside the grid turns up, then reused for the others; a map
    // without active enemies never reads it.
    if (kinds.empty()) kinds = ReadDataTableBytes(kEnemyKindsFile);
    try {
      // The parsed record is thrown away: the call is there for the DataError it raises, which is
      // passed on with the map and enemy named.
      ParseEnemyKind(kinds, DataTablePath(kEnemyKindsFile), e.Kind);
    } catch (const DataError& err) {
      throw DataError(what + " of kind " + std::to_string(e.Kind) +
                      " has no record: " + err.what());
    }
  }
}

// Needs the positions CheckEnemies has accepted. The start states are set in a second pass, once
// every active enemy has its frame and model.
void BuildEnemies(const std::string& name) {
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    WanderingEnemy& e = MapEnemies[i];
    if (e.Active != -1) continue;
    EnemyFrames[i] = RMEngine.CreateFrame(SceneFrame);
    EnemyFrames[i].SetPosition(SceneFrame, kCellSize * float(e.X), 0, kCellSize * float(e.Y));
    try {
      EnemyFrames[i].AddVisual(
          LoadModel("enemy.x", "enemy" + std::to_string(e.Kind) + ".bmp", false));
    } catch (const DataError& err) {
      throw DataError(name + "e: enemy " + std::to_string(i) + ": " + err.what());
    }
  }
  for (size_t i = 0; i < MapEnemies.size(); ++i)
    if (MapEnemies[i].Active == -1) ResetEnemyStartState(MapEnemies[i], int(i));
}

void BuildObjects(const std::string& name) {
  // Covers the random chest in record 31 too, so RollRandomChest must have run before. A record
  // that is not present still has its old frame handle cleared.
  for (size_t i = 0; i < 32; ++i) {
    EventObjectFrames[i] = {};
    const MapEventRecord& r = MapEvents[i];
    if (r.Present != -1) continue;
    if (r.Kind < 0 || r.Kind >= kObjectKinds) {
      throw DataError(name + ": object " + std::to_string(i) + " has kind " +
                      std::to_string(r.Kind) + ", outside 0-35");
    }
    rm::Frame& f = EventObjectFrames[i];
    f = RMEngine.CreateFrame(SceneFrame);
    const float x = kCellSize * float(r.X), z = kCellSize * float(r.Y);
    f.SetPosition(SceneFrame, x, 0, z);
    if (r.Facing <= 3) FaceTowards(f, r.Facing);
    f.AddVisual(ObjectMeshes[size_t(r.Kind)]);
    switch (r.Kind) {
      case 2:
      case 3:
      case 4:
        f.SetPosition(SceneFrame, x, -4, z);
        break;
      // Records of this kind ignore X and Y and share one point, (36, 4, 36), above cell (9, 9).
      // Records 9 and 10 turn in opposite senses about the same diagonal axis, record 11 about the
      // vertical.
      case 12:
        if (i == 9) f.SetRotation(SceneFrame, -1, 1, 1, 0.05f);
        if (i == 10) f.SetRotation(SceneFrame, 1, -1, -1, 0.05f);
        if (i == 11) f.SetRotation(SceneFrame, 0, 1, 0, 0.05f);
        f.SetPosition(SceneFrame, 36, 4, 36);
        break;
      case 27:
        f.SetRotation(SceneFrame, 0, 1, 0, 0.1f);
        break;
      case 31:
        f.SetRotation(SceneFrame, 0, 1, 0, 0.05f);
        f.SetPosition(SceneFrame, x, 0.5f, z);
        break;
      default:
        break;
    }
  }
}

void StartAreaSound(const std::string& name) {
  const char code = AreaCodeOf(name);
  PlayAreaMusic(name);
  // Without a style that sets the light, PointLight keeps the colour it had on the map before.
  if (const AreaStyle* s = AreaStyleOf(code); s && s->SetsLight) {
    PointLight.SetColorRGB(s->R, s->G, s->B);
  }
  if (code == '6') GameState.EventVars[28] = 1;
  PointLight.SetLinearAttenuation(0.05f);
  LightFrame.SetPosition(ViewFrame, 0, 1, 0);
  if (code != 'c' && code != 'd') ReleaseSoundSlot(kWaterSlot);
}

// Finds the current map in its area's 5 x 6 room table and marks it visited. Needs the new
// AreaIndex and CurrentMapName. A map that is not in the table leaves PlayerRoomX and PlayerRoomY
// as they were.
void FindRoom() {
  if (GameState.AreaIndex < 0 || size_t(GameState.AreaIndex) >= AreaRoomTable.size()) {
    throw DataError(GameState.CurrentMapName + ": area index " +
                    std::to_string(GameState.AreaIndex) + " is outside 0-13");
  }
  const AreaRoomRecord& area = AreaRoomTable[size_t(GameState.AreaIndex)];
  for (size_t column = 0; column < 5; ++column) {
    for (size_t row = 0; row < 6; ++row) {
      if (area.Rooms(column, row) + ".map" != GameState.CurrentMapName) continue;
      GameState.PlayerRoomX = int16_t(column);
      GameState.PlayerRoomY = int16_t(row);
      GameState.VisitedRooms[size_t(GameState.AreaIndex)](column, row) = 1;
      // Leaves the row loop only; the remaining columns are still searched, so a match in a later
      // column would replace this one.
      break;
    }
  }
}

}  // namespace

// Draws random numbers in a fixed order: the odds, the cell, the facing, the amount. An early
// return stops the draws there, so moving a test changes what a given random sequence produces.
void RollRandomChest(const std::string& name) {
  int odds = 4;
  const uint8_t accessory = GameState.EquippedAccessory;
  // 99 stands for no accessory, and the size test keeps other values inside the table. Effect 11
  // raises the chance from 1 in 4 to 1 in 2.
  if (accessory != 99 && accessory < AccessoryTable.size() &&
      AccessoryTable[accessory].Effect == 11)
    odds = 2;
  if (AreaCodeOf(name) == '6' ||
      OneOf(name, {"d14.map", "d13.map", "099.map", "220.map", "114.map", "320.map", "421.map",
                   "500.map", "504.map", "503.map"}))
    return;
  if (Int(double(Rnd()) * odds) != 0) return;
  std::vector<int> candidates;
  if (name != "012.map") {
    for (int x = 6; x <= 14; ++x) {
      for (int y = 6; y <= 14; ++y) {
        if (MapCells(x, y, kFloorLayer) == kNoCell) continue;
        if (x == GameState.PlayerTileX && y == GameState.PlayerTileY) continue;
        // Present is not looked at: even an unused or removed record blocks the cell its X and Y
        // name.
        const bool taken =
            std::any_of(MapEvents.begin(), MapEvents.begin() + 31,
                        [&](const MapEventRecord& r) { return r.X == x && r.Y == y; });
        // Packs the cell into one number: x 12, y 7 becomes 712, and 712 % 100 and 712 / 100 give
        // them back. This works while x stays below 100.
        if (!taken) candidates.push_back(y * 100 + x);
      }
    }
  }
  if (candidates.empty()) return;
  const int entry = candidates[size_t(Int(double(Rnd()) * double(candidates.size())))];
  MapEventRecord& chest = MapEvents[kChestRecord];
  chest.Present = -1;
  chest.Facing = uint8_t(Int(double(Rnd()) * 4));
  chest.X = int16_t(entry % 100);
  chest.Y = int16_t(entry / 100);
  chest.Kind = 13;
  chest.WalkOver = 0;
  chest.Commands[0] = 15;
  // From 50 to 190 in steps of 10: a draw of 0.5 gives 7.5, cut to 7, then (7 + 5) * 10 = 120.
  chest.Args(0, 0) = std::to_string((int(Int(double(Rnd() * 15.0f))) + 5) * 10);
  chest.Commands[1] = 8;
  chest.Args(1, 0) = "31";
  for (size_t c = 2; c < chest.Commands.size(); ++c) chest.Commands[c] = 20;
}

// The order carries the load: the file and CurrentMapName, then the scene frame the builders hang
// things on, then enemies, chest and objects, and last the entry script. A caller that wants the
// old map's state kept must call SaveMapState before, since that writes under CurrentMapName.
void LoadMap(const std::string& name) {
  // Compares with the previous map, so it must come before CurrentMapName changes.
  if (AreaCodeOf(name) != AreaCodeOf(GameState.CurrentMapName) && name != "504.map" &&
      name != "503.map")
    ShowTickerMessage(LocationNameOf(name.substr(0, 1)));
  if ((name == "034.map" || name == "024.map") && GameState.StoryStage < 3)
    GameState.StoryStage = 3;
  ReadMapFile(name);
  GameState.CurrentMapName = name;
  LoadOrCreateMapState();
  RedrawAutomap();

  SceneFrame = RMEngine.CreateFrame({});
  AttachViewToScene();
  SetExplorationFog();
  BuildCells();
  PlaceEnemies(name);
  CheckEnemies(name);
  BuildEnemies(name);
  RollRandomChest(name);
  BuildObjects(name);
  StartAreaSound(name);

  LoadBackdrop(name);

  if (AreaCodeOf(name) == 'd') {
    rm::Frame& water = EventObjectFrames[kWaterObject];
    // Must follow BuildObjects, which clears every object frame. The water takes over the handle
    // of record 30.
    water = RMEngine.CreateFrame(SceneFrame);
    water.SetPosition(SceneFrame, kCellSize * float(GameState.PlayerTileX), 1,
                      kCellSize * float(GameState.PlayerTileY));
    water.AddVisual(LoadModel("water.x", "water.bmp", false));
  }

  GameState.AreaIndex = AreaIndexOf(name, GameState.AreaIndex);
  FindRoom();
  CreatePictureSurface(8, 120, 144);
  LoadPictureToSurface(8, "hmap" + std::to_string(GameState.AreaIndex) + ".bmp", 0, 0, 120, 144);
  RunMapEvent(kEntryScript);
}
