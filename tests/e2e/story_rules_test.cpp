// The story scenes' rules as the player meets them on the sample installation: the
// obelisk while a guardian is left, the final confrontation lost in armour and won (its
// four flashes), and the pictures behind the merchant's history of the island.
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "driver_run.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events.h"
#include "dungeon/map_loader.h"
#include "dungeon/story_scenes.h"
#include "dungeon/wandering_enemies.h"
#include "message_frames.h"
#include "story_pages.h"
#include "sword_player.h"

namespace driver_test {
namespace {

using audio::AudioCall;

class StoryRules : public SwordPlayer {
 public:
  // On (x, y) of the map facing f, as a map change leaves the player (an entry script
  // runs its scenes here).
  static void Arrive(const std::string& map, uint8_t x, uint8_t y, uint8_t f) {
    GameState.PlayerTileX = x;
    GameState.PlayerTileY = y;
    GameState.PlayerFacing = f;
    LoadMap(map);
    InitExploration();
  }
  int Plays(int slot) const {
    int n = 0;
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kPlaySound))
      n += c.Slot == slot;
    return n;
  }
  // Each frame `look` sees the frame (true: the play is over); then the button goes down
  // and up in turn (messages go by) while `clicking` holds, and the boss battles are
  // fought or left alone.
  void Play(std::function<bool(const gfx::Surface&)> look, std::function<bool()> clicking,
            bool fight) {
    Repeat("play", [this, look, clicking, fight] {
      if (look(Picture())) {
        held_ = false;
        machine->SetButtons(false, false);
        return true;
      }
      if (fight && BossBattleState.BattleStartTime != 0) {
        SwingFrame();
        return false;
      }
      held_ = clicking() && !held_;
      machine->SetButtons(held_, false);
      return false;
    });
  }
};

// A guardian of the shrine left: the obelisk glows, and nothing more is said or asked.
TEST_F(StoryRules, TheObeliskWithAGuardianLeftOnlyGlows) {
  const std::string glow = "オベリスクは不思議な光を湛えている……。@";
  const std::string way = "どこかの空間に通じているようだ。@";
  int glowFrames = 0, wayFrames = 0;
  Play(
      [&](const gfx::Surface& frame) {
        glowFrames += MessageShown(frame, glow);
        wayFrames += MessageShown(frame, way);
        return false;
      },
      [] { return true; }, false);
  RunScreen(
      [&] {
        GameState.StoryStage = 4;
        Arrive("421.map", 9, 10, 1);
        for (int e = 0; e < 3; ++e) MapEnemies[size_t(e)].Active = 0;
        ASSERT_EQ(MapEnemies[3].Active, -1);
        RunMapEvent(1);  // the obelisk
        EXPECT_GT(glowFrames, 0);
        EXPECT_EQ(wayFrames, 0);
        EXPECT_EQ(Plays(0), 0) << "no question";
        EXPECT_EQ(Plays(24), 0) << "no rise";
        EXPECT_EQ(GameState.CurrentMapName, "421.map");
        EXPECT_EQ(GameState.StoryStage, 4);
      },
      3000);
}

// Lost in armour: thrown back before the obelisk with the worn armour spent; the armour
// not worn keeps its durability.
TEST_F(StoryRules, TheFinalBattleLostSpendsTheWornArmourOnly) {
  bool thrown = false;
  Play(
      [&](const gfx::Surface&) {
        thrown = thrown || GameState.CurrentMapName == "421.map";
        return false;
      },
      [&] { return BossBattleState.BattleStartTime == 0 || thrown; }, false);
  RunScreen(
      [&] {
        GameState.EquippedArmour = 3;
        GameState.ArmourDurability[3] = 40;
        GameState.ArmourDurability[15] = 170;
        auto want = GameState.ArmourDurability;
        want[3] = 0;
        Arrive("503.map", 9, 13, 1);
        EXPECT_EQ(GameState.CurrentMapName, "421.map");
        EXPECT_EQ(QuitToTitle, 0) << "no game over";
        EXPECT_EQ(GameState.EquippedArmour, 3);
        EXPECT_EQ(GameState.ArmourDurability, want);
      },
      20000);
}

// Won: four flashes, each a white frame (with sound 9) and then 81 frames, black for the
// first three and white for the last, the gauges over them.
TEST_F(StoryRules, TheFinalVictoryFlashesFourTimes) {
  enum Shade { kOther, kWhite, kBlack, kLight };
  std::vector<std::pair<Shade, int>> frames;  // from the first flash: shade, sound 9 plays
  auto shade = [](const gfx::Surface& f) {
    int white = 0, black = 0;
    for (int y = 0; y < f.Height; y += 2)
      for (int x = 0; x < f.Width; x += 2) {
        white += f.Row(y)[x] == 0xFFFF;
        black += f.Row(y)[x] == 0;
      }
    const int all = (f.Height / 2) * (f.Width / 2);
    return white == all           ? kWhite
           : 10 * white > 8 * all ? kLight
           : 10 * black > 8 * all ? kBlack
                                  : kOther;
  };
  Play(
      [&](const gfx::Surface& frame) {
        const Shade s = shade(frame);
        if (frames.empty() && !(s == kWhite && victory())) return false;
        frames.emplace_back(s, Plays(9));
        int flashes = 0;
        for (const auto& [f, n] : frames) flashes += f == kWhite;
        // The fourth flash's light over, the rest of the ending is left by Esc.
        if (flashes < 4 || s == kWhite || s == kLight) return false;
        machine->SetKey(0x01, true);
        return true;
      },
      [] { return true; }, true);
  WaitFor("the clear results", [] { return RegionAt(30, 240, 16, 32, 16); });
  ClickAt(250, 20);
  RunScreen(
      [&] {
        GameState = LatePage("503.map", 9, 13, 1);
        Swordsman();
        GameState.SkillLevel = {99, 99, 1, 99};
        GameState.StoryStage = 5;
        Arrive("503.map", 9, 13, 1);
      },
      8000);
  std::vector<Shade> want;
  for (int flash = 1; flash <= 4; ++flash) {
    want.push_back(kWhite);
    want.insert(want.end(), 81, flash == 4 ? kLight : kBlack);
  }
  ASSERT_EQ(frames.size(), want.size() + 1);
  std::vector<Shade> seen;
  for (size_t i = 0; i < want.size(); ++i) seen.push_back(frames[i].first);
  EXPECT_EQ(seen, want);
  // Sound 9 with each white frame, and not between.
  const int before = frames.front().second - 1;
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(frames[i].second, before + 1 + int(i / 82)) << "frame " << i;
}

// The history is told over four pictures, loaded before lines 9, 11, 16 and 20: each
// picture's first and last line show over it.
TEST_F(StoryRules, TheMerchantsPicturesChangeWithTheHistory) {
  const std::array<std::pair<std::string, int>, 8> lines = {{
      {"少し昔まで、この島は賢い王によって治められていました。@", 0},
      {"彼は非常に先見性に富み、\\積極的に魔導の研究を進めていました。@", 0},
      {"魔導研究組織「神殿」は特別に優遇され、\\結果、この国の魔導水準は非常に高いものになって"
       "いました。@",
       1},
      {"人体への魔導細胞移植です。@", 1},
      {"この提案に対し、神殿は真っ向から反対しました。@", 2},
      {"「流星」の訪れによって事態は一変しました。@", 2},
      {"流星に潜んでいた強大な魔物は\\天罰であると言い出した者たちによって、\\神殿の者たちは"
       "煽動されていったのです。@",
       3},
      {"王が倒れると、神殿の者たちは研究成果のほとんどを持ち、\\国外へと逃亡しました。@", 3},
  }};
  std::vector<gfx::Surface> pictures;
  for (int n = 0; n < 4; ++n)
    pictures.push_back(gfx::LoadBmp(folder->Dat("pic/pic0" + std::to_string(n) + ".bmp")));
  // The picture above the message window: most of a grid of points agrees with it.
  auto pictureShown = [&pictures](const gfx::Surface& frame) {
    for (int n = 0; n < 4; ++n) {
      int same = 0, all = 0;
      for (int y = 2; y < 192; y += 6)
        for (int x = 3; x < 320; x += 7, ++all)
          same += frame.Row(2 * y)[2 * x] == pictures[size_t(n)].Row(y)[x];
      if (10 * same > 9 * all) return n;
    }
    return -1;
  };
  std::array<std::vector<int>, 8> shownOver;  // the pictures each line was seen over
  Play(
      [&](const gfx::Surface& frame) {
        // The fight after the history is left by Esc.
        if (BossBattleState.BattleStartTime != 0) machine->SetKey(0x01, true);
        for (size_t i = 0; i < lines.size(); ++i)
          if (MessageShown(frame, lines[i].first)) shownOver[i].push_back(pictureShown(frame));
        return false;
      },
      [] { return true; }, false);
  RunScreen(
      [&] {
        Arrive("600.map", 9, 8, 1);
        EXPECT_FALSE(RunStoryScene("18", 0));
      },
      30000);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].first);
    ASSERT_FALSE(shownOver[i].empty());
    EXPECT_EQ(std::count(shownOver[i].begin(), shownOver[i].end(), lines[i].second),
              long(shownOver[i].size()));
  }
}

}  // namespace
}  // namespace driver_test
