/*
 * One inline function assigns a fixed start value to the globals of the battle, dungeon, shell and
 * world code, and that is all it does: it takes nothing, returns nothing and starts no subsystem.
 * A run that begins after it therefore sees none of the values an earlier run left in them. A
 * global the list does not name keeps its last value, so new run state has to be added here by
 * hand.
 */
#pragma once
// The process-wide state one program run leaves behind, put back as at program start, so
// that tests in one process do not see each other's runs.
#include "battle/battle.h"
#include "battle/boss_battle.h"
#include "battle/field_magic.h"
#include "battle/magic_circle.h"
#include "battle/tutorial_battle.h"
#include "dungeon/exploration.h"
#include "dungeon/tutorial_map.h"
#include "dungeon/wandering_enemies.h"
#include "shell/display.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "world/map_state.h"

namespace test_support {

// Zero is not the resting value everywhere: HoveredHotspot and FieldEffectKind go back to 255.
// ActiveBattle and ActiveBattleHooks hold addresses, so emptying the battle states would not
// change what they point at; they are set to the ordinary battle.
inline void ResetProcessState() {
  GameState = GameStateType{};
  QuitToTitle = LeaveMapFlag = ResumeFlag = 0;
  TutorialSeen = 0;
  TutorialDone = TutorialInputCooldown = 0;
  TutorialMapStep = 0;
  JournalIndex = JournalIndexType{};
  JournalIndexLoaded = false;
  LastFrameTime = FrameCount = PlayTimeTick = 0;
  CurrentFps = 0;
  AverageFps = 0.0f;
  KeyState = {};
  KeyLock = 0;
  ConfirmKeysLocked = false;
  CursorX = CursorY = 0.0f;
  LeftClicked = RightClicked = 0;
  ButtonLatch = 0;
  MouseState = {};
  HotspotTable = {};
  HoveredHotspot = 255;
  GlideIndex = 0;
  PressBeforeRest = CursorGliding = false;
  GlideStepsX = {};
  GlideStepsY = {};
  TickerLines = {};
  SoundSlot = {};
  CurrentMusicName.clear();
  MusicSegmentFile.clear();
  GaugeDisplay = {};
  BlinkCounter = BlinkDirection = 0;
  SkyFlag = 0;
  OrdinaryBattle = BattleStateType{};
  BossBattleState = BattleStateType{};
  BossEnemyData = {};
  BossSlots = BossSlotsType{};
  ElementAura = {};
  ActiveBattle = &OrdinaryBattle;
  ActiveBattleHooks = &kOrdinaryBattleHooks;
  TutorialBattleState = BattleStateType{};
  TutorialBattleStep = 0;
  TutorialBattleStepTimer = 0;
  CircleVertices = {};
  CircleVertexCount = 0;
  CirclePrevCursorX = CirclePrevCursorY = 0.0f;
  CircleLastVertexX = CircleLastVertexY = 0.0f;
  CircleDrawing = 0;
  FieldVertexCount = CircleCellSize = CircleOriginX = CircleOriginY = CircleMaxDY = 0;
  CircleXDigits.clear();
  CircleYDigits.clear();
  FieldVertexSparkles = {};
  FieldShots = {};
  FieldEffectKind = 255;
  FieldEffectTimer = 0;
  FieldWallRect = {};
  MapEnemies = {};
  InputCooldown = 0;
  WavePhase = 0;
  Twinkles = {};
  MapState = MapStateType{};
}

}  // namespace test_support
