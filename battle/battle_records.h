#pragma once
// The records a battle reads, each checked so that a broken table or save ends the game
// with a message naming the file instead of reading past a table.
#include <cstdint>
#include <string>

#include "shell/data_tables.h"
#include "world/enemy_record.h"

inline constexpr uint8_t kNothingWorn = 99;
inline constexpr int16_t kMoveAttack = 39;
inline constexpr int16_t kSpecialAttack = 40;

const WeaponRecord& WornWeapon();
const ShieldRecord& WornShield();
const ArmourRecord& WornArmour();
const AccessoryRecord& WornAccessory();
// The worn accessory's effect, 255 without one.
uint8_t WornAccessoryEffect();

// The kind of the enemy's choice c in its current phase: 39, 40 or an attack 0-30.
int16_t ChoiceKind(int16_t choice);
// The enemy's chances of the current phase, summed up to and including choice c.
int32_t ChanceSum(int16_t upTo);
// The same for any record and phase; `who` names the enemy in an error.
int16_t ChoiceKindOf(const EnemyRecord& e, int16_t phase, int16_t choice, const std::string& who);
int32_t ChanceSumOf(const EnemyRecord& e, int16_t phase, int16_t upTo, const std::string& who);
// Element code 0-6 of a table's element 0-5 (255 none gives -1).
int ElementCodeOf(uint8_t element, const char* tableFile, const char* what, int kind);
