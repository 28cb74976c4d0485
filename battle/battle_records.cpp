/*
 * Looks up the records of the player's worn equipment and the enemy's attack choices, and throws a
 * DataError when an index or value is out of bounds. The worn lookups share one bounds-checked
 * template over the data tables. ChoiceKind and ChanceSum take the enemy and phase from the
 * current battle and pass them to ChoiceKindOf and ChanceSumOf, which accept any record, so boss
 * slots go through the same checks.
 */
#include "battle/battle_records.h"

#include <string>

#include "battle/battle.h"
#include "common/data_error.h"
#include "shell/game_state.h"

namespace {

template <class Table>
const auto& Worn(const Table& table, uint8_t kind, const char* what) {
  if (kind >= table.size()) {
    throw DataError(std::string("the worn ") + what + " kind " + std::to_string(kind) + " has no " +
                    what + " record");
  }
  return table[kind];
}

std::string EnemyFile() { return DataTablePath(kEnemyKindsFile); }

std::string EnemyName() { return "enemy kind " + std::to_string(Battle().EnemyKind); }

}  // namespace

const WeaponRecord& WornWeapon() { return Worn(WeaponTable, GameState.EquippedWeapon, "weapon"); }
const ShieldRecord& WornShield() { return Worn(ShieldTable, GameState.EquippedShield, "shield"); }
const ArmourRecord& WornArmour() { return Worn(ArmourTable, GameState.EquippedArmour, "armour"); }
const AccessoryRecord& WornAccessory() {
  return Worn(AccessoryTable, GameState.EquippedAccessory, "accessory");
}

uint8_t WornAccessoryEffect() {
  // Must come before the lookup, which would treat 99 as an ordinary table index.
  if (GameState.EquippedAccessory == kNothingWorn) return 255;
  return WornAccessory().Effect;
}

int16_t ChoiceKind(int16_t choice) {
  const BattleStateType& b = Battle();
  return ChoiceKindOf(b.BattleEnemyData, b.EnemyPhase, choice, EnemyName());
}

int32_t ChanceSum(int16_t upTo) {
  const BattleStateType& b = Battle();
  return ChanceSumOf(b.BattleEnemyData, b.EnemyPhase, upTo, EnemyName());
}

int16_t ChoiceKindOf(const EnemyRecord& e, int16_t phase, int16_t choice, const std::string& who) {
  // Both indexes are checked before the record is read, so a choice of 255, a boss slot's mark for
  // none, ends here as an error.
  if (choice < 0 || choice > 5 || phase < 0 || phase > 2) {
    throw DataError(EnemyFile() + ": " + who + " has no attack choice " + std::to_string(choice) +
                    " in phase " + std::to_string(phase));
  }
  const int16_t k = e.AttackKinds(size_t(choice), size_t(phase));
  if ((k < 0 || k > 30) && k != kMoveAttack && k != kSpecialAttack) {
    throw DataError(EnemyFile() + ": " + who + ", choice " + std::to_string(choice) + " of phase " +
                    std::to_string(phase) + ": attack kind " + std::to_string(k) +
                    " is none of 0-30, 39, 40");
  }
  return k;
}

// Chances 30, 20 and 50 give 50 for upTo 1, and a negative upTo gives 0. Phase and upTo index the
// record unchecked, so callers must keep them in range.
int32_t ChanceSumOf(const EnemyRecord& e, int16_t phase, int16_t upTo, const std::string& who) {
  int32_t sum = 0;
  for (int c = 0; c <= upTo; ++c) sum += e.AttackChances(size_t(c), size_t(phase));
  if (sum > 255) {
    throw DataError(EnemyFile() + ": " + who + ", phase " + std::to_string(phase) +
                    ": the attack chances sum to " + std::to_string(sum) + ", above 255");
  }
  return sum;
}

int ElementCodeOf(uint8_t element, const char* tableFile, const char* what, int kind) {
  if (element == 255) return -1;
  if (element > 5) {
    throw DataError(DataTablePath(tableFile) + ": " + what + " " + std::to_string(kind) +
                    ": element " + std::to_string(element) + " is none of 0-5, 255");
  }
  // The shift leaves code 0 unused by table elements: 0 becomes 1 and 5 becomes 6.
  return element + 1;
}
