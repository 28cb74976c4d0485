// The bar's rules: the bartender's lines and counter, the peddler's prices, the buy-back
// candidate and its offer text.
#include "town/bar.h"

#include <gtest/gtest.h>

#include "shop_fixture.h"

namespace {

using Bar = facility_test::Facility;

TEST_F(Bar, KeyLineTransitionsForEveryTens) {
  struct Case {
    int tens;
    int weapon, shield, armour;  // the tens after each line; 0 when the line is not due
  };
  const Case cases[] = {
      {13, 14, 15, 16}, {14, 0, 18, 17}, {15, 18, 0, 19}, {16, 17, 19, 0},
      {17, 0, 20, 0},   {18, 0, 0, 20},  {19, 20, 0, 0},  {20, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::pair<KeyItem, int> lines[] = {
        {KeyItem::kWeapon, c.weapon}, {KeyItem::kShield, c.shield}, {KeyItem::kArmour, c.armour}};
    for (auto [item, after] : lines) {
      EXPECT_EQ(KeyLineDue(c.tens, item), after != 0) << c.tens << " " << int(item);
      EXPECT_EQ(KeyLineTens(c.tens, item), after != 0 ? after : c.tens)
          << c.tens << " " << int(item);
    }
  }
}

TEST_F(Bar, TalksByCounterAndKeyItems) {
  struct Case {
    uint8_t counter;
    bool weapon, shield, armour;
    std::optional<BartenderLine> line;
  };
  const Case cases[] = {
      {1, true, true, true, BartenderLine{32, 11}},
      {111, false, false, false, BartenderLine{43, 121}},  // the twelfth talk
      {121, false, false, false, std::nullopt},            // then chatter, counter kept
      // The first key-item line after the fixed ones leaves tens 12 for 14, 15 or 16.
      {121, true, false, false, BartenderLine{56, 141}},
      {121, false, true, false, BartenderLine{54, 151}},
      {121, false, false, true, BartenderLine{55, 161}},
      {121, true, true, true, BartenderLine{56, 141}},
      {131, true, true, false, BartenderLine{56, 141}},
      {141, true, true, false, BartenderLine{54, 181}},
      {181, true, true, false, std::nullopt},
      {181, true, true, true, BartenderLine{55, 201}},
      {201, true, true, true, std::nullopt},
      {137, false, false, true, BartenderLine{55, 167}},  // the units stay
  };
  for (const Case& c : cases) {
    GameState.WeaponState[16] = c.weapon ? 3 : 0;  // sold still counts as obtained
    GameState.ShieldState[11] = c.shield ? 1 : 0;
    GameState.ArmourState[10] = c.armour ? 2 : 0;
    EXPECT_EQ(BartenderLineAt(c.counter), c.line) << int(c.counter);
  }
  EXPECT_EQ(ChatterEntry(0.0), 32);
  EXPECT_EQ(ChatterEntry(0.5), 38);
  EXPECT_EQ(ChatterEntry(0.9999), 43);
}

TEST_F(Bar, OfferPrices) {
  const std::pair<int16_t, int32_t> prices[] = {{61, 2000}, {63, 3000}, {64, 5000},
                                                {68, 1000}, {99, 5000}, {62, 0}};
  for (auto [text, price] : prices) EXPECT_EQ(PeddlerOfferPrice(text), price) << text;
}

// Too few coins answer before any screen is shown, so no display is needed here.
TEST_F(Bar, AnUnaffordableOfferAnswersAtOnce) {
  const std::pair<int16_t, int32_t> cases[] = {{61, 1999}, {63, 2999}, {64, 4999}, {99, 0}};
  for (auto [text, coins] : cases) {
    GameState.Coins = coins;
    EXPECT_EQ(PromptPeddlerOffer(text), 2) << text;
    EXPECT_EQ(GameState.Coins, coins);
  }
}

TEST_F(Bar, BuyBackCandidateIsTheLastSoldKind) {
  EXPECT_EQ(BuyBackCandidate(), std::nullopt);
  GameState.WeaponState[20] = 3;
  GameState.ShieldState[2] = 2;
  EXPECT_EQ(BuyBackCandidate(), int16_t(20));
  GameState.ArmourState[3] = 3;
  GameState.ArmourState[7] = 3;
  EXPECT_EQ(BuyBackCandidate(), int16_t(207));
  GameState.AccessoryState[0] = 3;
  EXPECT_EQ(BuyBackCandidate(), int16_t(300));  // an accessory over an armour
  GameState.AccessoryState[0] = 2;              // bought back
  EXPECT_EQ(BuyBackCandidate(), int16_t(207));
  EXPECT_EQ(BuyBackOfferText(207), "鎧7、いかがですか？\\銀貨5000枚です。@");
}

}  // namespace
