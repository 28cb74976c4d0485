// Spells cast outside battle over a map set up here: the drawing, then each spell's field
// version, its length, its sounds and what it does to the armour, the map and the enemies.
#include "battle/field_magic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/circle_strokes.h"
#include "battle/magic_circle.h"
#include "common/random.h"
#include "dungeon/wandering_enemies.h"
#include "shell/data_tables.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/gauges.h"
#include "shell/headless_game.h"
#include "shell/input.h"
#include "support/golden_png.h"
#include "world/game_data.h"
#include "world/map_files.h"

namespace {

using audio::AudioCall;
using circle_test::DragPolls;
using circle_test::Point;
using circle_test::PollPlayer;
using circle_test::StrokeCorners;

class FieldMagic : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder->CopySampleInstallation();
    LoadGameData();
    Randomize(5);
    // A background with something on it, so that a black frame shows.
    for (int y = 0; y < 240; y += 8)
      FillRectOnSlot(1, uint8_t(y), 96, uint8_t(255 - y), 0, int16_t(y), 320, 8);
    GameState.CurrentMapName = "000.map";
    GameState.MagicPoints = 30;
    GameState.EquippedArmour = 99;
    MapEvents = {};
    MapEnemies = {};
    FieldShots = {};
    FieldEffectKind = 255;
    FieldEffectTimer = 0;
    FieldWallRect = {};
    TickerLines = {};
    BlinkCounter = 0;
    BlinkDirection = 0;
  }

  // Draws spell s's figure (c 20, from (120, 100)) and casts it; the frames presented
  // after the drawing, and the frame whose number (after the drawing) is asked for.
  int32_t Cast(int s, int32_t capture = 0) {
    const auto corners = StrokeCorners(SpellTable[size_t(s)].Strokes, 120, 100, 20);
    const auto polls = DragPolls(corners);
    drawingFrames = int32_t(polls.size()) - 1;  // the release ends the drawing unpresented
    CursorX = corners[0].X;
    CursorY = corners[0].Y;
    machine->Recorder().ClearCalls();
    playsAt.clear();
    PollPlayer player(*machine, polls, [&](int32_t n, const gfx::Surface& picture) {
      const int32_t k = n - drawingFrames;
      if (k == capture) captured = picture;
      const auto plays = machine->Recorder().CallsOf(AudioCall::kPlaySound);
      while (playsAt.size() < plays.size()) playsAt.push_back({k, plays[playsAt.size()].Slot});
      if (k == 1) afterFirst = FieldShots;
    });
    CastSpellOnMap();
    return player.Frames() - drawingFrames;
  }
  // The effect frames at which slot 30 was played.
  std::vector<int32_t> FramesPlaying30() const {
    std::vector<int32_t> at;
    for (const auto& [k, slot] : playsAt)
      if (k >= 1 && slot == 30) at.push_back(k);
    return at;
  }
  // Plays of a slot after the drawing.
  int PlaysOf(int slot) const {
    int count = 0;
    for (const auto& [k, s] : playsAt) count += k >= 1 && s == slot;
    return count;
  }

  int32_t drawingFrames = 0;
  std::vector<std::pair<int32_t, int>> playsAt;  // effect frame, slot
  gfx::Surface captured;
  std::array<FieldShot, kFieldShotPool> afterFirst{};
};

TEST_F(FieldMagic, LengthOfEachCast) {
  // Every cast runs until its 81st pass; the searches until their effect runs out.
  const struct {
    int Spell;
    int32_t Frames;
  } cases[] = {{0, 80}, {2, 80}, {9, 80}, {10, 80}, {11, 80}, {12, 200}, {13, 160}, {16, 80}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell));
    EXPECT_EQ(Cast(k.Spell), k.Frames);
    EXPECT_EQ(TickerLines[0].Text, SpellTable[size_t(k.Spell)].Name);
    EXPECT_EQ(LeaveMapFlag, 0);
    TickerLines = {};
  }
}

TEST_F(FieldMagic, HealingRepairsTheWornArmour) {
  ArmourTable[3].MaxDurability = 40;
  const struct {
    int Spell;
    uint8_t Armour;
    int16_t Before, After;
  } cases[] = {{0, 3, 5, 11}, {1, 3, 38, 40}, {0, 3, 40, 40}, {1, 99, 7, 7}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell) + " from " + std::to_string(k.Before));
    GameState.EquippedArmour = k.Armour;
    GameState.ArmourDurability[3] = k.Before;
    Cast(k.Spell);
    EXPECT_EQ(GameState.ArmourDurability[3], k.After);
    EXPECT_EQ(PlaysOf(8), 1);
    EXPECT_EQ(FieldEffectKind, k.Spell);
  }
}

TEST_F(FieldMagic, ShotsOfTheAttackSpells) {
  // Spell, its sound per shot, the shots, and whether positions and speeds are whole.
  const struct {
    int Spell, Sound, Shots;
  } cases[] = {{2, 17, 1}, {3, 17, 8},  {4, 18, 1}, {5, 18, 10},
               {6, 19, 7}, {7, 19, 15}, {8, 20, 9}, {9, 20, 15}};
  for (const auto& k : cases) {
    SCOPED_TRACE("spell " + std::to_string(k.Spell));
    Cast(k.Spell);
    EXPECT_EQ(PlaysOf(k.Sound), k.Shots);
    const FieldShot& first = afterFirst[0];
    EXPECT_EQ(first.Active, -1);
    if (k.Spell >= 6) {
      // Moved once already: a whole position plus a whole speed.
      EXPECT_EQ(first.X, float(int(first.X)));
      EXPECT_EQ(first.Y, float(int(first.Y)));
      EXPECT_EQ(first.VX, float(int(first.VX)));
      EXPECT_EQ(first.VY, float(int(first.VY)));
    }
    if (k.Spell == 2 || k.Spell == 3 || k.Spell == 4) {
      EXPECT_EQ(first.X, 120);
      EXPECT_EQ(first.Y, 100);
    }
    if (k.Spell == 7) {
      EXPECT_EQ(PlaysOf(9), 15);
    }
    if (k.Spell == 9) {
      EXPECT_EQ(PlaysOf(25), 15);
    }
    for (const FieldShot& s : FieldShots) EXPECT_EQ(s.Active, 0);
  }
}

TEST_F(FieldMagic, Spell5DrawsItsPointOnEveryPass) {
  Randomize(11);
  const auto corners = StrokeCorners(SpellTable[5].Strokes, 120, 100, 20);
  const size_t held = DragPolls(corners).size() - 2;
  Randomize(11);
  const int32_t frames = Cast(5);
  const float next = Rnd();
  Randomize(11);
  // Two colours a held frame while drawing, then x and y on each of the frames + 1 passes.
  for (size_t i = 0; i < 2 * held + 2 * size_t(frames + 1); ++i) Rnd();
  EXPECT_EQ(Rnd(), next);
}

TEST_F(FieldMagic, SearchesSoundEachFindInTurn) {
  for (int i : {0, 1, 5, 10, 11}) MapEnemies[size_t(i)].Active = -1;
  Cast(12);
  // The opening sound, then enemies 1, 5 and 10 on frames 20, 100 and 200; never 0 or 11.
  EXPECT_EQ(FramesPlaying30(), (std::vector<int32_t>{1, 20, 100, 200}));

  MapEnemies = {};
  MapEnemies[0].Active = -1;
  Cast(12);
  EXPECT_EQ(FramesPlaying30(), (std::vector<int32_t>{1}));

  for (int i : {0, 1, 2, 3, 32}) {
    MapEvents[size_t(i)].Kind = 13;
    MapEvents[size_t(i)].Present = -1;
  }
  MapEvents[2].Present = 0;  // taken
  MapEvents[3].Kind = 12;    // not a chest
  Cast(13);
  EXPECT_EQ(FramesPlaying30(), (std::vector<int32_t>{1, 5, 160}));
  const auto loads = machine->Recorder().CallsOf(AudioCall::kLoadSound);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].File, "31.wav");
  EXPECT_EQ(loads[1].File, "33.wav");
}

TEST_F(FieldMagic, EscapeLeavesTheMapExceptWhereItIsBarred) {
  const struct {
    const char* Map;
    bool Leaves;
  } cases[] = {{"000.map", true},
               {"500.map", false},
               {"501.map", false},
               {"502.map", false},
               {"town.map", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Map);
    GameState.CurrentMapName = k.Map;
    LeaveMapFlag = 0;
    TickerLines = {};
    const int32_t frames = Cast(14);
    if (k.Leaves) {
      EXPECT_EQ(LeaveMapFlag, -1);
      EXPECT_EQ(frames, 6);  // the wipe's frames only
      EXPECT_EQ(FramesPlaying30(), (std::vector<int32_t>{1}));
      const auto loads = machine->Recorder().CallsOf(AudioCall::kLoadSound);
      ASSERT_EQ(loads.size(), 1u);
      EXPECT_EQ(loads[0].File, "34.wav");
      EXPECT_FALSE(machine->Recorder().CallsOf(AudioCall::kStopSound).empty());
    } else {
      EXPECT_EQ(LeaveMapFlag, 0);
      EXPECT_EQ(frames, 80);
      EXPECT_LT(playsAt.back().first, 1);  // only the drawing's own sound
      EXPECT_EQ(TickerLines[1].Text, "脱出できない！");
    }
  }
}

TEST_F(FieldMagic, FreezeStopsTheActiveEnemiesBehindOneBlackFrame) {
  MapEnemies[0].Active = -1;
  MapEnemies[4].Active = -1;
  MapEnemies[4].Cooldown = 3;
  MapEnemies[7].Cooldown = 9;  // not on the map
  Cast(15, 1);
  EXPECT_EQ(MapEnemies[0].Cooldown, 500);
  EXPECT_EQ(MapEnemies[4].Cooldown, 500);
  EXPECT_EQ(MapEnemies[7].Cooldown, 9);
  EXPECT_EQ(TickerLines[1].Text, "周囲の敵の動きが止まった。");
  // Below the gauges the first frame is black, though the background is not.
  uint8_t r = 1, g = 1, b = 1;
  gfx::PixelToRgb(captured.Row(2 * 200)[2 * 60], r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

// The enemies and chests still in memory in the town are the last dungeon's.
TEST_F(FieldMagic, InTownTheSearchesAndTheFreezeOnlyShowTheirName) {
  for (int s : {12, 13, 15}) {
    SCOPED_TRACE(s);
    GameState.CurrentMapName = "town.map";
    TickerLines = {};
    for (int i : {0, 1, 5}) {
      MapEnemies[size_t(i)].Active = -1;
      MapEnemies[size_t(i)].Cooldown = 0;
      MapEvents[size_t(i)].Kind = 13;
      MapEvents[size_t(i)].Present = -1;
    }
    EXPECT_EQ(Cast(s, 1), 80);
    EXPECT_TRUE(FramesPlaying30().empty());
    EXPECT_TRUE(machine->Recorder().CallsOf(AudioCall::kLoadSound).empty());
    for (const WanderingEnemy& e : MapEnemies) EXPECT_EQ(e.Cooldown, 0);
    EXPECT_EQ(TickerLines[0].Text, SpellTable[size_t(s)].Name);
    EXPECT_EQ(TickerLines[1].Active, 0);
    uint8_t r = 0, g = 0, b = 0;
    gfx::PixelToRgb(captured.Row(2 * 200)[2 * 60], r, g, b);
    EXPECT_NE(r + g + b, 0) << "no black frame";
  }
}

TEST_F(FieldMagic, RefusedOrCancelledDrawingEndsAtOnce) {
  {
    SCOPED_TRACE("an unknown figure");
    CursorX = 100;
    CursorY = 100;
    PollPlayer player(*machine, DragPolls({{100, 100}, {140, 100}, {100, 60}, {140, 60}}));
    CastSpellOnMap();
    EXPECT_EQ(GameState.MagicPoints, 27);
  }
  {
    SCOPED_TRACE("a left press");
    CursorX = 100;
    CursorY = 100;
    PollPlayer player(
        *machine, {{0, 0, true}, {0, 0, true}, {20, -40, true}, {0, 0, true}, {0, 0, false, true}});
    CastSpellOnMap();
    EXPECT_EQ(player.Frames(), 4);
    EXPECT_EQ(GameState.MagicPoints, 26);
  }
  EXPECT_EQ(TickerLines[0].Active, 0);
  EXPECT_EQ(FieldEffectTimer, 0);
}

TEST_F(FieldMagic, GlowsAndWallAsDrawn) {
  const struct {
    int Spell;
    int32_t Frame;
    const char* Golden;
  } cases[] = {{0, 12, "battle/field_heal.png"},
               {1, 20, "battle/field_recover.png"},
               {10, 7, "battle/field_barrier.png"},
               {11, 30, "battle/field_wall.png"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.Golden);
    Randomize(3);
    TickerLines = {};
    Cast(k.Spell, k.Frame);
    golden::ExpectMatchesGolden(captured, k.Golden);
  }
}

}  // namespace
