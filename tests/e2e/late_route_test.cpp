// The story's late route on the sample installation, from a page in the town such as the
// early route leaves it: the station's temple passage to the final confrontation won, the
// clear data written, and a second round started from it.
#include <array>

#include "shell/game_state.h"
#include "story_player.h"
#include "world/journal.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

class LateRoute : public StoryPlayer {
 public:
  // What the early route leaves on its last page: the vaults' guardian and the twin
  // serpents of the deep vaults beaten (story stage 4, their seals broken), the altar's
  // guardians down, all three station destinations
  // open, in the town; the starting gear and the bronze sword found on the way, worn; the
  // travelling clothes worn down; the sword and reduction skills raised a little and the
  // later bosses' skill points not yet spent.
  void WriteEarlyRoutePage(int page) {
    RunScreen([page] {
      InitNewGame();
      GameStateType& g = GameState;
      g.CurrentMapName = "town.map";
      g.StoryStage = 4;
      g.StationCode = 111;
      g.EventVars[2] = 12;
      g.EventVars[25] = 1;
      g.EventVars[26] = 1;
      g.Coins = 1500;
      g.SkillLevel = {8, 1, 1, 6};
      g.SkillPoints = 426;
      g.KillCount = 21;
      EXPECT_EQ(AddToBag(2), -1);
      g.EquippedWeapon = 2;
      g.ArmourDurability[0] = 42;
      SaveJournalPage(int16_t(page));
    });
    StartProgramAgain();
  }
};

TEST_F(LateRoute, FromTheStationToTheClearDataAndASecondRound) {
  WriteEarlyRoutePage(3);
  ASSERT_FALSE(HasFailure());
  {
    SCOPED_TRACE("the late route");
    LateSegmentFromTheStation(3, 2, "late_route");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(100000), 0);
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("the second round");
    SecondRoundFromTheClearPage(2, 0, "late_route");
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(20000), 0);
  }
}

}  // namespace
}  // namespace driver_test
