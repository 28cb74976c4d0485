/*
 * Keeps what the player has changed and seen on the current map, and draws the auto-map from it.
 * LoadOrCreateMapState needs MapEvents already filled from the map file, because it either
 * overwrites their Present values or takes its first flags from them. RedrawAutomap then paints
 * the whole picture, and UpdateAutomap adds single squares to it as the player moves. New marks
 * stay in memory until SaveMapState writes them.
 */
#include "world/map_state.h"

#include <cstdlib>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "world/map_files.h"

MapStateType MapState;

namespace {

constexpr uint8_t kAutomapSlot = 6;
constexpr int16_t kAutomapX = 232;
constexpr int16_t kAutomapY = 160;
constexpr uint8_t kVisited = 1;
constexpr uint8_t kExitMark = 2;

// Mark 0 paints nothing, so an unseen cell keeps the background RedrawAutomap laid down.
void FillMark(int a, int b, uint8_t mark) {
  if (mark == kVisited)
    FillRectOnSlot(kAutomapSlot, 0, 96, 232, int16_t(4 * a), int16_t(4 * b), 4, 4);
  if (mark == kExitMark)
    FillRectOnSlot(kAutomapSlot, 232, 232, 0, int16_t(4 * a), int16_t(4 * b), 4, 4);
}

void CheckPlayerCell() {
  if (GameState.PlayerTileX >= kMapSize || GameState.PlayerTileY >= kMapSize) {
    throw DataError(GameState.CurrentMapName + ": the player's cell (" +
                    std::to_string(GameState.PlayerTileX) + ", " +
                    std::to_string(GameState.PlayerTileY) + ") lies outside the map");
  }
}

}  // namespace

std::string MapStateGamePath(const std::string& mapName) {
  return "\\dat\\save\\" + mapName + "l5";
}

std::vector<uint8_t> MapStateBytes(const MapStateType& state) {
  RecordWriter out;
  MapStateType copy = state;
  out(copy);
  return out.Take();
}

MapStateType ParseMapState(const std::vector<uint8_t>& bytes, const std::string& fileName) {
  if (bytes.size() < size_t(kMapStateBytes)) {
    throw DataError(ShownPath(fileName) + ": holds " + std::to_string(bytes.size()) +
                    " bytes, a map state needs " + std::to_string(kMapStateBytes));
  }
  RecordReader in(bytes, fileName);
  MapStateType state;
  in(state);
  // One flipped byte would otherwise take a door or stairs away, or mark a cell no
  // picture has a colour for.
  for (size_t i = 0; i < state.EventObjectFlags.size(); ++i) {
    const int16_t flag = state.EventObjectFlags[i];
    if (flag != -1 && flag != 0) {
      // Flags take two bytes each, so flag 5 is reported at byte 10.
      in.Seek(2 * i);
      in.Fail("object " + std::to_string(i) + "'s flag is " + std::to_string(flag) +
              ", not -1 or 0,");
    }
  }
  for (int b = 0; b < kMapSize; ++b) {
    for (int a = 0; a < kMapSize; ++a) {
      const uint8_t mark = state.AutomapGrid(size_t(a), size_t(b));
      if (mark > kExitMark) {
        // The grid follows 64 bytes of flags with a running fastest: cell (3, 2) is byte 64 + 3 +
        // 40 = 107.
        in.Seek(size_t(64 + a + kMapSize * b));
        in.Fail("auto-map cell (" + std::to_string(a) + ", " + std::to_string(b) + ") is " +
                std::to_string(mark) + ", not 0, 1 or 2,");
      }
    }
  }
  return state;
}

void SaveMapState() {
  std::string reason;  // names the file
  if (!WriteGameFileAtomic(MapStateGamePath(GameState.CurrentMapName), MapStateBytes(MapState),
                           &reason))
    throw DataError("the map state cannot be saved: " + reason);
}

bool LoadOrCreateMapState() {
  // Without this, a map that has no file yet would be saved with the marks of the map before it.
  for (uint8_t& v : MapState.AutomapGrid.Items) v = 0;
  const std::string path = MapStateGamePath(GameState.CurrentMapName);
  if (GameFileExists(path)) {
    // A damaged file throws before the assignment, so the flags and MapEvents stay as they were,
    // though the grid is already cleared.
    MapState = ParseMapState(ReadGameFile(path), path);
    for (size_t i = 0; i < MapState.EventObjectFlags.size(); ++i)
      MapEvents[i].Present = MapState.EventObjectFlags[i];
    return true;
  }
  // Only -1 means present to the game; the file keeps nothing else.
  for (size_t i = 0; i < MapState.EventObjectFlags.size(); ++i)
    MapState.EventObjectFlags[i] = MapEvents[i].Present == -1 ? -1 : 0;
  SaveMapState();
  return false;
}

// 20 cells of 4 pixels make the 80-pixel sides.
void RedrawAutomap() {
  CreatePictureSurface(kAutomapSlot, 80, 80);
  FillRectOnSlot(kAutomapSlot, 0, 128, 0, 0, 0, 80, 80);
  for (int b = 0; b < kMapSize; ++b)
    for (int a = 0; a < kMapSize; ++a) FillMark(a, b, MapState.AutomapGrid(size_t(a), size_t(b)));
}

void UpdateAutomap() {
  CheckPlayerCell();
  const int x = GameState.PlayerTileX, y = GameState.PlayerTileY;
  // The picture mirrors X: a player at X = 3 is in column 16, 64 pixels from its left edge. Only
  // an unseen cell becomes visited, so an exit mark is kept when the player steps on it.
  uint8_t& here = MapState.AutomapGrid(size_t(19 - x), size_t(y));
  if (here == 0) {
    FillMark(19 - x, y, kVisited);
    here = kVisited;
  }
  for (int i = 0; i < 32; ++i) {
    const MapEventRecord& r = MapEvents[size_t(i)];
    if (r.Present != -1) continue;
    const int dx = std::abs(r.X - x), dy = std::abs(r.Y - y);
    // Takes the player's own cell or one of its four side neighbours, not diagonals. The first
    // present object that matches ends the search, exit or not, so record order decides when
    // several are near.
    if (!((dx == 0 && dy <= 1) || (dy == 0 && dx == 1))) continue;
    // A script may have pushed the object off the grid: it still ends the search, but has
    // no square to mark.
    if (r.X < 0 || r.X >= kMapSize || r.Y < 0 || r.Y >= kMapSize) break;
    for (int c = 0; c < 20; ++c) {
      // A command of 0 among the first 20 makes the object an exit.
      if (r.Commands[size_t(c)] != 0) continue;
      MapState.AutomapGrid(size_t(19 - r.X), size_t(r.Y)) = kExitMark;
      FillMark(19 - r.X, r.Y, kExitMark);
      break;
    }
    break;
  }
  DrawPicture(kAutomapSlot, kAutomapX, kAutomapY, 0, 0, 80, 80);
  // Drawn last, on top of the map, from a strip of 4-pixel markers: facing 2 takes the one at x =
  // 24.
  DrawPicture(0, float(kAutomapX + 4 * (19 - x)), float(kAutomapY + 4 * y),
              float(16 + 4 * GameState.PlayerFacing), 76, 4, 4);
}
