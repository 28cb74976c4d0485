/*
 * Holds the game's tables as globals and fills each from its own file. The array type passed to
 * ReadTableFile fixes how many records are needed, such as 21 weapons. Until its reader has run, a
 * table holds default records; running it again replaces every record, dropping changes made in
 * memory.
 */
#include "shell/data_tables.h"

#include "common/paths.h"

WeaponTableType WeaponTable;
ShieldTableType ShieldTable;
ArmourTableType ArmourTable;
AccessoryTableType AccessoryTable;
ConsumableTableType ConsumableTable;
SpellTableType SpellTable;
MemoTableType MemoTable;
AreaRoomTableType AreaRoomTable;

// The result also names the file in the DataError messages of ParseTable.
std::string DataTablePath(const std::string& fileName) { return "\\dat\\dat\\" + fileName; }

std::vector<uint8_t> ReadDataTableBytes(const std::string& fileName) {
  return ReadGameFile(DataTablePath(fileName));
}

void ReadWeaponTable() { ReadTableFile(kWeaponTableFile, WeaponTable); }
void ReadShieldTable() { ReadTableFile(kShieldTableFile, ShieldTable); }
void ReadArmourTable() { ReadTableFile(kArmourTableFile, ArmourTable); }
void ReadAccessoryTable() { ReadTableFile(kAccessoryTableFile, AccessoryTable); }
void ReadConsumableTable() { ReadTableFile(kConsumableTableFile, ConsumableTable); }
void ReadSpellTable() { ReadTableFile(kSpellTableFile, SpellTable); }
void ReadMemoTable() { ReadTableFile(kMemoTableFile, MemoTable); }
void ReadAreaRoomTable() { ReadTableFile(kAreaRoomTableFile, AreaRoomTable); }
