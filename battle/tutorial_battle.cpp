// The tutorial battle: its loop, the lesson's step hooks, captions and mouse pictures. The
// procedures run the ordinary engine on TutorialBattleState with the lesson's hooks.
#include "battle/tutorial_battle.h"

#include <vector>

#include "battle/battle_records.h"
#include "common/numbers.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_over.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "world/areas.h"

// Walks a lesson forward through battle events, clicks and frame counts. Hooks called by the
// engine carry it from step 0 to 6, the escape handler from 6 to 9, and the caption routine from 9
// to 11 by time alone. The caption, the mouse picture, the hold on attacks and the enemy's refill
// all follow from this one number. Only a swing that misses moves it back up a loop, between 4 and
// 5.
uint8_t TutorialBattleStep = 0;
int16_t TutorialBattleStepTimer = 0;
BattleStateType TutorialBattleState;

namespace {

constexpr uint8_t kHintSlot = 8;

uint8_t& Step() { return TutorialBattleStep; }
int16_t& Timer() { return TutorialBattleStepTimer; }

// Starting from 3 (first try) or 5 (after a miss) leads to the same step 4. While already in step
// 4 nothing changes, so further charging does not restart the caption's timer.
void OnChargeStepped() {
  if (Step() == 3 || Step() == 5) {
    Step() = 4;
    Timer() = 0;
  }
}

// A swing that ends while the step is still 4 has not landed, so the player is asked to charge
// again. After a hit the step is already 6 and this does nothing.
void OnSwingEnded() {
  if (Step() == 4) {
    Step() = 5;
    Timer() = 0;
  }
}

// Three blocks take the step from 0 to 3; later blocks count for nothing.
void OnShotBlocked() {
  if (Step() < 3) ++Step();
}

void OnSwordLands() {
  if (Step() == 4) {
    Step() = 6;
    Timer() = 0;
  }
}

bool AttacksHeld() { return Step() >= 3 && Step() <= 10; }

// Filled by position: the first four hooks share one signature, so swapping two would still
// compile and break the lesson.
constexpr BattleHooks kTutorialHooks{OnChargeStepped, OnSwingEnded, OnShotBlocked,
                                     OnSwordLands,    AttacksHeld,  true};

// The engine on the tutorial's state and hooks for as long as it lives; nests.
class TutorialScope {
 public:
  // The previous pointers are kept rather than assumed, so a wrapper called inside
  // RunTutorialBattle puts the tutorial's state back, and only the outermost scope returns to the
  // state before.
  TutorialScope() : state_(ActiveBattle), hooks_(ActiveBattleHooks) {
    ActiveBattle = &TutorialBattleState;
    ActiveBattleHooks = &kTutorialHooks;
  }
  ~TutorialScope() {
    ActiveBattle = state_;
    ActiveBattleHooks = hooks_;
  }
  TutorialScope(const TutorialScope&) = delete;
  TutorialScope& operator=(const TutorialScope&) = delete;

 private:
  BattleStateType* state_;
  const BattleHooks* hooks_;
};

bool OnAreaSix() { return !GameState.CurrentMapName.empty() && GameState.CurrentMapName[0] == '6'; }

// The mouse pictures A-F of the tutorial sheet.
void Hint(char which) {
  switch (which) {
    case 'A':
      DrawPicture(kHintSlot, 0, 128, 64, 0, 64, 96);
      break;
    case 'B':
      DrawPicture(kHintSlot, 0, 128, 128, 0, 64, 96);
      break;
    case 'C':
      DrawPicture(kHintSlot, 0, 128, 128, 0, 64, 64);
      break;
    case 'D':
      DrawPicture(kHintSlot, 0, 128, 64, 0, 64, 64);
      break;
    case 'E':
      DrawPicture(kHintSlot, 0, 128, 192, 0, 64, 64);
      break;
    default:
      // F starts at 192, right below the 64 rows that C and D fill from 128, so step 6 can swap
      // the upper part while F stays still.
      DrawPicture(kHintSlot, 0, 192, 64, 64, 64, 32);
      break;
  }
}

}  // namespace

int16_t RunTutorialBattle(uint8_t& kind) {
  TutorialScope scope;
  BattleStateType& b = TutorialBattleState;
  int16_t result = 0;
  TutorialSetUpBattle(kind);
  ShiftMapEnemies(-100);
  Render3DView();
  b.BattleStartTime = timeGetTime();
  PlaySound(9);
  PlayMusic("terror.mid");
  FillRect(255, 255, 255, 0, 0, 320, 240);
  PresentFrame();

  // A quit leaves the loop with result still 0, the same value as a win.
  while (QuitToTitle != -1) {
    PollMouse();
    if (b.BarrierTimer > 0) --b.BarrierTimer;
    // The mode is read once a frame, so a handler that changes it takes effect in the next frame.
    switch (b.BattleInputMode) {
      case 0:
        TutorialUpdateAimMode();
        break;
      case 1:
        TutorialUpdateSwordCharge();
        break;
      case 2:
        TutorialUpdateSwordSwing();
        break;
      case 4:
        TutorialUpdateEscape();
        break;
      default:
        break;
    }
    TutorialUpdateEnemy();
    TutorialMoveBattleObjects();
    // Drawn before the collisions: they use this frame's shield box.
    TutorialDrawBattle();
    DrawTutorialCaption();
    DrawTutorialMouseHint();
    const uint8_t state = TutorialResolveCollisions();
    if (state == 0) {
      TutorialShowVictory();
      result = 0;
      break;
    }
    if (state == 1) {
      ShowGameOver();
      result = 1;
      break;
    }
    PresentFrame();
    DoEvents();
  }

  // Runs after a win, a loss and a quit alike, while the outer scope still holds the tutorial's
  // state.
  TutorialEndBattleEffects();
  ShiftMapEnemies(10);
  if (!OnAreaSix()) PlayAreaMusic(GameState.CurrentMapName);
  return result;
}

// Has side effects: each call is one tick of the lesson's clock, so it must run once per frame.
std::vector<const char*> AdvanceTutorialCaption() {
  int16_t& t = Timer();
  std::vector<const char*> lines;
  switch (Step()) {
    case 0:
    case 1:
    case 2:
      lines = {"戦闘ではマウスのみを使います。",
               "マウスで盾を動かして、敵の攻撃を防御しましょう。"};
      break;
    case 3:
      lines = {"次に、敵に攻撃をしてみましょう。",
               "マウス左ボタンを押しっぱなしでチャージを開始します。"};
      break;
    case 4:
      // Without a charge in progress the timer stands still, and the gauge text resumes where it
      // stopped.
      if (TutorialBattleState.BattleInputMode != 1) {
        lines = {"マウスの左ボタンを離すとチャージをキャンセルします。",
                 "チャージはやり直しとなります。"};
        break;
      }
      // Wraps from 299 to 0: the first text shows for 120 frames, the second for 180, then they
      // repeat.
      t = int16_t(Mod(t + 1, 300));
      if (t < 120) {
        lines = {"剣アイコンの下にあるゲージが", "現在のチャージ状況です。",
                 "隙を狙って最大チャージを目指しましょう。"};
      } else {
        lines = {"チャージはできましたか？", "そのままマウスを思いっきり動かしてみましょう。"};
      }
      break;
    case 5:
      lines = {"もう一度チャージをして、今度は敵を斬り付けましょう。"};
      break;
    case 6:
      t = int16_t(Mod(t + 1, 300));
      if (t < 120) {
        lines = {"攻撃はできましたか？", "この防御と攻撃が戦闘の基本になります。"};
      } else {
        lines = {"次に逃走方法です。", "画面外を左クリックしてみてください。"};
      }
      break;
    case 7:
      t = int16_t(Mod(t + 1, 300));
      lines = {"このまま左クリックを連打するとゲージが溜まります。",
               "逃走中は防御も攻撃もできないので注意してください。"};
      break;
    case 8:
      // The timer carries over from step 7 and is folded into the shorter range: 250 becomes 251
      // mod 120 = 11.
      t = int16_t(Mod(t + 1, 120));
      lines = {"本来ならこれで逃走できますが、今回はやめておきましょう。",
               "右クリックで逃走をキャンセルします。"};
      break;
    case 9:
      ++t;
      if (t < 120) {
        lines = {"ゲームを進めると魔導が使えるようになります。",
                 "魔導陣を描くときは、右ドラッグをしてください。"};
      } else if (t < 250) {
        lines = {"正しく魔導陣が描かれると魔導が発動します。"};
      } else {
        lines = {"戦闘チュートリアルは以上です。",
                 "本来の敵は攻撃力もあり、連続した戦闘は危険です。",
                 "序盤は敵に捕まらないように心がけましょう。"};
      }
      // Tested after the lines are chosen, so the frame that reaches 501 still shows the closing
      // text. The reset lets step 10 count its 100 frames from zero.
      if (t > 500) {
        Step() = 10;
        t = 0;
      }
      break;
    case 10:
      ++t;
      lines = {"では、この敵を倒して先へ進んでください。"};
      if (t == 100) Step() = 11;
      break;
    default:
      break;
  }
  return lines;
}

void DrawTutorialCaption() {
  int16_t n = 0;
  // Ringed in black rather than shadowed in grey: the snapshot behind is often bright. A
  // line too long for the screen is drawn narrower.
  for (const char* line : AdvanceTutorialCaption()) {
    // Lines are 16 pixels apart: three lines start at 31, 47 and 63.
    DrawTextWhiteOutlined(15, int16_t(31 + 16 * n), line, 319);
    ++n;
  }
}

// Reads the timer without moving it, so the caption must be drawn first for both to show the same
// step and tick.
void DrawTutorialMouseHint() {
  const int16_t t = Timer();
  switch (Step()) {
    case 0:
    case 1:
    case 2:
      Hint('A');
      break;
    case 3:
    case 5:
      Hint('C');
      break;
    case 4:
      Hint('B');
      break;
    case 6:
      Hint(Mod(t, 40) > 20 ? 'D' : 'C');
      Hint('F');
      break;
    case 7:
      // Five frames of D and three of C, a much faster blink than the 40-frame cycle of steps 6
      // and 8, to suggest repeated clicking.
      Hint(Mod(t, 8) <= 4 ? 'D' : 'C');
      break;
    case 8:
      Hint(Mod(t, 40) > 20 ? 'D' : 'E');
      break;
    default:
      break;
  }
}

void TutorialSetUpBattle(uint8_t kind) {
  TutorialScope scope;
  SetUpBattle(kind);
}

void TutorialUpdateAimMode() {
  TutorialScope scope;
  UpdateAimMode();
}

void TutorialUpdateSwordCharge() {
  TutorialScope scope;
  UpdateSwordCharge();
}

void TutorialUpdateSwordSwing() {
  TutorialScope scope;
  UpdateSwordSwing();
}

int16_t TutorialUpdateEscape() {
  BattleStateType& b = TutorialBattleState;
  // This return comes before step 6 can advance, so the lesson needs an enemy whose EscapeClicks
  // is not 0.
  if (b.BattleEnemyData.EscapeClicks == 0) {
    b.BattleInputMode = 0;
    return 0;
  }
  if (Step() == 6) Step() = 7;
  b.BattleAnimCounter = int16_t((b.BattleAnimCounter + 1) & 7);
  if (LeftClicked == 1) {
    TutorialScope scope;
    b.CombatValues[14] = int16_t(b.CombatValues[14] + (WornAccessoryEffect() == 9 ? 2 : 1));
    // A full gauge starts again: the lesson cannot be fled.
    if (b.CombatValues[14] >= b.CombatValues[13]) {
      b.CombatValues[14] = 1;
      if (Step() == 7) Step() = 8;
    }
  }
  // A right click leaves escape mode at any step and empties the gauge, but only from step 8 does
  // it advance the lesson. Cancelled during step 7, the step waits for the next attempt.
  if (RightClicked == 1) {
    b.BattleInputMode = 0;
    b.CombatValues[14] = 0;
    b.BattleAnimCounter = 0;
    if (Step() == 8) {
      Step() = 9;
      Timer() = 0;
    }
  }
  return 0;
}

void TutorialUpdateEnemy() {
  TutorialScope scope;
  BattleStateType& b = TutorialBattleState;
  // Refilled before the enemy's update in each frame, so damage cannot add up across frames until
  // step 11.
  if (Step() != 11) b.EnemyHP = b.EnemyMaxHP;
  UpdateEnemy();
}

void TutorialOnShieldBlock(int16_t shot) {
  TutorialScope scope;
  OnShieldBlock(shot);
}

void TutorialOnPlayerHit() {
  TutorialScope scope;
  OnPlayerHit();
}

void TutorialApplyWeaponAttribute() {
  TutorialScope scope;
  ApplyWeaponAttribute();
}

// The loop calls this after drawing; a result of 0 or 1 ends the battle before that frame is
// presented.
uint8_t TutorialResolveCollisions() {
  TutorialScope scope;
  return ResolveCollisions();
}

void TutorialSpawnSparks(float x, float y) {
  TutorialScope scope;
  SpawnSparks(x, y);
}

void TutorialSpawnHitFlash(float x, float y) {
  TutorialScope scope;
  SpawnHitFlash(x, y);
}

// Arguments pass through unchanged and in order; many share a type, so a swapped pair would
// compile unnoticed.
void TutorialSpawnEnemyShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                            int16_t element, int32_t damage, int16_t impact, int16_t status,
                            int16_t reflectable) {
  TutorialScope scope;
  SpawnEnemyShot(x, y, vx, vy, orbitStep, period, element, damage, impact, status, reflectable);
}

void TutorialSpawnPlayerShot(float x, float y, float vx, float vy, int16_t orbitStep,
                             int16_t period, int16_t element, int16_t power, int16_t extra,
                             int16_t homing, int16_t last) {
  TutorialScope scope;
  SpawnPlayerShot(x, y, vx, vy, orbitStep, period, element, power, extra, homing, last);
}

void TutorialSpawnDamageNumber(int16_t x, int16_t y, int16_t value) {
  TutorialScope scope;
  SpawnDamageNumber(x, y, value);
}

void TutorialMoveBattleObjects() {
  TutorialScope scope;
  MoveBattleObjects();
}

void TutorialDrawBattle() {
  TutorialScope scope;
  DrawBattle();
}

void TutorialDrawBattleStatus() {
  TutorialScope scope;
  DrawBattleStatus();
}

void TutorialShowVictory() {
  TutorialScope scope;
  ShowVictory();
}

// Unlike the other wrappers it forwards to a differently named routine, CarryBattleResources,
// which must see the tutorial's state.
void TutorialEndBattleEffects() {
  TutorialScope scope;
  CarryBattleResources();
}
