#pragma once
// The bar: the bartender tells one line a visit, and the peddler at the back table sells
// the story item, two bag enlargements and later the buy-back of a sold equipment kind.
#include <cstdint>
#include <optional>
#include <string>

// Runs until the player leaves the bar.
void VisitBar();
// 0 talk, 1 the back table, 255 leave (a right click, or QuitToTitle).
int16_t ChooseBarOption();
// One bartender line; the counter's tens move on.
void TalkToBartender();
// One conversation at the back table.
void VisitPeddler();
// The offer of a talk entry: 0 declined (or QuitToTitle), 1 bought (the price has been
// taken), 2 too few coins (no buttons were shown).
int16_t PromptPeddlerOffer(int16_t text);

// The key items the bartender talks about once they were ever obtained.
enum class KeyItem { kWeapon, kShield, kArmour };
// The bar counter's tens after a key item's line is told at tens t (13-20 record the lines
// told: 13 none, 14 weapon, 15 shield, 16 armour, 17 weapon and armour, 18 weapon and
// shield, 19 shield and armour, 20 all three); t itself for tens the line leaves.
int KeyLineTens(int tens, KeyItem item);
// Whether the key item's line is still to be told at tens t.
bool KeyLineDue(int tens, KeyItem item);
// The line a talk tells at the bar counter, and the counter after it; none when the talk
// is chatter (one random line, the counter left as it is). Reads the key items' states.
struct BartenderLine {
  int16_t Entry = 0;
  uint8_t Counter = 0;
  bool operator==(const BartenderLine&) const = default;
};
std::optional<BartenderLine> BartenderLineAt(uint8_t counter);
// The chatter line for the random number r (0 <= r < 1): 32 to 43.
int16_t ChatterEntry(double r);

// The price of a peddler's offer by its talk entry (0 for an entry that is no offer).
int32_t PeddlerOfferPrice(int16_t text);
// The code of the sold kind the peddler buys back: the last found scanning weapons,
// shields, armours and accessories; none when nothing was sold.
std::optional<int16_t> BuyBackCandidate();
// The buy-back offer's text for an equipment code.
std::string BuyBackOfferText(int16_t code);
