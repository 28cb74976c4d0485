// The exploration loop of a dungeon map.
#include "dungeon/exploration.h"

#include <cmath>

#include "common/config_record.h"
#include "common/numbers.h"
#include "common/random.h"
#include "dungeon/map_events.h"
#include "dungeon/map_loader.h"
#include "dungeon/wandering_enemies.h"
#include "platform/host/backend.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "shell/wipes.h"
#include "town/item_bag.h"
#include "world/backdrops.h"
#include "world/map_files.h"
#include "world/map_state.h"

// Runs a dungeon map frame by frame. Input changes the player's tile and facing in GameState at
// once; the camera globals then chase those values a small step per frame, and TryMove and DoTurn
// refuse to act until the camera has caught up. Scripts, battles and clicks steer the loop through
// shared flags such as LeaveMapFlag, QuitToTitle and InputCooldown. InitExploration has to come
// before the first frame, since it puts the camera exactly on the player's cell.
float CameraPosX = 0;
float CameraPosZ = 0;
int16_t CameraFacingX = 0;
int16_t CameraFacingZ = 0;
int16_t InputCooldown = 0;
uint8_t WavePhase = 0;
std::array<Twinkle, 41> Twinkles;

namespace {

constexpr int kTitleNoBattles = 7;
// The fog's start and end are whole cells.
constexpr float kFogUnit = kCellSize;
constexpr uint8_t kNoEquipment = 99;
constexpr uint8_t kStepOnMode = 1;
constexpr uint8_t kExamineMode = 0;

// PictureY gives the button's row in the picture; the caller gives the column for plain, hovered
// or pressed. Region doubles as the MoveAction value, so a click can go straight to DoMoveAction.
struct ButtonPlace {
  uint8_t Region;
  int16_t X, Y;
  int16_t PictureY;
};
// The six arrow buttons; the examine button is region 4 at (80, 160), picture y 128.
constexpr ButtonPlace kArrows[] = {{0, 144, 176, 0},  {1, 144, 208, 32},  {2, 112, 192, 64},
                                   {3, 176, 192, 96}, {5, 112, 160, 160}, {6, 176, 160, 192}};
constexpr ButtonPlace kExamine = {4, 80, 160, 128};
constexpr int16_t kPlainX = 160, kHoverX = 192, kPressedX = 224;

int PX() { return GameState.PlayerTileX; }
int PY() { return GameState.PlayerTileY; }

bool Inside(int x, int y) { return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize; }

bool IsRetryMap() {
  return GameState.CurrentMapName == "316.map" || GameState.CurrentMapName == "611.map";
}

// The first present object on (x, y) decides: 2 it may be walked over, 0 it blocks; 1
// when none stands there.
uint8_t ObjectTest(int x, int y) {
  for (size_t i = 0; i < 32; ++i) {
    const MapEventRecord& r = MapEvents[i];
    if (r.Present == -1 && r.X == x && r.Y == y) return r.WalkOver != 0 ? 2 : 0;
  }
  return 1;
}

uint8_t TestSide(uint8_t action) {
  const uint8_t side = MoveSide(GameState.PlayerFacing & 3, action);
  return ObjectTest(PX() + kFacingX[side], PY() + kFacingZ[side]);
}

void DrawButton(const ButtonPlace& b, int16_t pictureX) {
  DrawPicture(0, b.X, b.Y, pictureX, b.PictureY, 32, 32);
}

const ButtonPlace* ButtonOf(uint8_t region) {
  for (const ButtonPlace& b : kArrows)
    if (b.Region == region) return &b;
  return region == kExamine.Region ? &kExamine : nullptr;
}

void DrawRetryButton(uint8_t level) {
  DrawWindow(40, 200, 64, 16, level);
  DrawTextWhite(50, 202, "やり直す");
}

void FaceCamera(int16_t fx, int16_t fz) {
  CameraFrame.SetOrientation(SceneFrame, float(fx) / 10.0f, 0, float(fz) / 10.0f, 0, 1, 0);
}

// Puts the player back on column 9 of the same map, at row 8 when EventVars[18] is 908 and at row
// 16 otherwise. The camera position is set along with the tile, or StepCamera would slide across
// the map to reach it.
void Retry() {
  LoadSound("34.wav", 30);
  PlaySound(30);
  WipeOutFrom3D();
  GameState.PlayerTileX = 9;
  GameState.PlayerTileY = GameState.EventVars[18] == 908 ? 8 : 16;
  CameraPosX = kCellSize * float(PX());
  CameraPosZ = kCellSize * float(PY());
  CameraFrame.SetPosition(SceneFrame, CameraPosX, 0, CameraPosZ);
  RunMapEvent(kEntryScript);
  // Cleared after the entry script, so the variable ends at 0 whatever the script stored in it.
  GameState.EventVars[19] = 0;
  WipeInFrom3D();
  Viewport.Render(SceneFrame);
  RMDevice.Update();
}

void DrawEmptyEquipment() {
  if (GameState.EquippedWeapon == kNoEquipment) DrawPicture(0, 8, 202, 256, 32, 16, 32);
  if (GameState.EquippedShield == kNoEquipment) DrawPicture(0, 56, 202, 256, 0, 32, 32);
  if (GameState.EquippedArmour == kNoEquipment) DrawPicture(0, 24, 202, 288, 0, 32, 32);
}

bool CameraFacingAtRest() {
  const uint8_t f = GameState.PlayerFacing & 3;
  return CameraFacingX == 10 * kFacingX[f] && CameraFacingZ == 10 * kFacingZ[f];
}

}  // namespace

// Adding 1 means one side to the left, as in DoTurn: facing 3 with a strafe left gives (3 + 1) % 4
// = 0. The strafe right adds 3 rather than subtracting 1, which would go negative at facing 0.
uint8_t MoveSide(uint8_t facing, uint8_t action) {
  if (facing > 3) return 255;
  switch (action) {
    case kActionForward:
      return facing;
    case kActionBack:
      return uint8_t((facing + 2) % 4);
    case kActionStrafeLeft:
      return uint8_t((facing + 1) % 4);
    case kActionStrafeRight:
      return uint8_t((facing + 3) % 4);
    default:
      return 255;
  }
}

// Green climbs by 30 a phase to 210 at phase 7, flashes near white at 8, then falls from 210 at 9
// to 30 at 15. Above phase 16 the last formula would go negative and wrap.
TwinkleColour TwinkleColourOf(uint8_t phase) {
  if (phase <= 7) return {0, uint8_t(30 * phase), 0};
  if (phase == 8) return {200, 255, 200};
  return {0, uint8_t(480 - 30 * phase), 0};
}

uint8_t TestForwardCell() { return TestSide(kActionForward); }
uint8_t TestBackCell() { return TestSide(kActionBack); }
uint8_t TestStrafeLeftCell() { return TestSide(kActionStrafeLeft); }
uint8_t TestStrafeRightCell() { return TestSide(kActionStrafeRight); }

// Only the tile changes here; StepCamera slides the view after it. The exact float comparison
// works because the camera moves in steps of 0.5 between cells 4 units apart, so it lands on the
// cell's value without rounding error.
bool TryMove(uint8_t action) {
  const int x = PX(), y = PY();
  if (kCellSize * float(x) != CameraPosX || kCellSize * float(y) != CameraPosZ) return false;
  const uint8_t side = MoveSide(GameState.PlayerFacing & 3, action);
  uint8_t test = 0;
  switch (action) {
    case kActionForward:
      test = TestForwardCell();
      break;
    case kActionBack:
      test = TestBackCell();
      break;
    case kActionStrafeLeft:
      test = TestStrafeLeftCell();
      break;
    default:
      test = TestStrafeRightCell();
      break;
  }
  if (test == 0) return true;
  const int tx = x + kFacingX[side], ty = y + kFacingZ[side];
  if (!Inside(tx, ty)) return true;
  // An object that may be walked over (2) carries the player onto a cell without floor; with no
  // object there (1), the missing floor refuses the move.
  if (MapCells(tx, ty, kFloorLayer) == kNoCell && test != 2) return true;
  if (Inside(x, y)) {
    // The wall is read from the cell being left, in the layer of the side crossed. Values 0 and 1
    // block.
    const uint8_t wall = MapCells(x, y, kWallLayer + side);
    if (wall == 0 || wall == 1) return true;
  }
  GameState.PlayerTileX = uint8_t(tx);
  GameState.PlayerTileY = uint8_t(ty);
  return true;
}

uint8_t FindObjectAt(uint8_t& mode) { return FindObjectWith(mode, true); }

// The lowest matching index wins when objects share a cell. Stepping on wants Trigger 1 under the
// player; examining wants Trigger 0 in the cell ahead. With kind31OnOwnCell, examining finds a
// kind-31 object only from its own cell, whatever its Trigger.
uint8_t FindObjectWith(uint8_t mode, bool kind31OnOwnCell) {
  const int x = PX(), y = PY();
  const uint8_t f = GameState.PlayerFacing & 3;
  const int ax = x + kFacingX[f], ay = y + kFacingZ[f];
  for (size_t i = 0; i < 32; ++i) {
    const MapEventRecord& r = MapEvents[i];
    if (r.Present != -1) continue;
    if (mode == kStepOnMode) {
      if (r.X == x && r.Y == y && r.Trigger == 1) return uint8_t(i);
    } else if (kind31OnOwnCell && r.Kind == 31) {
      if (r.X == x && r.Y == y) return uint8_t(i);
    } else if (r.X == ax && r.Y == ay && r.Trigger == 0) {
      return uint8_t(i);
    }
  }
  return kNoObject;
}

void DoTurn(uint8_t action) {
  if (!CameraFacingAtRest()) return;
  if (action == kActionTurnLeft) {
    GameState.PlayerFacing = uint8_t((GameState.PlayerFacing + 1) % 4);
  } else if (action == kActionTurnRight) {
    GameState.PlayerFacing = GameState.PlayerFacing == 0 ? 3 : uint8_t(GameState.PlayerFacing - 1);
  }
}

void DoMoveAction(uint8_t& action) {
  switch (action) {
    case kActionForward:
    case kActionBack:
    case kActionStrafeLeft:
    case kActionStrafeRight:
      TryMove(action);
      break;
    case kActionTurnLeft:
    case kActionTurnRight:
      DoTurn(action);
      break;
    case kActionExamine: {
      uint8_t mode = kExamineMode;
      const uint8_t e = FindObjectAt(mode);
      if (e == kNoObject || InputCooldown != 0) return;
      RunMapEvent(e);
      HoveredHotspot = 255;
      // Later frames lower this to 4, 3, 2, 1 and 0 before they read input, so examining works
      // again on the fifth frame after this one. Keyboard moves and turns do not look at it.
      InputCooldown = 5;
      break;
    }
    default:
      break;
  }
}

void PollKeyboard() { PollKeyboardWith(DoMoveAction); }

void PollKeyboardWith(void (*perform)(uint8_t&)) {
  host::Current().ReadKeyboard(KeyState);
  // The key that closed a message must not examine what is ahead as well.
  ReleaseLockedConfirmKeys();
  const bool shift = KeyState[kKeyLeftShift] != 0 || KeyState[kKeyRightShift] != 0;
  // Up beats down and left beats right, but one of each pair can act in the same frame. The move
  // goes first, so up with left steps in the old facing and then turns. With Shift, a strafe after
  // a successful step is refused, because the camera is no longer on the player's cell.
  uint8_t move = 255, turn = 255;
  if (KeyState[kKeyUp] != 0) {
    move = kActionForward;
  } else if (KeyState[kKeyDown] != 0) {
    move = kActionBack;
  }
  if (KeyState[kKeyLeft] != 0) {
    turn = shift ? kActionStrafeLeft : kActionTurnLeft;
  } else if (KeyState[kKeyRight] != 0) {
    turn = shift ? kActionStrafeRight : kActionTurnRight;
  }
  if (move != 255) perform(move);
  if (turn != 255) perform(turn);
  if (KeyState[kKeyReturn] != 0 || KeyState[kKeySpace] != 0) {
    uint8_t examine = kActionExamine;
    perform(examine);
  }
}

// Contact is judged by tile, and the tile changes the moment a move is made, so a battle can start
// while the camera is still sliding.
void AnimateCamera() {
  StepCamera();
  if (GameState.TitleState[kTitleNoBattles] == 2) return;
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    // A lost battle has sent the game back to the title: no further battles.
    if (QuitToTitle == -1) break;
    const WanderingEnemy& e = MapEnemies[i];
    if (e.Active == -1 && e.X == PX() && e.Y == PY() && e.Cooldown == 0) RunContactBattle(int(i));
  }
}

// Closes the gap by 0.5 a frame, x before z, so a cell of 4 units takes 8 frames. A quarter turn
// takes 10, for instance from (10, 0) through (5, 5) to (0, 10). Positions must be multiples of
// 0.5, or the steps would swing around the target without ever equalling it.
void StepCamera() {
  const float tx = kCellSize * float(PX()), tz = kCellSize * float(PY());
  if (tx != CameraPosX) {
    CameraPosX += tx > CameraPosX ? 0.5f : -0.5f;
  } else if (tz != CameraPosZ) {
    CameraPosZ += tz > CameraPosZ ? 0.5f : -0.5f;
  }
  CameraFrame.SetPosition(SceneFrame, CameraPosX, 0, CameraPosZ);
  const uint8_t f = GameState.PlayerFacing & 3;
  const int16_t fx = int16_t(10 * kFacingX[f]), fz = int16_t(10 * kFacingZ[f]);
  CameraFacingX = int16_t(CameraFacingX + (CameraFacingX < fx ? 1 : CameraFacingX > fx ? -1 : 0));
  CameraFacingZ = int16_t(CameraFacingZ + (CameraFacingZ < fz ? 1 : CameraFacingZ > fz ? -1 : 0));
  FaceCamera(CameraFacingX, CameraFacingZ);
}

void DrawTwinkles() {
  for (Twinkle& t : Twinkles) {
    // An idle spark gets its new place here and is first drawn on the next frame.
    if (t.Phase >= 16) {
      if (OneIn(20)) {
        t.Phase = 0;
        t.X = float(Int(double(Rnd()) * 320));
        t.Y = float(Int(double(Rnd()) * 240));
      }
      continue;
    }
    // The spark rises one pixel a frame: with Y at 100 its line starts at 116 in phase 0 and at
    // 101 in phase 15.
    const TwinkleColour c = TwinkleColourOf(t.Phase);
    DrawScreenLine(c.R, c.G, c.B, t.X, t.Y + 16.0f - float(t.Phase), t.X + 1.0f,
                   t.Y + 17.0f - float(t.Phase));
    ++t.Phase;
  }
}

void SetExplorationFog() {
  // Counted in cells of view depth from the eye: it begins one cell out and is whole just
  // inside the default back clip, so the way ahead stays readable.
  SceneFrame.SetSceneFogParams(1.0f * kFogUnit, 8.0f * kFogUnit, 0.9f);
  SceneFrame.SetSceneFogColor(255, 255, 255);
  SceneFrame.SetSceneFog(ConfigRecord.FogOff == 0);
}

void InitExploration() { InitExplorationWith(255); }

void InitExplorationWith(uint8_t enemyHeading) {
  // An examine on the map left behind must not hold back this map's first clicks.
  InputCooldown = 0;
  // A button still held from the screen before walks nowhere.
  IgnoreHeldButtons();
  ClearHotspots();
  if (ConfigRecord.ShowArrows == 1)
    for (const ButtonPlace& b : kArrows) SetHotspot(b.X, b.Y, 32, 32, b.Region);
  SetHotspot(kExamine.X, kExamine.Y, 32, 32, kExamine.Region);
  // The place is set once here; after that only Active is switched, off in RunExplorationFrame and
  // on in DrawExplorationButtons.
  HotspotTable[kExamine.Region].Active = 0;

  for (size_t i = 0; i < MapEnemies.size(); ++i)
    if (MapEnemies[i].Active == -1) {
      if (enemyHeading <= 3) MapEnemies[i].Heading = enemyHeading;
      ResetEnemyStartState(MapEnemies[i], int(i));
    }

  const float x = kCellSize * float(PX()), z = kCellSize * float(PY());
  CameraFrame.SetPosition(SceneFrame, x + 0.01f, 0, z);
  LightFrame.SetPosition(SceneFrame, x, 0, z);
  CameraFrame.SetOrientation(SceneFrame, 0, 0, 1, 0, 1, 0);
  Viewport.Clear(rm::kClearTarget | rm::kClearDepth | rm::kClearDirty);
  Viewport.Render(SceneFrame);
  RMDevice.Update();

  SetExplorationFog();

  const uint8_t f = GameState.PlayerFacing & 3;
  // Facing and position are snapped to their resting values, so the first frame can accept a turn
  // or a move without a slide before it.
  CameraFacingX = int16_t(10 * kFacingX[f]);
  CameraFacingZ = int16_t(10 * kFacingZ[f]);
  FaceCamera(CameraFacingX, CameraFacingZ);
  CameraPosX = x;
  CameraPosZ = z;
}

bool RunExplorationFrame() {
  // Tested every frame because a script can load another map while this loop keeps running.
  if (IsRetryMap()) {
    SetHotspot(40, 200, 64, 16, kRetryRegion);
  } else {
    HotspotTable[kRetryRegion].Active = 0;
  }
  if (InputCooldown > 0) --InputCooldown;

  PollMouse();
  AnimateCamera();
  AnimateEnemies();
  PollKeyboard();
  UpdateEnemyAI();

  HotspotTable[kExamine.Region].Active = 0;
  if (HoveredHotspot != 255 && LeftClicked != 0 && InputCooldown == 0) {
    // A copy, because examining resets HoveredHotspot while the action is being carried out. The
    // retry region does nothing in DoMoveAction; DrawExplorationButtons handles it.
    uint8_t action = HoveredHotspot;
    DoMoveAction(action);
  }
  if (RightClicked == 1) OpenItemBag();
  uint8_t stepMode = kStepOnMode;
  // Looked up every frame, not just after a move, so a step-on script runs again while the player
  // stays there, unless it removes the object or moves the player.
  const uint8_t stepOn = FindObjectAt(stepMode);
  if (stepOn != kNoObject) RunMapEvent(stepOn);
  if (LeaveMapFlag == -1 || QuitToTitle == -1) return false;

  DrawExplorationView(WavePhase, true);
  DrawExplorationButtons(true);
  FinishExplorationFrame();
  return true;
}

void DrawExplorationView(uint8_t& wavePhase, bool backdrop) {
  ClearScreen();
  SceneFrame.Move(1.0f);
  Viewport.Clear(rm::kClearTarget | rm::kClearDepth | rm::kClearDirty);
  if (!GameState.CurrentMapName.empty() && GameState.CurrentMapName[0] == 'd') {
    // One phase is 2 degrees, so 180 make a full wave. The height swings by 0.5 around -1.3: -0.8
    // at phase 45, -1.8 at phase 135. Object frame 30 is put on the player's cell each frame, so
    // the surface goes along with the player.
    wavePhase = uint8_t((wavePhase + 1) % 180);
    EventObjectFrames[30].SetPosition(
        SceneFrame, kCellSize * float(PX()),
        float(std::sin(double(wavePhase) * 3.1415926535 / 90.0) / 2.0 - 1.3),
        kCellSize * float(PY()));
  }
  if (backdrop && SkyFlag == -1) {
    if (HasTwinkles(GameState.CurrentMapName)) {
      DrawTwinkles();
    } else {
      DrawPicture(7, 0, 0, 0, 0, 320, 240);
    }
  }
  Viewport.Render(SceneFrame);
  RMDevice.Update();
}

uint8_t DrawExplorationButtons(bool kind31OnOwnCell) {
  if (ConfigRecord.ShowArrows == 1)
    for (const ButtonPlace& b : kArrows) DrawButton(b, kPlainX);
  if (HotspotTable[kRetryRegion].Active == -1) DrawRetryButton(0);
  const uint8_t examined = FindObjectWith(kExamineMode, kind31OnOwnCell);
  if (examined != kNoObject) {
    HotspotTable[kExamine.Region].Active = -1;
    DrawButton(kExamine, kPlainX);
  }
  // The hovered picture goes over the plain one and the pressed picture over both, so this order
  // must stay.
  const uint8_t hovered = HoveredHotspot;
  if (const ButtonPlace* b = ButtonOf(hovered)) DrawButton(*b, kHoverX);
  if (hovered == kRetryRegion) DrawRetryButton(1);
  if (hovered != 255 && LeftClicked != 0) {
    if (const ButtonPlace* b = ButtonOf(hovered); b && hovered != kExamine.Region)
      DrawButton(*b, kPressedX);
    if (hovered == kRetryRegion) Retry();
  }
  DrawEmptyEquipment();
  return examined;
}

void FinishExplorationFrame() {
  UpdateAutomap();
  DrawStatusGauges();
  DrawOverlay();
  PresentFrame();
  DoEvents();
}

void RunExploration() {
  InitExploration();
  // A -1 left from the previous map would end this one on its first frame. QuitToTitle is not
  // reset, so a pending quit runs no frame at all.
  LeaveMapFlag = 0;
  WipeInFrom3D();
  while (QuitToTitle != -1 && RunExplorationFrame()) {
  }
}
