// Boss battles on the sample installation, fought by a player on the screen: every kind
// won with the sword, a loss without armour, Esc, and the one boss that can be fled.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/boss_battle.h"
#include "common/random.h"
#include "driver_run.h"
#include "dungeon/map_loader.h"
#include "dungeon/wandering_enemies.h"
#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/view3d.h"
#include "support/golden_png.h"
#include "sword_player.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// Runs whole boss battles against the scripted player and reads back what they left in GameState,
// the picture slots and the recorded audio calls. Each test queues the player's steps first and
// then calls RunScreen, because RunBossBattle returns only once the battle is over and the steps
// have to play out while it runs. The two helpers search the machine's audio record, which keeps
// its calls in order, so a check can ask what came last.
class DriverBoss : public SwordPlayer {
 public:
  std::vector<std::string> Music() {
    std::vector<std::string> out;
    for (const AudioCall& c : machine->Recorder().Calls()) {
      if (c.What == AudioCall::kPlayMusic) out.push_back(c.File);
    }
    return out;
  }

  // The last thing done to sound slot 30: "30.wav" while the victory sound stays loaded.
  std::string Slot30() {
    // Stays empty when nothing was loaded into or released from the slot. A later call replaces an
    // earlier one, so a load followed by a release gives "released".
    std::string last;
    for (const AudioCall& c : machine->Recorder().Calls()) {
      if (c.Slot != 30) continue;
      if (c.What == AudioCall::kLoadSound) last = c.File;
      if (c.What == AudioCall::kReleaseSound) last = "released";
    }
    return last;
  }
};

// A boss kind and the track its battle must play.
struct KindCase {
  uint8_t Kind;
  const char* Music;
};

class DriverBossKind : public DriverBoss, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DriverBossKind, IsWonWithTheSword) {
  const KindCase c = GetParam();
  SwingUntilTheEnd();
  RunScreen(
      [&] {
        LoadMap("000.map");
        Swordsman();
        const int32_t kills = GameState.KillCount;
        const int32_t points = GameState.SkillPoints;
        uint8_t kind = c.Kind;
        EXPECT_EQ(RunBossBattle(kind), 0);
        EXPECT_EQ(GameState.KillCount, kills + 1);
        EXPECT_GT(GameState.SkillPoints, points);
        EXPECT_EQ(Slot30(), "30.wav");
        const std::vector<std::string> music = Music();
        // Stops here on a shorter list, where size() - 2 would wrap round to a huge index.
        ASSERT_GE(music.size(), 2u);
        // Counted from the end, so music played before the battle does not matter: of three
        // tracks, index 1 is the battle's and index 2 the area's.
        EXPECT_EQ(music[music.size() - 2], c.Music);
        EXPECT_EQ(music.back(), "grave.mid");
        EXPECT_EQ(ActiveBattle, &OrdinaryBattle);
      },
      20000);
}

// Kind 3 alone has a track of its own. The last argument names the cases by kind, as in "kind12",
// rather than by their place in the list.
INSTANTIATE_TEST_SUITE_P(Kinds, DriverBossKind,
                         ::testing::Values(KindCase{0, "chaos.mid"}, KindCase{1, "chaos.mid"},
                                           KindCase{2, "chaos.mid"},
                                           KindCase{3, "divined_terror.mid"},
                                           KindCase{4, "chaos.mid"}, KindCase{5, "chaos.mid"},
                                           KindCase{6, "chaos.mid"}, KindCase{12, "chaos.mid"},
                                           KindCase{15, "chaos.mid"}),
                         [](const auto& info) { return "kind" + std::to_string(info.param.Kind); });

// The player stands still without armour: the first shot that gets through ends it.
TEST_F(DriverBoss, ALossReturnsOneWithoutTheGameOverScreen) {
  RunScreen(
      [&] {
        LoadMap("000.map");
        Swordsman();
        // 99 means nothing is worn. It is set after Swordsman(), so that it holds whatever that
        // helper equips.
        GameState.EquippedArmour = 99;
        GameState.MagicPoints = 7;
        GameState.DragonBloodActive = 1;
        uint8_t kind = 0;
        EXPECT_EQ(RunBossBattle(kind), 1);
        EXPECT_EQ(QuitToTitle, 0);
        // The carry-over ran: the dragon's blood wore off; the area came back.
        EXPECT_EQ(GameState.DragonBloodActive, 0);
        EXPECT_EQ(PictureSlot[8].Width, 120) << "the area map is back";
        EXPECT_EQ(PictureSlot[6].Width, 80) << "the auto-map is back";
        const std::vector<std::string> music = Music();
        ASSERT_FALSE(music.empty());
        EXPECT_EQ(music.back(), "grave.mid");
        // Only loads count as a failure; releasing slot 30 is allowed.
        for (const AudioCall& c : machine->Recorder().Calls()) {
          EXPECT_FALSE(c.What == AudioCall::kLoadSound && c.Slot == 30) << "a victory or game over";
        }
        EXPECT_EQ(ActiveBattle, &OrdinaryBattle);
      },
      20000);
}

// A boss's parts borrow picture slots 6-10, slot 7 the sky of a map with a backdrop: after
// the battle the map's own sky is back behind the view.
TEST_F(DriverBoss, AMapsSkyIsBackAfterABossBattle) {
  RunScreen(
      [&] {
        LoadMap("300.map");
        ASSERT_EQ(SkyFlag, -1);
        // A copy taken before the battle, since the slot itself is about to be overwritten.
        const std::vector<uint16_t> sky = PictureSlot[7].Pixels;
        Swordsman();
        GameState.EquippedArmour = 99;
        uint8_t kind = 1;  // five parts, in slots 6-10
        EXPECT_EQ(RunBossBattle(kind), 1);
        EXPECT_EQ(SkyFlag, -1);
        // The width alone would pass for any picture 320 wide, so the pixels are compared with the
        // copy as well.
        EXPECT_EQ(PictureSlot[7].Width, 320);
        EXPECT_TRUE(PictureSlot[7].Pixels == sky) << "slot 7 no longer holds the sky";
      },
      20000);
}

TEST_F(DriverBoss, EscEndsTheBattleWithZero) {
  // The queued steps hold references to these two, and the RunScreen body fills them in before the
  // battle starts. 99 means no enemy has been found yet.
  size_t enemy = 99;
  float y0 = 0;
  WaitFor("the battle", [] { return BossBattleState.BattleStartTime != 0; });
  Then("the map's enemies lowered", [&] {
    ASSERT_NE(enemy, 99u);
    EXPECT_NEAR(EnemyFrames[enemy].GetPosition(SceneFrame).y, y0 - 10, 1e-4);
  });
  Walk(100, 100);
  Press(0x01);
  RunScreen([&] {
    LoadMap("000.map");
    // Takes the first active enemy; the loop ends as soon as the index is no longer 99.
    for (size_t i = 0; i < MapEnemies.size() && enemy == 99; ++i) {
      if (MapEnemies[i].Active == -1) enemy = i;
    }
    ASSERT_NE(enemy, 99u);
    y0 = EnemyFrames[enemy].GetPosition(SceneFrame).y;
    Swordsman();
    GameState.DragonBloodActive = 1;
    uint8_t kind = 5;
    EXPECT_EQ(RunBossBattle(kind), 0);
    EXPECT_NEAR(EnemyFrames[enemy].GetPosition(SceneFrame).y, y0, 1e-4);
    // Esc returns 0 just as a victory does; QuitToTitle at -1 tells the two apart.
    EXPECT_EQ(QuitToTitle, -1);
    EXPECT_EQ(GameState.DragonBloodActive, 0);
    EXPECT_EQ(Music().back(), "grave.mid");
  });
}

// Kind 4's queen can be fled by clicking; the flight is not counted.
TEST_F(DriverBoss, KindFourIsEscapedByClicks) {
  WaitFor("the battle", [] { return BossBattleState.BattleStartTime != 0; });
  Walk(2, 120);
  Click();
  // Runs once a frame and flips the button each time, so a new press comes every second frame.
  // Returning false keeps it going until the battle ends.
  Repeat("click away", [this] {
    held_ = !held_;
    machine->SetButtons(held_, false);
    return false;
  });
  RunScreen([&] {
    LoadMap("000.map");
    Swordsman();
    GameState.EscapeCount = 7;
    uint8_t kind = 4;
    // 2 stands for a flight, apart from 0 for a win or Esc and 1 for a loss.
    EXPECT_EQ(RunBossBattle(kind), 2);
    EXPECT_EQ(GameState.EscapeCount, 7);
    EXPECT_EQ(BossBattleState.CombatValues[13], 40);
    bool fled = false;
    for (const AudioCall& c : machine->Recorder().Calls()) {
      fled = fled || (c.What == AudioCall::kPlaySound && c.Slot == 16);
    }
    EXPECT_TRUE(fled);
  });
}

// Elsewhere the screen's edge only brings the aim back.
TEST_F(DriverBoss, OtherKindsCannotBeFled) {
  WaitFor("the battle", [] { return BossBattleState.BattleStartTime != 0; });
  Walk(2, 120);
  Click();
  // The clicks land at the same left edge that lets the player flee kind 4. Had one of them ended
  // the battle, the result below would be 2.
  for (int i = 0; i < 60; ++i) Click();
  Walk(60, 120);
  Then("still aiming", [] { EXPECT_EQ(BossBattleState.BattleInputMode, 0); });
  Press(0x01);
  RunScreen([&] {
    LoadMap("000.map");
    Swordsman();
    uint8_t kind = 0;
    EXPECT_EQ(RunBossBattle(kind), 0);
  });
}

// The final boss's shadows cast from the merchant's middle unseen; a swing that begins
// there strikes the merchant, not them.
TEST_F(DriverBoss, ASwingAcrossTheMerchantStrikesTheMerchant) {
  WaitFor("the battle", [] { return InBossBattle(); });
  Walk(170, 150);
  // The shield trails the cursor, so the swing waits until it is within a pixel on both axes.
  WaitFor("the shield on the cursor", [] {
    const BattleStateType& b = BossBattleState;
    return std::fabs(b.ShieldX - CursorX) <= 1 && std::fabs(b.ShieldY - CursorY) <= 1;
  });
  bool swung = false;
  Repeat("one swing", [this, &swung] {
    // One swing, driven by the input mode: press while aiming (0), push the mouse 20 pixels once
    // the charge is full (1), then sweep 12 pixels a frame (2). Back in mode 0 with swung set, the
    // step is done.
    const BattleStateType& b = BossBattleState;
    switch (b.BattleInputMode) {
      case 0:
        if (swung) return true;
        held_ = true;
        machine->SetButtons(true, false);
        break;
      case 1:
        if (b.ChargeValue >= b.ChargeMax) machine->MoveMouse(20, 0);
        break;
      case 2:
        swung = true;
        machine->MoveMouse(12, 0);
        break;
      default:
        break;
    }
    return false;
  });
  Then("the merchant struck", [] {
    // Slot 0 is the merchant, slots 1 and 2 the shadows.
    const BossSlotsType& s = BossSlots;
    EXPECT_LT(s.Slot[0].HP, s.Slot[0].MaxHP);
    for (size_t i : {1u, 2u}) EXPECT_EQ(s.Slot[i].HP, s.Slot[i].MaxHP) << "shadow " << i;
  });
  Press(0x01);
  RunScreen([&] {
    LoadMap("000.map");
    Swordsman();
    Randomize(5);
    uint8_t kind = 6;
    RunBossBattle(kind);
    // Without a swing that reached mode 2, the hit point checks would prove nothing about where it
    // struck.
    EXPECT_TRUE(swung);
  });
}

// The sample installation's boss pictures in a running battle, 40 frames in.
TEST_F(DriverBoss, FramesOfTheSampleBosses) {
  for (uint8_t k : {2, 3, 5, 6}) {
    SCOPED_TRACE("kind " + std::to_string(k));
    const std::string name = "e2e/boss_kind" + std::to_string(k) + ".png";
    // Shared, so that the frame number survives between calls of the condition; -1 until the
    // battle is first seen running. If that is frame 100, the picture is taken at 140.
    auto start = std::make_shared<int32_t>(-1);
    WaitFor("the battle", [start, this] {
      if (BossBattleState.BattleStartTime == 0) return false;
      if (*start < 0) *start = Frame();
      return Frame() >= *start + 40;
    });
    Then("the frame", [this, name] { golden::ExpectMatchesGolden(Picture(), name); });
    Press(0x01);
    RunScreen([&] {
      LoadMap("000.map");
      Swordsman();
      // A fixed seed makes the battle draw the same numbers each time, which the comparison with a
      // stored picture depends on.
      Randomize(11);
      uint8_t kind = k;
      RunBossBattle(kind);
      // The next kind's wait tests this value, and one left over from this battle would start its
      // 40 frames too early.
      BossBattleState.BattleStartTime = 0;
    });
    // Esc has set this to -1; it is cleared before the next kind runs.
    QuitToTitle = 0;
  }
}

}  // namespace
}  // namespace driver_test
