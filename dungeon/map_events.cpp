// The event-script interpreter.
#include "dungeon/map_events.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>

#include "common/numbers.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "dungeon/puzzles.h"
#include "dungeon/story_scenes.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_over.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/object_models.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "shell/wipes.h"
#include "town/acquisition.h"
#include "world/map_files.h"
#include "world/map_state.h"
#include "world/message_window.h"

namespace {

// Runs the command scripts attached to map events. RunMapEvent walks a slot counter through a
// record and hands each slot to RunCommand, which reads up to three text arguments, changes game
// state or calls a scene, and says whether the script is over. Conditions work by moving that same
// counter forward. A number argument that does not fit throws ScriptArgumentError, which
// RunMapEvent catches, so just that script ends and what its earlier slots did stays done.
constexpr int kSlots = 25;
constexpr uint8_t kNoArmour = 99;

enum Command : int16_t {
  kGoToMap = 0,
  kSetModel = 1,
  kTrap = 5,
  kGiveItem = 6,
  kSetVariable = 7,
  kRemoveObject = 8,
  kIf = 9,
  kElse = 10,
  kEndIf = 11,
  kMessage = 13,
  kMoveObject = 14,
  kCoins = 15,
  kScene = 16,
  kMemo = 17,
  kSpellNote = 18,
  kSound = 19,
  kEnd = 20,
};

// The first slot from `from` on that holds `command`, or -1.
int FindCommand(const MapEventRecord& r, int from, int16_t command) {
  // The first match counts, with no regard to nesting.
  for (int s = from; s < kSlots; ++s)
    if (r.Commands[size_t(s)] == command) return s;
  return -1;
}

int16_t Index(const std::string& text, int32_t high, const char* what) {
  return ScriptNumber(text, 0, high, what);
}
int16_t Value(const std::string& text, const char* what) {
  return ScriptNumber(text, std::numeric_limits<int16_t>::min(),
                      std::numeric_limits<int16_t>::max(), what);
}

// Leaving for another map or the town. The state of the map being left is saved first.
void GoToMap(const std::string& map, const std::string& x, const std::string& y) {
  if (map == "town.map") {
    WipeOutFrom3D();
    StopAllSounds();
    // The decimal digits serve as switches: 021.map raises the tens digit and 035.map the
    // hundreds, each only while it is still 0. A code of 3 becomes 13 and then 113; leaving again
    // adds nothing.
    uint8_t& code = GameState.StationCode;
    // The extra station destinations open on leaving these two maps.
    if (GameState.CurrentMapName == "021.map" && (code % 100) / 10 == 0) {
      code = uint8_t(code + 10);
    } else if (GameState.CurrentMapName == "035.map" && code / 100 == 0) {
      code = uint8_t(code + 100);
    }
    SaveMapState();
    LeaveMapFlag = -1;
    return;
  }
  // Both tiles are checked before anything changes, so a bad one throws with the player still in
  // place on the old map.
  const int16_t tileX = Index(x, kMapSize - 1, "tile X");
  const int16_t tileY = Index(y, kMapSize - 1, "tile Y");
  WipeOutFrom3D();
  GameState.PlayerTileX = uint8_t(tileX);
  GameState.PlayerTileY = uint8_t(tileY);
  // The exploration loop keeps running across the change, so the camera is put on the new tile
  // here instead of sliding to it.
  CameraPosX = kCellSize * float(tileX);
  CameraPosZ = kCellSize * float(tileY);
  CameraFrame.SetPosition(SceneFrame, CameraPosX, 0, CameraPosZ);
  SaveMapState();
  LoadMap(map);
  WipeInFrom3D();
}

void Trap(const std::string& amount) {
  const int16_t damage = Value(amount, "damage");
  PlaySound(19);
  const uint8_t worn = GameState.EquippedArmour;
  if (worn == kNoArmour) return;
  if (worn >= GameState.ArmourDurability.size()) {
    throw ScriptArgumentError("the worn armour " + std::to_string(worn) + " has no durability");
  }
  int16_t& durability = GameState.ArmourDurability[worn];
  // Worked out in 32 bits, where two 16-bit values cannot overflow, then clamped: -30000 less
  // 10000 is stored as -32768. Exactly 0 also ends the game, so damage 10 on durability 10 is
  // enough.
  const int32_t left = int32_t(durability) - int32_t(damage);
  durability = int16_t(std::clamp<int32_t>(left, std::numeric_limits<int16_t>::min(),
                                           std::numeric_limits<int16_t>::max()));
  if (left <= 0) ShowGameOver();
}

void MoveObject(const std::string& animated, int16_t o, int16_t d) {
  MapEventRecord& r = MapEvents[size_t(o)];
  int16_t x = r.X, y = r.Y;
  // Refused as a wall refuses the player: nothing moves off the grid.
  if (!StepCell(x, y, d)) return;
  rm::Frame& frame = EventObjectFrames[size_t(o)];
  // The slide starts from the old cell, so the record is updated after it. Any argument but "0"
  // puts the object on the new cell at once.
  if (animated == "0") AnimateSlide(frame, r.X, r.Y, d);
  r.X = x;
  r.Y = y;
  frame.SetPosition(SceneFrame, kCellSize * float(x), 0, kCellSize * float(y));
}

// Scene of command 16; true when it ends the script.
bool RunScene(const std::string& name, uint8_t event) {
  if (name == "4") {
    RunBlockPuzzle(event);
    return false;
  }
  if (name == "13") return StepOnPlate(event);
  if (name == "14") {
    ApplyPlateLayout();
    return false;
  }
  if (name == "15") {
    ApplyPlateLayoutInverted();
    return false;
  }
  if (name == "16") {
    StorePlateLayout();
    return false;
  }
  if (name == "17") {
    RestorePlateLayout();
    return false;
  }
  return RunStoryScene(name, event);
}

// Runs slot c; true when the command ends the script. c may move to a skip target.
bool RunCommand(uint8_t event, int& c) {
  MapEventRecord& r = MapEvents[event];
  const int16_t command = r.Commands[size_t(c)];
  // Copies: a map load replaces the record the arguments come from.
  const std::string a1 = r.Args(size_t(c), 0);
  const std::string a2 = r.Args(size_t(c), 1);
  const std::string a3 = r.Args(size_t(c), 2);
  switch (command) {
    case kGoToMap:
      if (a1.empty()) return false;
      GoToMap(a1, a2, a3);
      // The slots now belong to the new map's record, so the old script must not run on.
      return true;
    case kSetModel: {
      uint8_t object = uint8_t(Index(a1, 31, "object"));
      uint8_t model = uint8_t(Index(a2, kObjectKinds - 1, "model"));
      SetObjectModel(object, model);
      return false;
    }
    case kTrap:
      Trap(a1);
      return false;
    case kGiveItem:
      return GiveFoundItem(Value(a1, "item code"), a2) == 0;
    case kSetVariable: {
      const int16_t variable = Index(a1, 30, "variable");
      GameState.EventVars[size_t(variable)] = Value(a2, "value");
      return false;
    }
    case kRemoveObject:
      RemoveEventObject(Index(a1, 31, "object"));
      return false;
    case kIf: {
      const int16_t variable = Index(a1, 30, "variable");
      const int16_t value = Value(a2, "value");
      if (GameState.EventVars[size_t(variable)] != value) {
        // c stops on the Else slot and the loop's ++c goes on behind it. With If in slot 2, Else
        // in 5 and EndIf in 7, a failed test continues at slot 6; a passed one runs 3 and 4, then
        // Else jumps to 7. Without an Else, a failed test skips nothing.
        if (const int s = FindCommand(r, c, kElse); s >= 0) c = s;
      }
      return false;
    }
    case kElse:
      if (const int s = FindCommand(r, c, kEndIf); s >= 0) c = s;
      return false;
    case kMessage:
      ShowMessage(a1, 0);
      // RunExplorationFrame and the button drawing read these flags later in the same frame, so a
      // click made during the message would act on the map too.
      LeftClicked = 0;
      RightClicked = 0;
      return false;
    case kMoveObject: {
      const int16_t object = Index(a2, 31, "object");
      MoveObject(a1, object, Value(a3, "direction"));
      return false;
    }
    case kCoins: {
      const int16_t amount = Value(a1, "coins");
      LoadSound("40.wav", 30);
      PlaySound(30);
      GainCoins(amount);
      return false;
    }
    case kScene:
      return RunScene(a1, event);
    case kMemo:
      GameState.MemoFound[size_t(Index(a1, 14, "memo"))] = 1;
      return false;
    case kSpellNote:
      GameState.SpellKnown[size_t(Index(a1, 16, "spell"))] = 1;
      return false;
    case kSound:
      LoadSound(a1 + ".wav", 30);
      PlaySound(30);
      return false;
    case kEnd:
      return true;
    default:
      // Unknown commands are passed over, as is EndIf, which is no more than a place to jump to.
      return false;
  }
}

}  // namespace

// Blank text leaves ok false and throws; it does not count as 0.
int16_t ScriptNumber(const std::string& text, int32_t low, int32_t high, const char* what) {
  size_t begin = text.find_first_not_of(' ');
  const size_t end = text.find_last_not_of(' ');
  double value = 0;
  bool ok = false;
  if (begin != std::string::npos) {
    if (text[begin] == '+') ++begin;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // Decimal text only: no "inf", "nan" or exponent-only forms.
    if (first < last && (*first == '-' || *first == '.' || (*first >= '0' && *first <= '9'))) {
      // The whole text must be used up: "1e3" stops after the 1 and is refused. isfinite catches
      // "-inf", which gets past the first-character test.
      const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
      ok = ec == std::errc() && ptr == last && std::isfinite(value);
    }
  }
  // The range is tested after rounding: with a high of 31, "31.4" passes as 31 while "31.5"
  // becomes 32 and is refused.
  const double rounded = std::nearbyint(value);
  if (!ok || rounded < double(low) || rounded > double(high)) {
    throw ScriptArgumentError(std::string(what) + " \"" + text + "\" is outside " +
                              std::to_string(low) + "-" + std::to_string(high));
  }
  return CInt(rounded);
}

void RemoveEventObject(int16_t k) {
  MapEventRecord& r = MapEvents[size_t(k)];
  if (r.Present == -1) {
    // Out of sight above the map.
    EventObjectFrames[size_t(k)].SetPosition(SceneFrame, 0, 50, 0);
    r.Present = 0;
  }
  // Cleared even when the object was already gone. The record keeps its cell, but the move and
  // examine tests skip it while Present is not -1.
  MapState.EventObjectFlags[size_t(k)] = 0;
}

void RunMapEvent(uint8_t event) {
  // Declared outside the try so that the handler can name the slot that failed.
  int c = 0;
  try {
    if (event >= kMapEventCount) {
      throw ScriptArgumentError("there is no event record " + std::to_string(event));
    }
    for (; c < kSlots; ++c) {
      if (RunCommand(event, c)) return;
      // Keeps the remaining slots from running once a command has led to a return to the title.
      if (QuitToTitle == -1) return;
    }
  } catch (const ScriptArgumentError& e) {
    // Scripts are data: a broken one ends, the game goes on.
    const std::string where = GameState.CurrentMapName + " record " + std::to_string(event) +
                              " slot " + std::to_string(c);
    std::cerr << "tolvane: " << where << ": " << e.what() << '\n';
    ShowTickerMessage("script error: " + where);
  }
}
