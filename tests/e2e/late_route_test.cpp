// The story's late route on the sample installation, from a page in the town such as the
// early route leaves it: the station's temple passage to the final confrontation won, the
// clear data written, and a second round started from it.
#include <array>

#include "shell/game_state.h"
#include "shell/journal.h"
#include "story_player.h"

namespace driver_test {
namespace {

class LateRoute : public StoryPlayer {
 public:
  // What the early route leaves on its last page: the twin serpents of the deep vaults
  // beaten (story stage 4), all three station destinations open, in the town, with the
  // starting gear, a hand axe found on the way, its skill points spent on the sword and
  // the reduction, the travelling clothes worn down.
  void WriteEarlyRoutePage(int page) {
    RunScreen([page] {
      InitNewGame();
      GameStateType& g = GameState;
      g.CurrentMapName = "town.map";
      g.StoryStage = 4;
      g.StationCode = 111;
      g.Coins = 1200;
      g.SkillLevel = {14, 1, 1, 8};
      g.SkillPoints = 40;
      g.KillCount = 30;
      EXPECT_EQ(AddToBag(3), -1);
      g.EquippedWeapon = 3;
      g.ArmourDurability[0] = 20;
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
    LateSegmentFromTheStation(3, 2);
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(100000), 0);
  }
  ASSERT_FALSE(HasFailure());
  StartProgramAgain();
  {
    SCOPED_TRACE("the second round");
    SecondRoundFromTheClearPage(2, 0);
    CloseWindow();
    EXPECT_EQ(RunGameToEnd(20000), 0);
  }
}

}  // namespace
}  // namespace driver_test
