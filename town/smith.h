#pragma once
// The smith: repairs the armours the player carries and, once shown the smith's material
// (item 410), upgrades weapons and armours.
#include <cstdint>
#include <string>
#include <vector>

// Runs until the player leaves the smith.
void VisitSmith();
// The repair list; returns when nothing is left to repair, nothing is affordable, or on a
// right click.
void RepairAtSmith();
// The upgrade screen; returns after one upgrade or on a right click.
void UpgradeAtSmith();
// -1 when a cell of the usable bag holds item 410, else 0.
int16_t IsItem410InBag();
// Empties the first cell holding item 410, column by column.
void RemoveItem410FromBag();

// One row of the repair list: an armour kind in the bag that is worn down or decayed.
struct RepairRow {
  int16_t Kind = 0;
  int32_t Cost = 0;
  bool operator==(const RepairRow&) const = default;
};
// The rows in kind order: 5 coins a missing point, 100 more when decayed.
std::vector<RepairRow> RepairList();
// The durability after one hammer strike: 35 % of the maximum more, at most the maximum.
int16_t RepairStrike(int16_t durability, uint8_t maximum);
// After the strikes: the armour is whole and sound again and the cost is paid.
void CompleteRepair(const RepairRow& row);

inline constexpr int32_t kUpgradePrice = 1000;
// Whether a weapon or armour can take one more level: below level 3, and the upgraded
// attack or maximum durability still a byte (past 255 counts as fully upgraded).
bool CanUpgrade(int16_t code);
// One level more: the table in memory gains the upgrade step; an armour is refilled.
void UpgradeItem(int16_t code);
// The end of an upgrade candidate's last details line: "+" and the step, or that it
// cannot be upgraded further.
std::string UpgradeSuffix(int16_t code);
