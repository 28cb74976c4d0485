// The tutorial map's loop.
#include "dungeon/tutorial_map.h"

#include "battle/battle.h"
#include "battle/tutorial_battle.h"
#include "common/config_record.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/wandering_enemies.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/wipes.h"
#include "town/item_bag.h"
#include "world/event_frames.h"
#include "world/talk_text.h"

int16_t TutorialInputCooldown = 0;
// Number of the next help message due; 5 when all have been shown.
uint8_t TutorialMapStep = 0;
int16_t TutorialDone = 0;

namespace {

constexpr int kTitleNoBattles = 7;
constexpr uint8_t kEndObject = 1;
// LoadMap puts its hmap picture in the same slot, so the hint sheet has to be loaded after the
// map.
constexpr uint8_t kHintSlot = 8;
constexpr uint8_t kHelpMessages = 5;

bool NoBattles() { return GameState.TitleState[kTitleNoBattles] == 2; }

bool OnPlayerCell(const WanderingEnemy& e) {
  return e.X == GameState.PlayerTileX && e.Y == GameState.PlayerTileY;
}

// The kind goes in as a copy, so a battle cannot alter the enemy record through it. Enemy 0 gets
// the tutorial battle, the others an ordinary one; both are settled the same way, along with the
// input cooldown.
void ContactBattle(int index) {
  uint8_t kind = uint8_t(MapEnemies[size_t(index)].Kind);
  const int16_t result = index == 0 ? RunTutorialBattle(kind) : RunBattle(kind);
  SettleContactBattle(index, result, TutorialInputCooldown);
}

// Storing n + 1 after the texts makes each message appear once and in order: on cell (9, 4) at
// step 1, message 1 shows and the step becomes 2, which waits for row 8.
void ShowHelpMessages(uint8_t first, uint8_t last) {
  for (uint8_t n = first; n <= last; ++n) {
    if (!HelpMessageDue(n, GameState.PlayerTileX, GameState.PlayerTileY, TutorialMapStep)) continue;
    for (const std::string& text : TutorialHelpTexts(n, ConfigRecord.ShowArrows))
      ShowTutorialMessage(text);
    TutorialMapStep = uint8_t(n + 1);
  }
}

}  // namespace

uint8_t TutorialHelpRow(uint8_t number) {
  static constexpr uint8_t kRows[kHelpMessages] = {2, 4, 8, 12, 16};
  return number < kHelpMessages ? kRows[number] : 255;
}

bool HelpMessageDue(uint8_t number, int x, int y, uint8_t step) {
  return x == 9 && y == TutorialHelpRow(number) && step == number;
}

std::vector<std::string> TutorialHelpTexts(uint8_t number, int16_t showArrows) {
  switch (number) {
    case 0:
      if (showArrows == 1)
        return {
            "チュートリアルマップへようこそ！\\このマップは初回限定のチュートリアル用マップで"
            "す。\\上を向いている矢印をクリックして前に進みましょう。@"};
      return {
          "チュートリアルマップへようこそ！\\このマップは初回限定のチュートリアル用マップです"
          "。\\テンキーの↑を押して前に進みましょう。@"};
    case 1: {
      // With arrows shown there are two texts, otherwise the second alone.
      std::vector<std::string> texts;
      if (showArrows == 1)
        texts.emplace_back(
            "矢印をクリックすると\\前進、後退、旋回、平行移動ができます。\\また、キーボード操作で"
            "も移動することができます。@");
      texts.emplace_back("一通りの移動に慣れたら次の部屋に進みましょう。@");
      return texts;
    }
    case 2:
      return {
          "ダンジョン内には様々なものが待ち受けています。@",
          "正面の壁のように、周りの壁と少し違うものは、\\調べることで隠し通路を発見できます。@"};
    case 3:
      return {"ダンジョン内にうごめく魔物に接触すると戦闘になります。@",
              "次は戦闘のチュートリアルに入りましょう。@"};
    case 4:
      return {"右クリックで道具袋を開くことができます。@",
              "道具袋にある「手記」から、\\手に入れたスキルポイントを使って\\キャラクタを強化してみ"
              "ましょう。@",
              "また、セーブやメモの確認なども「手記」から行います。@"};
    default:
      return {};
  }
}

void ShowTutorialMessage(const std::string& text) {
  ClearTickerMessages();
  RunTypedWindow(
      SplitTalkText(text),
      [] {
        DrawPlain3DFrame();
        // Runs past the screen's bottom edge, so its lower border is not seen.
        DrawWindow(0, 192, 320, 240, 0);
      },
      EndEventFrame);
}

void TutorialMapInitExploration() {
  InitExplorationWith(1);
  TutorialInputCooldown = 0;
  CreatePictureSurface(kHintSlot, 256, 96);
  LoadPictureToSurface(kHintSlot, "tutorial00.bmp", 0, 0, 256, 96);
  TutorialMapStep = 0;
}

void DrawTutorialHint() {
  if (TutorialMapStep >= 1 && TutorialMapStep <= 5) DrawPicture(kHintSlot, 16, 167, 0, 39, 52, 54);
  if (TutorialMapStep == 5) DrawPicture(kHintSlot, 16, 64, 208, 0, 32, 64);
}

// Enemy 0 does not walk here: the routine checks for contact and counts its cooldown down by one a
// call. The early return loses no count, as the cooldown is 0 there.
void TutorialMapUpdateEnemyAI() {
  WanderingEnemy& e = MapEnemies[0];
  if (e.Active == -1 && e.Cooldown == 0) {
    if (NoBattles()) return;
    // A lost battle has sent the game back to the title: no further battles.
    if (QuitToTitle != -1 && OnPlayerCell(e)) ContactBattle(0);
  }
  if (e.Cooldown > 0) --e.Cooldown;
}

void TutorialMapAnimateEnemies() { AnimateEnemiesWith(false); }

void TutorialMapAnimateCamera() {
  StepCamera();
  if (NoBattles()) return;
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    // A battle may end in a return to the title, so this is tested before each enemy and not just
    // once.
    if (QuitToTitle == -1) break;
    const WanderingEnemy& e = MapEnemies[i];
    if (e.Active == -1 && OnPlayerCell(e) && e.Cooldown == 0) ContactBattle(int(i));
  }
}

void TutorialMapPollKeyboard() { PollKeyboardWith(TutorialMapDoMoveAction); }

uint8_t TutorialMapFindObjectAt(uint8_t& mode) { return FindObjectWith(mode, false); }

void TutorialMapDoMoveAction(uint8_t& action) {
  switch (action) {
    case kActionForward:
    case kActionBack:
    case kActionStrafeLeft:
    case kActionStrafeRight: {
      if (!TryMove(action)) return;
      // Run after every move tried from rest, so a refused move runs the script again.
      uint8_t mode = 1;
      const uint8_t stepOn = TutorialMapFindObjectAt(mode);
      if (stepOn != kNoObject) RunMapEvent(stepOn);
      break;
    }
    case kActionTurnLeft:
    case kActionTurnRight:
      DoTurn(action);
      break;
    case kActionExamine: {
      uint8_t mode = 0;
      const uint8_t e = TutorialMapFindObjectAt(mode);
      if (e == kNoObject || TutorialInputCooldown != 0) return;
      // The end object does not run its script. TutorialDone stops RunTutorialMap later in the
      // same pass, before that frame's FinishExplorationFrame.
      if (e == kEndObject) {
        WipeOutFrom3D();
        TutorialDone = -1;
        return;
      }
      RunMapEvent(e);
      // After an examine by key, the click test later in the same pass would otherwise still see a
      // hovered hotspot. The cooldown of 5 then holds off clicks and further examining during the
      // next passes.
      HoveredHotspot = 255;
      TutorialInputCooldown = 5;
      break;
    }
    default:
      break;
  }
}

// Battles, keys, clicks and the bag are handled before any drawing of the view, and the exit test
// after them means that a pass which ends the map or the game draws no further view.
void RunTutorialMap() {
  TutorialMapInitExploration();
  LeaveMapFlag = 0;
  WipeInFrom3D();
  uint8_t brightness = 0;
  uint8_t wavePhase = 0;
  while (QuitToTitle != -1) {
    if (TutorialInputCooldown > 0) --TutorialInputCooldown;
    PollMouse();
    TutorialMapAnimateCamera();
    TutorialMapAnimateEnemies();
    TutorialMapPollKeyboard();
    TutorialMapUpdateEnemyAI();

    HotspotTable[kActionExamine].Active = 0;
    if (HoveredHotspot != 255 && LeftClicked != 0 && TutorialInputCooldown == 0) {
      // A copy, because the action is passed by reference and examining also writes
      // HoveredHotspot.
      uint8_t action = HoveredHotspot;
      TutorialMapDoMoveAction(action);
    }
    if (RightClicked == 1) OpenItemBag();
    if (LeaveMapFlag == -1 || QuitToTitle == -1) break;

    DrawExplorationView(wavePhase, false);
    const uint8_t examined = DrawExplorationButtons(false);
    ShowHelpMessages(0, 2);
    if (examined != kNoObject) {
      // Pulses the circle while an object can be examined: 15 brighter a frame, and 240 + 15 = 255
      // wraps to 0, so the cycle takes 17 frames.
      brightness = uint8_t((brightness + 15) % 255);
      DrawCircleOutline(brightness, brightness, brightness, 96, 176, 20);
      DrawPicture(kHintSlot, 16, 128, 0, 0, 40, 39);
    }
    ShowHelpMessages(3, 4);
    if (TutorialDone == -1) break;
    DrawTutorialHint();
    FinishExplorationFrame();
  }
}
