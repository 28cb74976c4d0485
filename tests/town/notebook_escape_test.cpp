// The escape cast from the notebook's notes tab, opened from the bag while exploring a
// dungeon: the notebook and the bag close without their closing sounds, and the
// exploration ends with the map left.
#include <algorithm>
#include <memory>
#include <vector>

#include "bag_run.h"
#include "battle/circle_strokes.h"
#include "dungeon/exploration.h"
#include "dungeon/map_loader.h"
#include "shell/data_tables.h"
#include "shell/object_models.h"

namespace {

constexpr int kEscape = 14;

class NotebookEscape : public bag_test::BagRun {};

TEST_F(NotebookEscape, TheEscapeClosesNotebookBagAndExplorationSilently) {
  ReadSpellTable();
  auto castAt = std::make_shared<size_t>(0);  // the sounds played before the cast
  WaitFor("exploring", [] { return Exploring() && GlideIndex == 255; });
  ClickUntil(
      "the bag", [] { return RegionAt(0, 16, 48, 32, 16) && RegionAt(1, 48, 48, 32, 16); }, true);
  ClickCell(3, 3);  // the notebook
  WaitFor("the notebook", [] { return RegionAt(0, 16, 16, 32, 32) && GlideIndex == 255; });
  ClickAt(64, 32);
  WaitFor("the notes", [] { return RegionAt(7, 192, 160, 80, 16); });
  Then("before the cast", [this, castAt] { *castAt = Played().size(); });
  ClickAt(200, 168);
  WaitForSound(1);
  // The escape's figure, dragged with the right button from (120, 100).
  const auto corners = circle_test::StrokeCorners(SpellTable[kEscape].Strokes, 120, 100, 20);
  MoveTo(corners[0].X, corners[0].Y);
  auto polls = std::make_shared<std::vector<circle_test::Poll>>(circle_test::DragPolls(corners));
  Repeat("the figure", [this, polls] {
    if (polls->empty()) return true;
    const circle_test::Poll p = polls->front();
    polls->erase(polls->begin());
    machine->MoveMouse(p.Dx, p.Dy);
    machine->SetButtons(false, p.Right);
    return false;
  });
  RunBag(
      [] {
        GameState.StoryStage = 1;
        GameState.SpellKnown[kEscape] = 1;
        GameState.MagicPoints = 10;
        GameState.TitleState[7] = 2;  // no contact battle meanwhile
        GameState.PlayerTileX = 9;
        GameState.PlayerTileY = 2;
        GameState.PlayerFacing = 3;
        LoadObjectModels();
        LoadMap("000.map");
      },
      [this, castAt] {
        RunExploration();
        EXPECT_EQ(LeaveMapFlag, -1);
        const std::vector<int> played = Played();
        ASSERT_GT(played.size(), *castAt);
        const std::vector<int> after(played.begin() + long(*castAt), played.end());
        EXPECT_EQ(after.front(), 1) << "the cast button";
        EXPECT_EQ(after.back(), 30) << "the escape's sound, and nothing after it";
        EXPECT_EQ(std::count(after.begin(), after.end(), 2), 0) << "no closing sound";
        EXPECT_EQ(std::count(after.begin(), after.end(), 0), 0) << "no page sound";
      });
}

}  // namespace
