// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "dungeon/map_state.h"
#include "dungeon/tutorial_map.h"
#include "shell/flags.h"
#include "shell/gauges.h"
#include "shell/station.h"
#include "shell/wipes.h"
#include "town/bar.h"
#include "town/opening.h"
#include "town/shop.h"
#include "town/smith.h"
#include "town/town_menu.h"

void PlayOpening() {}

void LoadMap(const std::string&) {}
void RunExploration() {}
void RunTutorialMap() {}
void SaveMapState() {}

void VisitBar() {}
void VisitSmith() {}
void VisitShop() {}

std::array<int16_t, 2> GaugeDisplay{};
void WipeOutFromSnapshot() {}
int16_t RunStationScreen() { return 255; }
// Until the town exists, entering it leaves for the title as Esc would.
int16_t RunTownMenu() {
  QuitToTitle = -1;
  return 0;
}
void OpenCamp() {}
