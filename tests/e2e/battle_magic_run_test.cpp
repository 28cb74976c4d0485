// A battle on the sample installation won with magic: circles drawn with the right
// button in the running battle, then the barrier, bolts, homing shots and a stream.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/battle.h"
#include "battle/circle_strokes.h"
#include "common/random.h"
#include "driver_run.h"
#include "shell/data_tables.h"

namespace driver_test {
namespace {

using circle_test::DragPolls;
using circle_test::Poll;
using circle_test::StrokeCorners;

constexpr uint8_t kSkeleton = 2;

class BattleMagicRun : public DriverRun {
 public:
  void SetUp() override {
    DriverRun::SetUp();
    auto inner = machine->OnFrame;
    machine->OnFrame = [this, inner](int32_t n, const gfx::Surface& picture) {
      inner(n, picture);
      if (start >= 0) Play(n - start);
      if (start >= 0 && n - start == 2000) machine->SetKey(0x01, true);  // no battle outlasts this
    };
  }

  // Casts the spells in turn (the last one again and again) until the battle is over.
  void Play(int32_t n) {
    const BattleStateType& b = Battle();
    if (b.SpellSlot != 255 && b.SpellCounter == (b.SpellSlot >= 10 ? -4 : -59))
      seen.push_back(b.SpellSlot);
    if (b.BattleEndTime != 0) {  // the victory panel: click it on
      machine->SetButtons(n % 6 == 0, false);
      return;
    }
    if (polls.empty()) {
      // Wait for the last spell to run out, then go to the next figure's first corner.
      bool shots = false;
      for (const BattleShot& s : b.PlayerShots) shots = shots || s.Active != 0;
      if (b.SpellSlot != 255 || shots || b.BattleInputMode != 0) return;
      const int s = order[std::min(next, order.size() - 1)];
      const auto corners = StrokeCorners(SpellTable[size_t(s)].Strokes, 120, 60, 20);
      const int dx = int(std::lround(corners[0].X - CursorX));
      const int dy = int(std::lround(corners[0].Y - CursorY));
      if (dx != 0 || dy != 0) {
        machine->MoveMouse(std::clamp(dx, -40, 40), std::clamp(dy, -40, 40));
        return;
      }
      for (const Poll& p : DragPolls(corners)) polls.push_back(p);
      ++next;
    }
    const Poll p = polls.front();
    polls.erase(polls.begin());
    machine->MoveMouse(p.Dx, p.Dy);
    machine->SetButtons(false, p.Right);
  }

  std::vector<int> order = {10, 3, 7, 2};
  size_t next = 0;
  std::vector<Poll> polls;
  std::vector<int16_t> seen;  // each spell cast, in its first frame
  int32_t start = -1;         // the frame before the battle's first
};

TEST_F(BattleMagicRun, WonWithBarrierBoltsHomingShotsAndAStream) {
  int16_t result = -1;
  RunScreen([&] {
    GameState.CurrentMapName = "000.map";
    GameState.StoryStage = 1;
    GameState.SkillLevel = {10, 4, 12, 2};
    GameState.MagicPoints = 30;
    GameState.EquippedWeapon = 99;
    GameState.EquippedShield = 99;
    GameState.EquippedArmour = 1;
    GameState.EquippedAccessory = 99;
    GameState.ArmourDurability[1] = ArmourTable[1].MaxDurability;
    CursorX = 160;
    CursorY = 120;
    Randomize(3);
    start = machine->PresentedFrames();
    result = RunBattle(kSkeleton);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GameState.KillCount, 1);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(std::vector<int16_t>(seen.begin(), seen.begin() + 4),
            (std::vector<int16_t>{10, 3, 7, 2}));
  for (size_t i = 4; i < seen.size(); ++i) EXPECT_EQ(seen[i], 2);
  EXPECT_EQ(GameState.MagicUseCount, int32_t(seen.size()));
  EXPECT_EQ(GameState.SwordUseCount, 0);
}

}  // namespace
}  // namespace driver_test
