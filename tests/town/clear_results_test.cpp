// The clear results: titles awarded, collection count, clear time, and a screen that
// only "EXIT" leaves.
#include "town/clear_results.h"

#include <gtest/gtest.h>

#include "shell/drawing.h"
#include "shell/headless_game.h"

namespace {

// A game that earns no title: every counter used, some damage, a middling collection.
GameStateType PlainGame() {
  // The values lie strictly between the limits the tests below probe, such as 100 kills between 5
  // and 500 and 900 damage between 0 and 30000. A test can then change one field and know that any
  // new title comes from it.
  GameStateType s;
  s.KillCount = 100;
  s.MaxDamage = 150;
  s.ExperienceTotal = 20000;
  s.SwordUseCount = s.ShieldUseCount = s.MagicUseCount = 7;
  s.EscapeCount = s.ItemUseCount = 3;
  s.DamageTakenTotal = 900;
  return s;
}

std::array<uint8_t, 12> Titles(const GameStateType& s) {
  std::array<uint8_t, 12> t{};
  std::copy_n(s.TitleState.begin(), 12, t.begin());
  return t;
}

TEST(ClearResults, PlainGameEarnsNothing) {
  GameStateType s = PlainGame();
  AwardTitles(s);
  EXPECT_EQ(Titles(s), (std::array<uint8_t, 12>{}));
}

TEST(ClearResults, KillCountAwardsAssassinOrHunter) {
  struct Case {
    int16_t kills;
    uint8_t assassin, hunter;
  };
  // Each limit is tried on both sides: 5 kills still count as few and 6 do not, 499 are not yet
  // many and 500 are.
  const Case cases[] = {{0, 1, 0}, {5, 1, 0}, {6, 0, 0}, {499, 0, 0}, {500, 0, 1}, {2000, 0, 1}};
  for (const Case& c : cases) {
    GameStateType s = PlainGame();
    s.KillCount = c.kills;
    AwardTitles(s);
    EXPECT_EQ(s.TitleState[0], c.assassin) << c.kills << " kills";
    EXPECT_EQ(s.TitleState[1], c.hunter) << c.kills << " kills";
  }
}

TEST(ClearResults, DamageTakenAwardsInvisibleOrValiant) {
  struct Case {
    int32_t damage;
    uint8_t invisible, valiant;
  };
  const Case cases[] = {{0, 1, 0}, {1, 0, 0}, {29999, 0, 0}, {30000, 0, 1}};
  for (const Case& c : cases) {
    GameStateType s = PlainGame();
    s.DamageTakenTotal = c.damage;
    AwardTitles(s);
    EXPECT_EQ(s.TitleState[9], c.invisible) << c.damage;
    EXPECT_EQ(s.TitleState[10], c.valiant) << c.damage;
  }
}

TEST(ClearResults, EachCounterConditionAwardsItsTitle) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(GameStateType&);
    int title;
  };
  const Case cases[] = {
      {[](GameStateType& s) { s.MaxDamage = 200; }, 2},
      {[](GameStateType& s) { s.ExperienceTotal = 30000; }, 3},
      {[](GameStateType& s) { s.SwordUseCount = 0; }, 4},
      {[](GameStateType& s) { s.ShieldUseCount = 0; }, 5},
      {[](GameStateType& s) { s.MagicUseCount = 0; }, 6},
      {[](GameStateType& s) { s.EscapeCount = 0; }, 7},
      {[](GameStateType& s) { s.ItemUseCount = 0; }, 8},
  };
  for (const Case& c : cases) {
    GameStateType s = PlainGame();
    c.change(s);
    AwardTitles(s);
    std::array<uint8_t, 12> want{};
    want[size_t(c.title)] = 1;
    // Comparing all twelve entries also catches a second title awarded along with the expected
    // one.
    EXPECT_EQ(Titles(s), want) << "title " << c.title;
  }
}

// Owns n kinds: consumables first, then weapons, accessories, armour, shields.
GameStateType Collecting(int n) {
  GameStateType s = PlainGame();
  // n is captured by reference and counts down across all the loops, so marking stops after n
  // kinds wherever that falls. The comma puts both the mark and the countdown under the if.
  auto take = [&n](uint8_t& v, uint8_t mark) {
    if (n > 0) v = mark, --n;
  };
  for (auto& v : s.ConsumableStock) take(v, 5);
  for (auto& v : s.WeaponState) take(v, 3);  // sold still counts
  for (auto& v : s.AccessoryState) take(v, 1);
  for (int k = 0; k < 16; ++k) take(s.ArmourState[size_t(k)], 2);
  for (int k = 0; k < 16; ++k) take(s.ShieldState[size_t(k)], 1);
  return s;
}

TEST(ClearResults, CollectorNeedsExactlyEighty) {
  struct Case {
    int kinds;
    uint8_t collector;
  };
  for (const Case& c : {Case{79, 0}, Case{80, 1}, Case{85, 0}}) {
    GameStateType s = Collecting(c.kinds);
    // If n were larger than the lists can hold, Collecting would mark fewer kinds without a word;
    // this check would show it.
    EXPECT_EQ(CollectionCount(s), c.kinds);
    AwardTitles(s);
    EXPECT_EQ(s.TitleState[11], c.collector) << c.kinds << " kinds";
  }
}

TEST(ClearResults, EarlierTitlesKeepTheirBonusOnlyWhenNotEarnedAgain) {
  GameStateType s = PlainGame();
  s.TitleState[3] = 1;  // held, condition fails: bonus in effect, no icon
  s.TitleState[5] = 2;
  s.TitleState[7] = 2;  // held, condition holds: earned anew, bonus off
  s.EscapeCount = 0;
  s.TitleState[4] = 1;
  s.SwordUseCount = 0;
  AwardTitles(s);
  // 1 means earned in this clear and 2 means held from before with its bonus in effect. A failed
  // condition turns 1 into 2 and leaves 2, a met one gives 1 whatever was held, and a title
  // neither held nor earned stays 0.
  EXPECT_EQ(s.TitleState[3], 2);
  EXPECT_EQ(s.TitleState[5], 2);
  EXPECT_EQ(s.TitleState[7], 1);
  EXPECT_EQ(s.TitleState[4], 1);
  EXPECT_EQ(s.TitleState[0], 0);
}

TEST(ClearResults, ClearTimeText) {
  struct Case {
    int32_t seconds;
    const char* text;
  };
  // Hours are not padded, minutes and seconds are: 3725 seconds are 1 hour, 2 minutes and 5
  // seconds, so "1:02.05".
  const Case cases[] = {
      {3600 + 2 * 60 + 5, "1:02.05"},
      {4 * 3600 + 7 * 60 + 3, "4:07.03"},
      {12 * 3600 + 45 * 60 + 30, "12:45.30"},
      {0, "0:00.00"},
      {59, "0:00.59"},
      {100 * 3600 + 10 * 60 + 10, "100:10.10"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClearTimeText(c.seconds), c.text) << c.seconds;
}

class ClearResultsScreen : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    SetUpSystem();
    for (uint8_t slot : {0, 1}) CreatePictureSurface(slot, 320, 240);
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp, the system before the headless game it was started
    // on.
    ShutdownSystem();
    HeadlessGame::TearDown();
  }
};

TEST_F(ClearResultsScreen, EscDoesNotLeaveOnlyExitDoes) {
  GameState = PlainGame();
  GameState.KillCount = 3;
  // Grey beforehand, so the black pixel checked at the end must come from ShowClearResults.
  FillRectOnSlot(1, 200, 200, 200, 0, 0, 320, 240);
  machine->AddEvents({{0, headless::ScriptEvent::kKeyDown, 0x01, 0, {}}});
  // To (250, 20), over "EXIT", with the cursor's 40-pixel steps; then a click.
  for (int32_t f = 1; f <= 6; ++f)
    machine->AddEvents({{f, headless::ScriptEvent::kMouseMove, 40, 0, {}}});
  machine->AddEvents({{7, headless::ScriptEvent::kMouseMove, 10, 20, {}},
                      {40, headless::ScriptEvent::kButtonDown, 0, 0, {}},
                      {41, headless::ScriptEvent::kButtonUp, 0, 0, {}}});
  ShowClearResults();
  // The click comes at frame 40. Had the Esc at frame 0 been obeyed, the screen would have closed
  // far earlier.
  EXPECT_EQ(machine->PresentedFrames(), 40);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(PictureSlot[1].Pixels[0], 0);  // blacked for the journal screen after it
  // The newly earned title has its click region; the others none.
  EXPECT_EQ(HotspotTable[0].Active, -1);
  EXPECT_EQ(HotspotTable[0].Y, 32);
  EXPECT_EQ(HotspotTable[1].Active, 0);
  EXPECT_EQ(HotspotTable[30].Active, -1);
}

}  // namespace
