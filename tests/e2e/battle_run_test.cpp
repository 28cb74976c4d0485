// Ordinary battles on the sample installation, on "000.map" as a journal page planted
// there would have it: won with the shield and the sword, lost, escaped, repelled and
// left by Esc, with golden frames of the battle screen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "battle/battle.h"
#include "common/random.h"
#include "driver_run.h"
#include "support/golden_png.h"

namespace driver_test {
namespace {

constexpr uint8_t kSlime = 0;

class BattleRun : public DriverRun {
 public:
  void SetUp() override {
    DriverRun::SetUp();
    auto inner = machine->OnFrame;
    machine->OnFrame = [this, inner](int32_t n, const gfx::Surface& picture) {
      inner(n, picture);
      if (player) player(n - start, picture);
      if (n - start == 900) machine->SetKey(0x01, true);  // no battle outlasts this
    };
  }
  // A page on "000.map" early in the story: bronze sword, wooden shield, leather armour.
  static void PlantPage() {
    GameState.CurrentMapName = "000.map";
    GameState.StoryStage = 1;
    GameState.SkillLevel = {10, 4, 4, 2};
    GameState.MagicPoints = 10;
    GameState.EquippedWeapon = 2;
    GameState.EquippedShield = 0;
    GameState.EquippedArmour = 1;
    GameState.EquippedAccessory = 99;
    GameState.ArmourDurability[1] = 40;
    GameState.SkillPoints = 150;
  }
  // The battle as the contact starts it, its frames counted from its white frame (1).
  int16_t Fight(uint8_t kind, uint32_t seed = 7) {
    int16_t result = -1;
    RunScreen([&] {
      PlantPage();
      if (plant) plant();
      CursorX = 160;
      CursorY = 120;
      Randomize(seed);
      start = machine->PresentedFrames();
      result = RunBattle(kind);
      frames = machine->PresentedFrames() - start;
      last = machine->LastFrame();
    });
    return result;
  }
  void Move(int dx, int dy) { machine->MoveMouse(dx, dy); }

  std::function<void()> plant;
  std::function<void(int32_t, const gfx::Surface&)> player;
  int32_t start = 0, frames = 0;
  gfx::Surface last;
};

TEST_F(BattleRun, WonWithShieldAndSword) {
  bool shieldShot = false, trailShot = false;
  int phase = 0, wait = 0;
  player = [&](int32_t n, const gfx::Surface& picture) {
    const BattleStateType& b = Battle();
    if (n == 2) golden::ExpectMatchesGolden(picture, "e2e/battle_first.png");
    bool shotUp = false;
    for (const BattleShot& s : b.EnemyShots) shotUp = shotUp || (s.Active == -1 && s.Frame == 5);
    if (!shieldShot && shotUp && b.BattleInputMode == 0) {
      shieldShot = true;
      golden::ExpectMatchesGolden(picture, "e2e/battle_shot_shield.png");
    }
    bool number = false;
    for (const DamageNumber& d : b.DamageNumbers) number = number || d.Active == -1;
    if (!trailShot && number && b.BattleInputMode == 2 && b.TrailX[0] != b.TrailX[1] &&
        b.EnemyHP > 0 && b.PlayerHitFlash == 0) {
      trailShot = true;
      golden::ExpectMatchesGolden(picture, "e2e/battle_trail_number.png");
    }
    if (b.BattleEndTime != 0) {  // the victory: click the panel on
      machine->SetButtons(n % 6 == 0, false);
      return;
    }
    // Charge at (150, 190), swing 30 pixels right across the enemy, come back.
    switch (phase) {
      case 0: {  // the shield under the enemy's middle, until it has blocked a shot
        const int dx = int(std::lround(b.EnemyX + b.EnemyWidth / 2.0f - CursorX));
        const int dy = int(std::lround(236 - CursorY));
        Move(std::clamp(dx, -40, 40), std::clamp(dy, -40, 40));
        if (GameState.ShieldUseCount >= 1 || n > 400) phase = 5;
        break;
      }
      case 5: {  // up to the enemy for the sword
        const int dy = int(std::lround(190 - CursorY));
        Move(0, std::clamp(dy, -40, 40));
        if (std::abs(dy) <= 1) phase = 4;
        break;
      }
      case 1:
        machine->SetButtons(true, false);
        wait = 0;
        phase = 2;
        break;
      case 2:
        if (++wait == 7) {
          Move(30, 0);
          phase = 3;
        }
        break;
      case 3:
        machine->SetButtons(false, false);
        if (b.BattleInputMode == 0) phase = 4;
        break;
      case 4: {  // in front of the enemy's middle again
        const int dx = int(std::lround(b.EnemyX + b.EnemyWidth / 2.0f - 15 - CursorX));
        if (std::abs(dx) <= 1) {
          phase = 1;
        } else {
          Move(std::clamp(dx, -40, 40), 0);
        }
        break;
      }
    }
  };
  EXPECT_EQ(Fight(kSlime), 0);
  EXPECT_TRUE(shieldShot);
  EXPECT_TRUE(trailShot);
  EXPECT_EQ(QuitToTitle, 0);
  EXPECT_EQ(GameState.KillCount, 1);
  EXPECT_GT(GameState.SkillPoints, 150);
  EXPECT_GE(GameState.SwordUseCount, 2);
  EXPECT_GE(GameState.ShieldUseCount, 1);
  EXPECT_LE(GameState.ArmourDurability[1], 40);
  golden::ExpectMatchesGolden(last, "e2e/battle_results.png");
}

// The sheet's lowest rows: the barrier glow with a wall, then the heal glow.
TEST_F(BattleRun, TheGlowsAndTheWallComeFromTheSheetsLowestRows) {
  int captured = 0;
  player = [&](int32_t n, const gfx::Surface& picture) {
    BattleStateType& b = Battle();
    if (n == 3) {
      b.SpellGlowKind = 2;
      b.SpellGlowTimer = 6;  // 5 when drawn
      b.WallRect = {180, 60, 244, 124};
    }
    if (n == 4) {
      golden::ExpectMatchesGolden(picture, "e2e/battle_barrier_wall.png");
      ++captured;
      b.SpellGlowKind = 0;
      b.SpellGlowTimer = 13;
      b.WallRect = {};
    }
    if (n == 5) {
      golden::ExpectMatchesGolden(picture, "e2e/battle_heal_glow.png");
      ++captured;
      machine->SetKey(0x01, true);
    }
  };
  EXPECT_EQ(Fight(kSlime), 0);
  EXPECT_EQ(captured, 2);
}

TEST_F(BattleRun, LostWithoutArmourEndsInTheGameOver) {
  plant = [] {
    GameState.EquippedArmour = 99;
    GameState.EquippedShield = 99;
  };
  EXPECT_EQ(Fight(kSlime), 1);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(GameState.KillCount, 0);
  EXPECT_GE(GameState.DamageTakenTotal, 1);
}

TEST_F(BattleRun, EscapedByClicksAtTheEdge) {
  player = [&](int32_t n, const gfx::Surface&) {
    if (n >= 2 && n <= 5) Move(-40, 0);
    if (n >= 7) machine->SetButtons(n % 2 == 1, false);
  };
  EXPECT_EQ(Fight(kSlime), 2);
  EXPECT_EQ(GameState.EscapeCount, 1);
  EXPECT_EQ(GameState.ArmourDurability[1], Battle().BattleHP - 1);
  EXPECT_EQ(machine->Recorder().CallsOf(audio::AudioCall::kPlayMusic).back().File, "grave.mid");
}

TEST_F(BattleRun, TheShadowWardenCannotBeFled) {
  player = [&](int32_t n, const gfx::Surface&) {
    if (n >= 2 && n <= 5) Move(-40, 0);
    if (n >= 7 && n < 40) machine->SetButtons(n % 2 == 1, false);
    if (n == 40) machine->SetKey(0x01, true);
  };
  EXPECT_EQ(Fight(39), 0);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(GameState.EscapeCount, 0);
  EXPECT_EQ(Battle().BattleEnemyData.Name, "影の番人");
}

TEST_F(BattleRun, TheRepellentIsUsedUpAndTheNextContactFights) {
  plant = [] { GameState.RepellentActive = 1; };
  EXPECT_EQ(Fight(kSlime), 2);
  EXPECT_EQ(frames, 0);
  EXPECT_EQ(GameState.RepellentActive, 0);
}

TEST_F(BattleRun, EscMidBattleReturnsNothingWonAndKeepsTheDurability) {
  player = [&](int32_t n, const gfx::Surface&) {
    if (n == 10) machine->SetKey(0x01, true);
  };
  EXPECT_EQ(Fight(kSlime), 0);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(GameState.ArmourDurability[1], 40);
  EXPECT_EQ(GameState.KillCount, 0);
  EXPECT_EQ(GameState.MagicPoints, 10);  // 10 of 10 kept; the regain is capped
}

}  // namespace
}  // namespace driver_test
