// The town menu and the camp.
#include "town/town_menu.h"

#include <array>

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/wipes.h"
#include "town/facility_windows.h"
#include "town/item_bag.h"
#include "town/storage.h"

namespace {

struct TownRegion {
  int16_t X, Y;
  const char* Label;
  int16_t LabelX, LabelY;
};
// Camp, bar, smith, tool shop, horse rental: the region index is the result.
constexpr std::array<TownRegion, 5> kRegions = {{
    {224, 192, "キャンプ", 233, 194},
    {128, 112, "酒場", 148, 114},
    {208, 160, "鍛冶屋", 222, 162},
    {48, 160, "道具屋", 61, 162},
    {16, 64, "馬貸場", 29, 66},
}};
constexpr int16_t kRegionWidth = 64;
constexpr int16_t kRegionHeight = 16;

void LoadTownPicture() { LoadPictureToSurface(1, "town.bmp", 0, 0, 320, 240); }

// The array index becomes the hotspot number, and RunTownMenu returns that number as its result,
// so reordering kRegions changes what each result means.
void SetTownRegions() {
  for (size_t i = 0; i < kRegions.size(); ++i) {
    SetHotspot(kRegions[i].X, kRegions[i].Y, kRegionWidth, kRegionHeight, uint8_t(i));
  }
}

// The hovered region's window is drawn again over its plain one, and the labels come last so that
// neither window covers them. With nothing hovered the value is 255, which fails the size check.
void DrawTownFrame(uint8_t hovered) {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  for (const TownRegion& r : kRegions) DrawWindow(r.X, r.Y, kRegionWidth, kRegionHeight, 0);
  DrawStatusGauges();
  if (hovered < kRegions.size()) {
    DrawWindow(kRegions[hovered].X, kRegions[hovered].Y, kRegionWidth, kRegionHeight, 1);
  }
  for (const TownRegion& r : kRegions) DrawTextWhite(r.LabelX, r.LabelY, r.Label);
  DrawOverlay();
}

}  // namespace

// Both bonuses overwrite instead of adding, so larger amounts drop to 99 and 99999 as well.
// RunTownMenu calls this on every entry, which renews them each time.
void ApplyTownTitleBonuses() {
  if (GameState.TitleState[8] == 2) GameState.ConsumableStock.fill(99);
  if (GameState.TitleState[11] == 2) GameState.Coins = 99999;
}

int16_t RunTownMenu() {
  ClearHotspots();
  LoadTownPicture();
  SetTownRegions();
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  WipeInFromSnapshot();
  LoadTownPicture();
  AnimateWindowsOpen(0, -1);

  GameState.CurrentMapName = "town.map";
  LeaveMapFlag = 0;
  ShowTickerMessage("錆びついた街");
  PlayMusic("viento.mid");
  SetMusicVolume(80);
  ApplyTownTitleBonuses();

  int16_t result = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    const uint8_t hovered = HoveredHotspot;
    // 255 means the cursor is over no region; such a click is ignored.
    if (LeftClicked == 1 && hovered != 255) {
      PlaySound(1);
      result = hovered;
      break;
    }
    if (RightClicked == 1) {
      OpenTownItemMenu();
      // Quitting from the bag screen leaves at once with result still 0, the same value as the
      // camp, so the caller must check QuitToTitle before using it.
      if (QuitToTitle == -1) break;
      // The bag screen used slot 1 and the click regions for its own.
      ClearHotspots();
      LoadTownPicture();
      SetTownRegions();
    }
    DrawTownFrame(hovered);
    PresentFrame();
    DoEvents();
  }
  // Every way out of the loop passes here, so the ticker message does not outlast the menu.
  ClearTickerMessages();
  return result;
}

void OpenCamp() { RunStorageScreen(); }
