/*
 * Plays the scene that a script names and reports whether the script stops there. RunStoryScene
 * compares the name with a fixed set and hands over to a boss fight, a short check on enemies and
 * objects, or a longer scene of messages, camera moves and pictures. The frame loops of the longer
 * scenes test QuitToTitle and give up with true. A scene that loads another map itself sets tile,
 * facing and camera, saves the old map's state and then calls LoadMap; that order matters, because
 * both calls work from GameState. The message tables are shared with StorySceneMessages.
 */
#include "dungeon/story_scenes.h"

#include <array>
#include <span>

#include "battle/boss_battle.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/map_loader.h"
#include "dungeon/wandering_enemies.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_over.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "shell/wipes.h"
#include "town/opening.h"
#include "world/event_frames.h"
#include "world/map_files.h"
#include "world/map_state.h"
#include "world/message_window.h"

namespace {

constexpr uint8_t kNoArmour = 99;
constexpr uint8_t kResultLost = 1;
constexpr uint8_t kResultEscaped = 2;

// The scenes' own messages.
constexpr const char* kObeliskGlow = "オベリスクは不思議な光を湛えている……。@";
constexpr const char* kObeliskPassage = "どこかの空間に通じているようだ。@";
constexpr const char* kThrownOut = "空間からはじき出された……@";
constexpr const char* kFinalBefore[] = {
    "……。@",
    "我が名は破壊。@",
    "我が名は誕生。@",
    "我は壊す為に生まれ\\我は生む為に壊す。@",
    "貴様らヒトの罪を@",
    "貴様らヒトの業を@",
    "貴様らヒトを壊す為に生まれた。@",
    "感謝するぞ。\\弱き者よ。@",
    "お前がこの地からの出口を作ってくれた。@",
    "我はお前を壊し、外の世界全てを壊そう。@",
    "弱き者よ@",
    "我が腕の中で朽ちるがよい――@",
};

constexpr const char* kFinalAfter[] = {
    "我が壊され…\\消えてゆく…@", "弱き者よ@",     "貴様らヒトがいる限り@",
    "貴様らが生み続ける限り@",   "我は再……び……@",
};

constexpr const char* kMerchantGreeting[] = {
    "こんにちは。@",
    "まさかこんなところに来客があるとは……\\一体何の用です？@",
    "貴方、この島のことを嗅ぎ回っているようでしたが、\\目的のものは見つかりましたか？@",
    "……@",
    "貴方には――@",
    ("上手く力を与えて、聖獣を倒してもらおうと思いましたが……\\まさかこんな所まで来るとは予想外"
     "でしたね。@"),
};

constexpr const char* kMerchantTurn[] = {
    "いいでしょう。@",
    "せっかくここまで来たんです。\\少しこの島のことをお話しましょうか。@",
};

constexpr const char* kMerchantStory[] = {
    "少し昔まで、この島は賢い王によって治められていました。@",
    "彼は非常に先見性に富み、\\積極的に魔導の研究を進めていました。@",
    "魔導研究組織「神殿」は特別に優遇され、\\結果、この国の魔導水準は非常に高いものになってい"
    "ました。@",
    "しかし、王の先見性は高すぎたと言えるでしょう。@",
    "私が貴方に売ったような魔導具では、\\いざ戦争になったとき、\\いずれは敵に魔導の力が渡って"
    "しまう。@",
    "王は戦争を起こす気だったのでしょうね。\\王は何を提案したと思いますか？@",
    "人体への魔導細胞移植です。@",
    "この提案に対し、神殿は真っ向から反対しました。@",
    "しかし、王国から莫大な融資を受けている神殿に、\\拒否権はなかったのです。@",
    "そして――@",
    "「流星」の訪れによって事態は一変しました。@",
    "流星に潜んでいた強大な魔物は\\天罰であると言い出した者たちによって、\\神殿の者たちは煽動"
    "されていったのです。@",
    "まぁ、あの「流星」が本当に天罰なのかは、\\甚だ疑問が残りますがね。@",
    "あとはご存知の通り、魔導で武装した神殿兵団によって\\この島は炎に包まれたのです。@",
    "王が倒れると、神殿の者たちは研究成果のほとんどを持ち、\\国外へと逃亡しました。@",
};

constexpr const char* kMerchantThreat[] = {
    "ただし、いくつかの施設は当時のままだったので、\\私が時折訪れては、悪用する者がいないかど"
    "うか\\監視していたのです。@",
    "施設を破壊することも考えましたが、\\偉大なる先人たちの知恵を失くすのは惜しかったので、"
    "\\入り口だけ塞いでおいたのですが……。@",
    "こんな所まで嗅ぎまわるとは、\\貴方はただの冒険者、という訳ではなさそうですし……。@",
    "貴方自身は大陸側の国とは無関係だと思っていましたが、\\どうやら私の間違いだったようですね"
    "。@",
    "さて。@",
    "王の提案した人体実験、どこまで進んでいたと思います？@",
    "実現したのなら、魔導具の制約を受けずに\\どこでも、いつでも、いくらでも\\魔導を行使するこ"
    "とができるんです。@",
    "魔導具は世界に数あれど、\\この力が流出したのなら、確実に世界のバランスが崩れます。@",
    "ふむ……@",
    "どうやら私と貴方は@",
    "殺し合わなければならないようですね。@",
};

bool Quitting() { return QuitToTitle == -1; }

// Shows the game-over scene on a loss and still hands the result back. FinalConfrontation calls
// RunBossBattle itself, since a loss there sends the player to another map instead.
int16_t Boss(uint8_t kind) {
  const int16_t result = RunBossBattle(kind);
  if (result == kResultLost) ShowGameOver();
  return result;
}

// Raises and never lowers, so replaying an early scene cannot undo progress: asking for 2 at stage
// 4 leaves 4.
void RaiseStoryStage(uint8_t stage) {
  if (GameState.StoryStage < stage) GameState.StoryStage = stage;
}

void AllEnemiesDown() {
  // One enemy at -1 is enough to leave. A map that had no active enemies from the start also sets
  // the entry.
  for (const WanderingEnemy& e : MapEnemies) {
    if (e.Active == -1) return;
  }
  GameState.EventVars[2] = 12;
}

void EnemyObjectPairs() {
  struct Pair {
    int entry, enemy, object;
  };
  static constexpr std::array<Pair, 4> kPairs{{{10, 0, 5}, {7, 1, 6}, {8, 2, 7}, {9, 3, 8}}};
  for (const Pair& p : kPairs) {
    // An entry of 1 takes the enemy away and leaves its object; any other value takes the object
    // away and leaves the enemy. With entry 7 at 1, enemy 1 goes and object 6 stays.
    if (GameState.EventVars[size_t(p.entry)] == 1) {
      WanderingEnemy& e = MapEnemies[size_t(p.enemy)];
      // Enemy 0's frame is moved only while it is active; the other three are moved whenever their
      // entry is 1.
      if (p.enemy != 0 || e.Active == -1) {
        EnemyFrames[size_t(p.enemy)].SetPosition(SceneFrame, 0, 200, 0);
      }
      e.Active = 0;
    } else {
      MapEvents[size_t(p.object)].X = 0;
      EventObjectFrames[size_t(p.object)].SetPosition(SceneFrame, 0, 100, 0);
    }
  }
}

void SecondRound() {
  if (GameState.ReportMedals[6] > 0) RemoveEventObject(5);
}

// True when the obelisk ends the script.
bool Obelisk() {
  const GameStateType& g = GameState;
  const char* glow = kObeliskGlow;
  for (int i = 0; i < 4; ++i) {
    // Any value but 0 counts here, in the first four records, and not just the -1 tested by
    // AllEnemiesDown.
    if (MapEnemies[size_t(i)].Active != 0) {
      ShowMessage(glow, 0);
      return true;
    }
  }
  ShowMessage(glow, 0);
  ShowMessage(kObeliskPassage, 0);
  // Answer 1 is the first choice, to touch. Refusing either question gives false, so the script
  // goes on.
  if (AskTwoChoices("オベリスクに触れてみますか？", "触れる", "触れない") != 1) return false;
  if (AskTwoChoices("この先は後戻りができませんがよろしいですか？", "それでも触れる", "触れない") !=
      1) {
    return false;
  }
  LoadSound("34.wav", 30);
  PlaySound(24);
  const float x = 4.0f * float(g.PlayerTileX);
  const float z = 4.0f * float(g.PlayerTileY);
  // 41 frames: the camera climbs to 40 / 3, about 13.3, while the volume falls from 80 to 0.
  for (int k = 0; k <= 40; ++k) {
    if (Quitting()) return true;
    SetMusicVolume(80 - 2 * k);
    CameraFrame.SetPosition(SceneFrame, x, float(k) / 3.0f, z);
    ClearScreen();
    SceneFrame.Move(1.0f);
    DrawAnimationFrame();
  }
  for (int k = 0; k <= 20; ++k) {
    if (Quitting()) return true;
    ClearScreen();
    // CameraFacingX and CameraFacingZ hold ten times the direction, so / 10 gives unit length. The
    // y part goes from 0 to -1, which tips the view 45 degrees down.
    CameraFrame.SetOrientation(SceneFrame, float(CameraFacingX) / 10.0f, -float(k) / 20.0f,
                               float(CameraFacingZ) / 10.0f, 0, 1, 0);
    SceneFrame.Move(1.0f);
    DrawAnimationFrame();
  }
  PlaySound(30);
  for (int k = 0; k <= 10; ++k) {
    if (Quitting()) return true;
    ClearScreen();
    // Reaches 4, one cell, in the direction the player faces, while the height drops from 10 to 0.
    const float step = 0.4f * float(k);
    const float y = 10.0f - float(k);
    switch (g.PlayerFacing) {
      case 0:
        CameraFrame.SetPosition(SceneFrame, x - step, y, z);
        break;
      case 1:
        CameraFrame.SetPosition(SceneFrame, x, y, z - step);
        break;
      case 2:
        CameraFrame.SetPosition(SceneFrame, x + step, y, z);
        break;
      case 3:
        CameraFrame.SetPosition(SceneFrame, x, y, z + step);
        break;
      default:
        break;
    }
    SceneFrame.Move(1.0f);
    DrawAnimationFrame();
  }
  WipeOutFrom3D();
  // The arrival cell is (10, 18); at 4 units per cell the camera goes to (40, 72). LoadMap needs
  // the tile already, to keep enemies and the random chest off it.
  GameState.PlayerFacing = 1;
  GameState.PlayerTileX = 10;
  GameState.PlayerTileY = 18;
  CameraPosX = 40;
  CameraPosZ = 72;
  CameraFrame.SetPosition(SceneFrame, 40, 0, 72);
  CameraFrame.SetOrientation(SceneFrame, 0, 0, -1, 0, 1, 0);
  CameraFacingX = 0;
  CameraFacingZ = -10;
  // Must come before LoadMap, which changes CurrentMapName; afterwards the state would be written
  // under the new map's name.
  SaveMapState();
  LoadMap("500.map");
  WipeInFrom3D();
  RaiseStoryStage(5);
  return true;
}

void Say(const char* const* lines, size_t count, int16_t portrait) {
  for (size_t i = 0; i < count; ++i) ShowMessage(lines[i], portrait);
}

// Thrown back to the obelisk's room; the worn armour is spent.
void FinalDefeat() {
  GameStateType& g = GameState;
  if (g.EquippedArmour != kNoArmour && g.EquippedArmour < g.ArmourDurability.size()) {
    g.ArmourDurability[g.EquippedArmour] = 0;
  }
  PlaySound(9);
  FillRect(255, 255, 255, 0, 0, 320, 240);
  PresentFrame();
  ClearTickerMessages();
  WipeOutFrom3D();
  g.PlayerTileX = 9;
  g.PlayerTileY = 10;
  CameraPosX = 36;
  CameraPosZ = 40;
  CameraFrame.SetPosition(SceneFrame, 36, 0, 40);
  // The camera keeps its facing; exploration turns it to the player's facing.
  g.PlayerFacing = 1;
  SaveMapState();
  LoadMap("421.map");
  WipeInFrom3D();
  ShowMessage(kThrownOut, 0);
}

// True when the final confrontation ends the script.
bool FinalConfrontation() {
  LoadSound("38.wav", 30);
  PlaySound(30);
  Say(kFinalBefore, std::size(kFinalBefore), 0);
  uint8_t kind = 3;
  const int16_t result = RunBossBattle(kind);
  if (result == kResultLost) {
    FinalDefeat();
    return true;
  }
  // Getting away is no victory: the confrontation waits as if it had not been fought.
  if (result == kResultEscaped || Quitting()) return true;
  PlaySound(30);
  Say(kFinalAfter, std::size(kFinalAfter), 0);
  if (Quitting()) return true;
  // Each flash is one white frame and then 81 frames of black, except that the fourth stays white.
  for (int flash = 1; flash <= 4; ++flash) {
    PlaySound(9);
    FillRect(255, 255, 255, 0, 0, 320, 240);
    PresentFrame();
    const uint8_t shade = flash == 4 ? 255 : 0;
    for (int k = 0; k <= 80; ++k) {
      if (Quitting()) return true;
      FillRect(shade, shade, shade, 0, 0, 320, 240);
      DrawStatusGauges();
      DrawOverlay();
      PresentFrame();
    }
  }
  CameraFrame.SetPosition(SceneFrame, 0, 40, 0);
  WipeOutFrom3D();
  WaitMs(1000);
  ShowEndingReport();
  LeaveMapFlag = -1;
  return false;
}

// Leaves the overlay and PresentFrame to the caller, so that a picture can be drawn over the scene
// first.
void MerchantFrame() {
  PollMouse();
  DrawPlain3DFrame();
  DrawWindow(0, 192, 320, 48, 0);
}

// True when the merchant's scene ends the script.
bool Merchant() {
  // Lines 9-23; the pictures change before lines 9, 11, 16 and 20.
  for (int k = 0; k <= 80; ++k) {
    if (Quitting()) return true;
    SetMusicVolume(80 - k);
    MerchantFrame();
    DrawOverlay();
    PresentFrame();
  }
  CreatePictureSurface(3, 480, 128);
  LoadPictureToSurface(3, "gatto.bmp", 0, 0, 480, 128);
  Say(kMerchantGreeting, std::size(kMerchantGreeting), 1);
  for (int k = 0; k <= 8; ++k) {
    if (Quitting()) return true;
    MerchantFrame();
    // The sheet holds five pictures, each 96 wide. Whole-number k / 2 holds each for two frames
    // and the last for one: k 0-8 gives 0, 0, 96, 96 and so on to 384.
    DrawPicture(3, 112, 64, float((k / 2) * 96), 0, 96, 128);
    DrawOverlay();
    PresentFrame();
  }
  Say(kMerchantTurn, std::size(kMerchantTurn), 5);
  for (size_t i = 0; i < std::size(kMerchantStory); ++i) {
    const size_t line = i + 9;
    if (line == 9) LoadPictureToSurface(1, "pic00.bmp", 0, 0, 320, 240);
    if (line == 11) LoadPictureToSurface(1, "pic01.bmp", 0, 0, 320, 240);
    if (line == 16) LoadPictureToSurface(1, "pic02.bmp", 0, 0, 320, 240);
    if (line == 20) LoadPictureToSurface(1, "pic03.bmp", 0, 0, 320, 240);
    ShowMessage(kMerchantStory[i], 6);
  }
  Say(kMerchantThreat, std::size(kMerchantThreat), 5);
  Boss(6);
  GameState.EventVars[29] = 1;
  return false;
}

// True when the crystal ends the script.
bool WarpCrystal() {
  if (AskWarpCrystal() != -1) return false;
  GameStateType& g = GameState;
  StopAllSounds();
  SaveMapState();
  // Records where the crystal was used: facing, map and cell. No map is loaded here; LeaveMapFlag
  // marks that the map is to be left.
  g.WarpReturnFacing = g.PlayerFacing;
  g.WarpReturnMap = g.CurrentMapName;
  g.WarpReturnX = g.PlayerTileX;
  g.WarpReturnY = g.PlayerTileY;
  LeaveMapFlag = -1;
  LoadSound("34.wav", 30);
  PlaySound(30);
  WipeOutFrom3D();
  return true;
}

}  // namespace

// A new message table must be added here by hand. The obelisk's two questions are left out because
// they go through AskTwoChoices, not ShowMessage.
std::vector<std::string> StorySceneMessages() {
  std::vector<std::string> out = {kObeliskGlow, kObeliskPassage, kThrownOut};
  for (const auto& lines :
       {std::span<const char* const>(kFinalBefore), std::span<const char* const>(kFinalAfter),
        std::span<const char* const>(kMerchantGreeting),
        std::span<const char* const>(kMerchantTurn), std::span<const char* const>(kMerchantStory),
        std::span<const char* const>(kMerchantThreat)}) {
    out.insert(out.end(), lines.begin(), lines.end());
  }
  return out;
}

bool RunStoryScene(const std::string& name, uint8_t) {
  if (name == "0") {
    Boss(0);
    RaiseStoryStage(2);
    return false;
  }
  if (name == "1") {
    Boss(1);
    return false;
  }
  if (name == "5") {
    Boss(2);
    RaiseStoryStage(4);
    return false;
  }
  // Getting away ends the script; a win or a loss lets it go on. The other plain boss scenes
  // always let it go on.
  if (name == "10") return Boss(4) == kResultEscaped;
  if (name == "11") {
    Boss(15);
    return false;
  }
  if (name == "12") {
    Boss(12);
    return false;
  }
  if (name == "2") {
    AllEnemiesDown();
    return false;
  }
  if (name == "6") {
    EnemyObjectPairs();
    return false;
  }
  if (name == "7") {
    SecondRound();
    return false;
  }
  if (name == "8") return Obelisk();
  if (name == "9") return FinalConfrontation();
  if (name == "18") return Merchant();
  if (name == "255") return WarpCrystal();
  return false;
}
