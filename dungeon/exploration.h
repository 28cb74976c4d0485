#pragma once
// The frame loop of a dungeon map: the camera that follows the player's cell and facing,
// movement, examining, step-on scripts, the on-screen buttons and the twinkles.
#include <array>
#include <cstdint>

// Camera position in world units; 4 x PlayerTileX and 4 x PlayerTileY at rest.
extern float CameraPosX;
extern float CameraPosZ;
// Camera facing in tenths, -10 to 10; the facing's vector at rest.
extern int16_t CameraFacingX;
extern int16_t CameraFacingZ;
// Frames during which mouse actions and examining are ignored (5 after examining and
// after a battle).
extern int16_t InputCooldown;
// Phase 0-179 of the water surface of area "d".
extern uint8_t WavePhase;

struct Twinkle {
  float X = 0, Y = 0;  // logical-screen position
  uint8_t Phase = 0;   // 0-15 drawn, 16 idle
};
extern std::array<Twinkle, 41> Twinkles;

// The player actions; the on-screen button of action n is click region n.
enum MoveAction : uint8_t {
  kActionForward = 0,
  kActionBack = 1,
  kActionTurnLeft = 2,
  kActionTurnRight = 3,
  kActionExamine = 4,
  kActionStrafeLeft = 5,
  kActionStrafeRight = 6,
};
inline constexpr uint8_t kRetryRegion = 7;
inline constexpr uint8_t kNoObject = 255;

// Runs until LeaveMapFlag or QuitToTitle is -1.
void RunExploration();
// One frame of the loop, presented; false (nothing drawn) when the map is being left.
bool RunExplorationFrame();
// Buttons, enemies' start state, camera and light at the player's cell, one render, fog.
void InitExploration();
// The scene fog of the dungeon view, on the current SceneFrame (off when the settings
// say so). A map changed by a script keeps the view's fog this way.
void SetExplorationFog();
// The camera's slide and turn of this frame, then the battles of enemies the player
// walked into.
void AnimateCamera();
// Performs the actions of the keys held down.
void PollKeyboard();
// Action 0-6; 7 and above do nothing.
void DoMoveAction(uint8_t& action);
// Mode 1: the step-on object under the player; any other mode: the object to examine.
// The object index, or 255.
uint8_t FindObjectAt(uint8_t& mode);
// The object test of the cell that a move would enter: 1 no present object there, 2 the
// first present object there may be walked over, 0 it blocks.
uint8_t TestForwardCell();
uint8_t TestBackCell();
uint8_t TestStrafeLeftCell();
uint8_t TestStrafeRightCell();
// Draws the sparks over the backdrop of maps 500-502 and lets idle ones restart.
void DrawTwinkles();

// Pieces of the loop that the tutorial map runs with its own rules.
// InitExploration, with every active enemy given heading 0-3 first (255 keeps theirs).
void InitExplorationWith(uint8_t enemyHeading);
// The camera's slide and turn of this frame, without the battles.
void StepCamera();
// PollKeyboard, performing the actions through `perform`.
void PollKeyboardWith(void (*perform)(uint8_t&));
// Move action 0, 1, 5 or 6: false when the camera has not reached the player's cell (nothing
// done), true once the move is made or refused by an object, the edge, the floor or a wall.
bool TryMove(uint8_t action);
// Turn action 2 or 3, once the camera faces the player's facing.
void DoTurn(uint8_t action);
// FindObjectAt; without kind31OnOwnCell a kind-31 object is found like any other.
uint8_t FindObjectWith(uint8_t mode, bool kind31OnOwnCell);
// The 3D view of a frame: the water of area "d" by wavePhase, the backdrop or twinkles
// when `backdrop`, the render.
void DrawExplorationView(uint8_t& wavePhase, bool backdrop);
// Arrow, examine and retry buttons with hover and press, and the empty-equipment icons;
// the object to examine (FindObjectWith mode 0), or 255.
uint8_t DrawExplorationButtons(bool kind31OnOwnCell);
// Auto-map, gauges, overlay, then the frame presented.
void FinishExplorationFrame();

// The pure rules, shared with the tests.
// The side of the player's cell that a move crosses (0-3), for facing 0-3 and action 0,
// 1, 5 or 6; 255 for any other action.
uint8_t MoveSide(uint8_t facing, uint8_t action);
// The colour of a twinkle in phase 0-15, as RGB.
struct TwinkleColour {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TwinkleColour&) const = default;
};
TwinkleColour TwinkleColourOf(uint8_t phase);
