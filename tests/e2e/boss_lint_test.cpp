// Lints the sample installation's battles and small pictures as a player meets them: the
// two-headed bosses never sink out of reach, the hidden heart shows around the mind drawn
// over it, the ordinary enemies stand above the attack names at the foot of the screen,
// the blank portrait shows nothing, the examine pointer's label fits its picture, every
// boss battle ends for a middling swordsman, and area 0's enemies can be beaten by a new
// character who reacts late and misses blocks now and then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/boss_battle.h"
#include "common/random.h"
#include "driver_run.h"
#include "dungeon/map_loader.h"
#include "installation_files.h"
#include "platform/gfx/surface.h"
#include "sword_player.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

using installation_files::Bytes;
using installation_files::Enemies;
using installation_files::kDat;
using installation_files::PlacedKinds;

// The chance that a slot in `phase` draws a move: the draw is Int(101 r), the first
// choice whose running sum of chances reaches it, and choice 5 takes what is left.
double MoveChance(const EnemyRecord& e, size_t phase) {
  double p = 0;
  int sum = 0;
  for (size_t c = 0; c < 6; ++c) {
    const int from = c == 0 ? 0 : sum + 1;
    sum = c == 5 ? 100 : sum + e.AttackChances(c, phase);
    const int to = std::min(sum, 100);
    if (e.AttackKinds(c, phase) == 39 && to >= from) p += (to - from + 1) / 101.0;
  }
  return p;
}

// Every attack a head starts lowers it by 10 pixels and only a move lifts it again (to a
// top edge of 121 at the lowest): the run of attacks that would take its middle below
// the screen must be unlikely in every phase.
TEST(InstallationLintBosses, TwoHeadedBossesRiseAgainInEveryPhase) {
  const auto enemies = Enemies();
  ASSERT_GE(enemies.size(), 39u);
  for (int k : {13, 14, 37, 38}) {
    const EnemyRecord& e = enemies[size_t(k)];
    const int attacks = int(std::ceil((240 - e.FrameHeight / 2.0 - 121) / 10));
    for (size_t phase = 0; phase < 3; ++phase) {
      SCOPED_TRACE("record " + std::to_string(k) + " phase " + std::to_string(phase));
      const double p = MoveChance(e, phase);
      EXPECT_GT(p, 0) << "no move";
      EXPECT_LE(std::pow(1 - p, attacks), 0.05)
          << attacks << " attacks in a row sink the head below the screen; move chance " << p;
    }
  }
}

// Both parts of the hidden heart start on one corner and roam the same ground; the mind
// is drawn over the heart and takes the blows there, so at least half the heart stays in
// sight and in reach wherever the mind stands.
TEST(InstallationLintBosses, TheHiddenHeartShowsAroundTheMind) {
  const auto enemies = Enemies();
  ASSERT_GE(enemies.size(), 22u);
  const EnemyRecord& heart = enemies[19];
  const EnemyRecord& mind = enemies[21];
  const int area = heart.FrameWidth * heart.FrameHeight;
  const int covered =
      std::min(mind.FrameWidth, heart.FrameWidth) * std::min(mind.FrameHeight, heart.FrameHeight);
  EXPECT_GE(2 * (area - covered), area);
}

// An ordinary enemy stands with its top at 240 - 1.25 x its frame height; the attack
// names slide in on a bar from y 200. At most a quarter of the drawn figure may be behind it.
TEST(InstallationLintBosses, OrdinaryEnemiesStandAboveTheAttackNames) {
  const auto enemies = Enemies();
  const std::set<int> kinds = PlacedKinds("");
  ASSERT_FALSE(kinds.empty());
  for (int k : kinds) {
    ASSERT_LT(size_t(k), enemies.size());
    const EnemyRecord& e = enemies[size_t(k)];
    SCOPED_TRACE("record " + std::to_string(k) + " " + e.Picture);
    const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / (e.Picture + ".bmp"));
    ASSERT_GE(s.Height, e.FrameHeight);
    ASSERT_GE(s.Width, e.FrameWidth);
    const double top = 240 - e.FrameHeight * 1.25;
    int drawn = 0, hidden = 0;
    for (int y = 0; y < e.FrameHeight; ++y) {
      const uint16_t* row = s.Row(y);
      if (std::any_of(row, row + e.FrameWidth, [](uint16_t px) { return px != 0x0400; })) {
        ++drawn;
        hidden += top + y >= 200;
      }
    }
    ASSERT_GT(drawn, 0);
    EXPECT_LE(4 * hidden, drawn) << hidden << " of " << drawn << " rows behind the bar";
  }
}

// The blank speaker of narrated lines shows nothing over the scene's picture.
TEST(InstallationLintPictures, TheBlankPortraitIsAllTransparent) {
  const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / "dummy_m.bmp");
  ASSERT_GE(s.Width, 96);
  ASSERT_GE(s.Height, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 96; ++x) ASSERT_EQ(s.Row(y)[x], 0x0400) << x << ", " << y;
}

// The examine pointer is drawn from (0, 0, 40, 39) of the tutorial sheet: its label must
// end inside, with nothing of it beyond x 40 before the next picture at x 64.
TEST(InstallationLintPictures, TheExaminePointersLabelFitsItsPicture) {
  const gfx::Surface s = gfx::LoadBmp(kDat / "pic" / "tutorial00.bmp");
  ASSERT_GE(s.Width, 64);
  ASSERT_GE(s.Height, 39);
  const uint16_t label = gfx::ConvertRgb(gfx::Rgb(0xff, 0xf0, 0xa0));
  int inside = 0, beyond = 0;
  for (int y = 0; y < 39; ++y) {
    for (int x = 0; x < 64; ++x) {
      const uint16_t px = s.Row(y)[x];
      if (x < 40) {
        inside += px == label;
      } else {
        beyond += px != 0x0400;
      }
    }
  }
  EXPECT_GT(inside, 0) << "no label";
  EXPECT_EQ(beyond, 0) << "pixels drawn right of the pointer";
}

// A swordsman of the middle of the game: the hand axe and some skill, but armour that
// lasts, so that the battle is long enough to show whether it can end.
void Middling() {
  GameStateType& g = GameState;
  g.StoryStage = 3;
  g.EquippedWeapon = 3;
  g.EquippedShield = 99;
  g.EquippedAccessory = 99;
  g.EquippedArmour = 15;
  g.ArmourDurability[15] = 170;
  g.SkillLevel = {14, 6, 1, 40};
}

class InstallationLintBossKind : public SwordPlayer, public ::testing::WithParamInterface<int> {};

// The bot blocks all but every third shot; whether it wins or loses, the battle must end.
TEST_P(InstallationLintBossKind, EndsForAMiddlingSwordsman) {
  constexpr int32_t kBound = 12000;
  constexpr int kSeeds = 6;
  letThrough = 3;
  int32_t frames = 0;
  Repeat("fight", [this, &frames] {
    if (!InBattle()) {
      machine->SetKey(0x01, false);
      held_ = !held_;
      machine->SetButtons(held_, false);
      return false;
    }
    if (++frames >= kBound) {  // an endless battle: given up with Esc
      machine->SetKey(0x01, frames % 2 == 0);
      return false;
    }
    BattleFrame();
    return false;
  });
  RunScreen(
      [&] {
        for (int seed = 1; seed <= kSeeds; ++seed) {
          SCOPED_TRACE("seed " + std::to_string(seed));
          InitNewGame();
          LoadMap("000.map");
          Middling();
          Randomize(uint32_t(seed));
          frames = 0;
          uint8_t kind = uint8_t(GetParam());
          const int16_t result = RunBossBattle(kind);
          EXPECT_LT(frames, kBound) << "still running";
          EXPECT_TRUE(result == 0 || result == 1) << result;
          QuitToTitle = 0;
        }
      },
      kSeeds * (kBound + 2000));
}

INSTANTIATE_TEST_SUITE_P(InstallationLint, InstallationLintBossKind,
                         ::testing::Values(0, 1, 2, 3, 4, 5, 6, 12, 15),
                         [](const auto& info) { return "kind" + std::to_string(info.param); });

class InstallationLintBattles : public SwordPlayer {};

// A new character against each kind placed in area 0, with a reaction of a fifth of a
// second and every fourth shot let through: more battles won than lost.
TEST_F(InstallationLintBattles, AreaZerosEnemiesAreWonMoreOftenThanLost) {
  constexpr int kSeeds = 6;
  letThrough = 3;
  reactionDelay = 12;
  Repeat("fight", [this] {
    if (InBattle()) {
      BattleFrame();
    } else {
      held_ = !held_;
      machine->SetButtons(held_, false);
    }
    return false;
  });
  const std::set<int> kinds = PlacedKinds("0");
  ASSERT_FALSE(kinds.empty());
  RunScreen(
      [&] {
        for (int kind : kinds) {
          int won = 0, lost = 0;
          for (int seed = 1; seed <= kSeeds && QuitToTitle != -1; ++seed) {
            InitNewGame();
            GameState.StoryStage = 1;
            LoadMap("000.map");
            Randomize(uint32_t(seed));
            const int16_t result = RunBattle(uint8_t(kind));
            won += result == 0 && QuitToTitle == 0;
            lost += result == 1;
            QuitToTitle = 0;
          }
          EXPECT_GT(won, lost) << "enemy kind " << kind << ": " << won << " won, " << lost
                               << " lost";
        }
      },
      int32_t(kinds.size()) * kSeeds * 4000);
}

}  // namespace
}  // namespace driver_test
