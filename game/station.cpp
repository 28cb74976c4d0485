/*
 * Lets the player choose a destination with the mouse and returns its code to the driver.
 * StationEntries builds the list once, and that list then serves the hotspots, the drawing and the
 * clicks. A hotspot's number is a position in the list, not a destination code; number 3 is free
 * for the warp return because the list never exceeds three entries.
 */
#include "game/station.h"

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/wipes.h"
#include "town/facility_windows.h"

namespace {

constexpr uint8_t kWarpRegion = 3;
constexpr int16_t kWarpResult = 3;
constexpr int16_t kCancelled = 255;
const char* const kWarpLabel = "ワープ元へ戻る";

void DrawBackground() { DrawPicture(1, 0, 0, 0, 0, 320, 240); }

void DrawEntry(int16_t x, int16_t y, const std::string& label, uint8_t level) {
  DrawWindow(x, y, 112, 16, level);
  DrawTextWhite(int16_t(x + 4), int16_t(y + 2), label);
}

}  // namespace

std::vector<StationEntry> StationEntries(uint8_t stationCode) {
  std::vector<StationEntry> entries = {{"蛇の道入り口", 0}};
  // The code is read by its decimal digits: 11 adds the cave, 101 the passage, 111 both. With 101
  // the passage stands at position 1 but keeps code 2, so callers must use Code and not the
  // position.
  if (stationCode == 11 || stationCode == 111) entries.push_back({"隠された洞穴", 1});
  if (stationCode == 101 || stationCode == 111) entries.push_back({"神殿の秘密通路", 2});
  return entries;
}

int16_t RunStationScreen() {
  LoadPictureToSurface(1, "station.bmp", 0, 0, 320, 240);
  WipeInFromSnapshot();
  ClearHotspots();

  const std::vector<StationEntry> entries = StationEntries(GameState.StationCode);
  for (size_t j = 0; j < entries.size(); ++j) {
    SetHotspot(16, int16_t(16 + 16 * j), 112, 16, uint8_t(j));
  }
  const bool warp = !GameState.WarpReturnMap.empty();
  if (warp) SetHotspot(140, 16, 112, 16, kWarpRegion);

  AnimateWindowsOpen(0, 100);
  GlideCursorTo(74, 24);

  int16_t result = kCancelled;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawBackground();
    // 64 rows: the window's lower edge lies below the screen.
    DrawWindow(0, 192, 320, 64, 0);
    DrawTextWhite(4, 194, "行き先を選んでください。");
    for (size_t j = 0; j < entries.size(); ++j) {
      DrawEntry(16, int16_t(16 + 16 * j), entries[j].Label, 0);
    }
    if (warp) DrawEntry(140, 16, kWarpLabel, 0);

    const uint8_t h = HoveredHotspot;
    // The hovered entry is drawn a second time over its plain version, at level 1. The size test
    // also rejects the warp region and the value for no hotspot.
    if (h < entries.size()) DrawEntry(16, int16_t(16 + 16 * h), entries[h].Label, 1);
    if (h == kWarpRegion && warp) DrawEntry(140, 16, kWarpLabel, 1);

    if (LeftClicked == 1 && h < entries.size()) {
      result = entries[h].Code;
      break;
    }
    if (LeftClicked == 1 && h == kWarpRegion && warp) {
      result = kWarpResult;
      break;
    }
    if (RightClicked == 1) {
      result = kCancelled;
      break;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  // Leaving for the title overrides a destination clicked in the same frame, so the driver does
  // not start a journey.
  if (QuitToTitle == -1) result = kCancelled;
  return result;
}
