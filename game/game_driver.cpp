// The game driver: set-up, then the title loop and, inside it, the town loop for the
// whole life of the program. Every screen unwinds back here through the control flags.
#include "game/game_driver.h"

#include <string>

#include "common/config_record.h"
#include "common/random.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "dungeon/tutorial_map.h"
#include "game/continue_screen.h"
#include "game/station.h"
#include "game/title_screen.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/object_models.h"
#include "shell/sound.h"
#include "shell/wipes.h"
#include "town/bar.h"
#include "town/opening.h"
#include "town/shop.h"
#include "town/smith.h"
#include "town/town_menu.h"
#include "world/areas.h"
#include "world/game_data.h"
#include "world/journal.h"
#include "world/new_game.h"

namespace {

enum TownChoice : int16_t { kCamp = 0, kBar = 1, kSmith = 2, kShop = 3, kStation = 4 };
constexpr int16_t kWarpReturn = 3;

void ResetGauges() {
  const uint8_t armour = GameState.EquippedArmour;
  GaugeDisplay[0] = (armour == 99 || armour >= GameState.ArmourDurability.size())
                        ? int16_t(1)
                        : int16_t(GameState.ArmourDurability[armour] + 1);
  GaugeDisplay[1] = GameState.MagicPoints;
}

void PlaceAtEntry(uint8_t facing, uint8_t x, uint8_t y) {
  GameState.PlayerFacing = facing;
  GameState.PlayerTileX = x;
  GameState.PlayerTileY = y;
}

// A journal page saved inside a dungeon was just loaded: back into its map.
void ResumeLoadedMap() {
  ResumeFlag = 0;
  WipeOutFromSnapshot();
  ReleaseObjectModels();
  LoadObjectModels();
  const std::string map = GameState.CurrentMapName;
  LoadMap(map);
  ShowTickerMessage(LocationNameOf(map.substr(0, 1)));
  RunExploration();
}

void VisitFacility(void (*visit)()) {
  WipeOutFromSnapshot();
  SetMusicVolume(60);
  visit();
  WipeOutFromSnapshot();
}

// False when Esc in the tutorial sent the player back to the title.
bool TravelFromStation(int16_t destination) {
  WipeOutFromSnapshot();
  StopMusic();
  ReleaseObjectModels();
  LoadObjectModels();
  std::string map;
  switch (destination) {
    case 0:
      if (TutorialSeen == 0) {
        PlaceAtEntry(3, 9, 2);
        TutorialSeen = 1;
        LoadMap("099.map");
        RunTutorialMap();
        if (QuitToTitle == -1) return false;
      }
      PlaceAtEntry(3, 9, 2);
      map = "000.map";
      break;
    case 1:
      PlaceAtEntry(3, 8, 3);
      map = "021.map";
      break;
    case 2:
      PlaceAtEntry(3, 10, 3);
      map = "035.map";
      break;
    default:
      // A checked journal page holds the warp point within 0-19 and 0-3.
      PlaceAtEntry(uint8_t(GameState.WarpReturnFacing), uint8_t(GameState.WarpReturnX),
                   uint8_t(GameState.WarpReturnY));
      map = GameState.WarpReturnMap;
      break;
  }
  LoadMap(map);
  RunExploration();
  return true;
}

// One pass of the town loop; false when the tutorial was left for the title.
bool TownPass() {
  if (ResumeFlag == -1) {
    ResumeLoadedMap();
    if (QuitToTitle == -1) return true;
  }
  switch (RunTownMenu()) {
    case kCamp:
      OpenCamp();
      break;
    case kBar:
      VisitFacility(VisitBar);
      break;
    case kSmith:
      VisitFacility(VisitSmith);
      break;
    case kShop:
      VisitFacility(VisitShop);
      break;
    case kStation: {
      WipeOutFromSnapshot();
      const int16_t destination = RunStationScreen();
      if (destination >= 0 && destination <= kWarpReturn && !TravelFromStation(destination))
        return false;
      break;
    }
    default:
      break;
  }
  return true;
}

}  // namespace

void RunGame() {
  Randomize(uint32_t(timeGetTime()));
  InitDirectX();
  LoadGameData();
  if (ConfigRecord.ShowMouse == 0) {
    while (ShowCursor(false) >= 0) DoEvents();
  }

  for (;;) {
    StopAllSounds();
    QuitToTitle = 0;
    switch (RunTitleScreen()) {
      case 0:
        InitNewGame();
        StartNewGame();
        break;
      case 1:
        if (RunContinueScreen() == 255) {
          // Straight back to the title, without its intro.
          QuitToTitle = -1;
          ResumeFlag = -1;
        }
        break;
      default:
        ShutdownSystem();
        EndProgram(0);
    }
    ResetGauges();
    if (QuitToTitle != 0) {
      DoEvents();
      continue;
    }
    while (QuitToTitle != -1) {
      const bool stay = TownPass();
      DoEvents();
      if (!stay) break;
    }
  }
}
