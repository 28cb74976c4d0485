// The peddler's conversations at the back table, run with a player who clicks through
// the talks and answers the offer: each says exactly its lines, and only a purchase
// changes the coins, the peddler's state and the bag.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "e2e/driver_run.h"
#include "e2e/message_frames.h"
#include "shell/talk_table.h"
#include "town/bar.h"
#include "world/bag_grid.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

enum class Answer { kNone, kBuy, kDecline, kRightClick };

class PeddlerRules : public DriverRun {
 public:
  // The talk entries the peddler may say, in the order the player saw them whole.
  std::vector<int16_t> said;

  void SetUp() override {
    DriverRun::SetUp();
    said.clear();
    auto inner = machine->OnFrame;
    machine->OnFrame = [this, inner](int32_t n, const gfx::Surface& picture) {
      for (int16_t e : {59, 60, 61, 62, 63, 64, 65, 66, 67, 69, 70, 74, 99}) {
        if (MessageShown(picture, TalkTable[size_t(e)]) && (said.empty() || said.back() != e))
          said.push_back(e);
      }
      inner(n, picture);
    };
  }
  int Plays(int slot) const {
    int n = 0;
    for (const audio::AudioCall& c : machine->Recorder().CallsOf(audio::AudioCall::kPlaySound))
      n += c.Slot == slot;
    return n;
  }
  // The talks clicked through, the offer (when one is made) answered, the rest clicked
  // through until the peddler is done.
  void Converse(Answer answer) {
    if (answer != Answer::kNone) {
      auto seen = std::make_shared<int32_t>(-1);
      ClickUntil("the offer", [this, seen] {
        if (*seen < 0 && RegionAt(0, 112, 128, 64, 16) && RegionAt(1, 112, 144, 64, 16))
          *seen = Frame();
        return *seen >= 0 && Frame() >= *seen + 5;
      });
      if (answer == Answer::kBuy) ClickAt(144, 136);
      if (answer == Answer::kDecline) ClickAt(144, 152);
      if (answer == Answer::kRightClick) Click(true);
    }
    auto down = std::make_shared<bool>(false);
    Repeat("click on", [this, down] {
      *down = !*down;
      machine->SetButtons(*down, false);
      return false;
    });
  }
  void Visit(const std::function<void()>& setUp) {
    RunScreen([&] {
      InitNewGame();
      GameState.Coins = 5000;
      setUp();
      CreatePictureSurface(3, 96, 128);
      LoadPictureToSurface(1, "bar.bmp", 0, 0, 320, 240);
      CursorX = 20;  // away from the offer's buttons
      CursorY = 20;
      VisitPeddler();
    });
  }
};

// The bag as the earlier enlargements left it.
void Enlarged(uint8_t extent) {
  BagCellAt(GameState.BagExtent, GameState.BagExtent) = kEmptyCell;
  GameState.BagExtent = extent;
  BagCellAt(extent, extent) = kNotebookCode;
}

TEST_F(PeddlerRules, DeclinedEnlargedNothingForNowAndABuyBackThatFits) {
  struct Case {
    const char* What;
    uint8_t State, Stage, Extent;  // the peddler's state, the story stage, the bag's extent
    bool Sold;                     // armour 4 sold, for the buy-back
    Answer How;
    std::vector<int16_t> Said;
    std::function<void()> Bought;  // the checks after a purchase
  };
  const Case cases[] = {
      {"the map declined with 買わない", 2, 0, 3, false, Answer::kDecline, {69, 61, 67}, nullptr},
      {"the first bag declined with a right click",
       3,
       2,
       3,
       false,
       Answer::kRightClick,
       {63, 67},
       nullptr},
      {"the first bag before its stage", 3, 1, 3, false, Answer::kNone, {70, 67}, nullptr},
      {"the second bag before its stage", 4, 2, 4, false, Answer::kNone, {70, 67}, nullptr},
      {"nothing sold to buy back", 5, 5, 5, false, Answer::kNone, {70, 67}, nullptr},
      {"the second bag bought",
       4,
       3,
       4,
       false,
       Answer::kBuy,
       {64, 65, 67},
       [] {
         const GameStateType& g = GameState;
         EXPECT_EQ(g.FacilityProgress[3], 5);
         EXPECT_EQ(g.BagExtent, 5);
         EXPECT_EQ(g.BagGrid(4, 4), kEmptyCell);
         EXPECT_EQ(g.BagGrid(5, 5), kNotebookCode);
       }},
      {"a buy-back that fits the bag",
       5,
       5,
       5,
       true,
       Answer::kBuy,
       {99, 65, 67},
       [] {
         const GameStateType& g = GameState;
         EXPECT_EQ(g.ArmourState[4], 2);
         EXPECT_EQ(std::count(g.BagGrid.Items.begin(), g.BagGrid.Items.end(), int16_t(204)), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    Converse(c.How);
    Visit([&c] {
      GameState.FacilityProgress[3] = c.State;
      GameState.StoryStage = c.Stage;
      if (c.Extent != 3) Enlarged(c.Extent);
      if (c.Sold) GameState.ArmourState[4] = 3;
    });
    const GameStateType& g = GameState;
    EXPECT_EQ(said, c.Said);
    EXPECT_EQ(Plays(2), c.How == Answer::kDecline || c.How == Answer::kRightClick ? 1 : 0);
    EXPECT_EQ(Plays(27), c.How == Answer::kBuy ? 1 : 0);
    if (c.Bought) {
      EXPECT_EQ(g.Coins, 0);
      c.Bought();
    } else {
      // Coins, the peddler, the story and the bag as they were.
      EXPECT_EQ(g.Coins, 5000);
      EXPECT_EQ(g.FacilityProgress[3], c.State);
      EXPECT_EQ(g.StoryStage, c.Stage);
      EXPECT_EQ(g.MemoFound[13], 0);
      EXPECT_EQ(g.BagExtent, c.Extent);
      EXPECT_EQ(g.BagGrid(c.Extent, c.Extent), kNotebookCode);
    }
    TearDown();
  }
}

}  // namespace
}  // namespace driver_test
