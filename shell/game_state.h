#pragma once
// The whole game in progress. A journal page is this record written whole; every game
// subsystem reads and writes its fields directly. On disk it is 890 bytes plus the byte
// counts of its two texts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/array2.h"

struct GameStateType {
  std::string CurrentMapName;  // "town.map" in town, "800.map" in clear data
  uint8_t StoryStage = 0;      // 0-6; 6 the game has been cleared
  uint8_t PlayerTileX = 0;
  uint8_t PlayerTileY = 0;
  uint8_t PlayerFacing = 0;
  uint8_t Spare1 = 0;
  int32_t SkillPoints = 0;
  std::array<uint8_t, 4> SkillLevel{};  // 0 sword, 1 shield, 2 magic, 3 reduction
  uint8_t MagicPoints = 0;
  uint8_t MagicSealed = 0;
  uint8_t RepellentActive = 0;
  uint8_t DragonBloodActive = 0;
  uint8_t EquippedWeapon = 0;  // table index; 99 none
  uint8_t EquippedShield = 0;
  uint8_t EquippedArmour = 0;
  uint8_t EquippedAccessory = 0;
  std::array<int16_t, 21> ArmourDurability{};  // per armour kind (0-15 used)
  std::array<uint8_t, 21> ArmourDecay{};
  // Per kind: 0 never obtained, 1 in storage, 2 in the bag, 3 sold or discarded.
  std::array<uint8_t, 21> WeaponState{};
  std::array<uint8_t, 16> ShieldState{};
  std::array<uint8_t, 16> ArmourState{};
  std::array<uint8_t, 21> AccessoryState{};
  std::array<uint8_t, 11> ConsumableStock{};  // kept in storage
  std::array<uint8_t, 21> WeaponLevel{};      // smith upgrade level 0-3
  std::array<uint8_t, 16> ArmourLevel{};
  uint8_t BagExtent = 0;          // 3, 4 or 5: the usable bag is (BagExtent + 1) squared
  Array2<int16_t, 6, 6> BagGrid;  // (column, row)
  int32_t Coins = 0;
  std::array<uint8_t, 4> Spare2{};
  std::array<uint8_t, 17> SpellKnown{};
  std::array<uint8_t, 15> MemoFound{};
  uint8_t CursorShape = 0;                    // 0-5
  std::array<uint8_t, 4> FacilityProgress{};  // smith, tool shop, bar, peddler
  uint8_t StationCode = 0;                    // 1, 11, 101 or 111
  std::array<int16_t, 31> EventVars{};
  std::string WarpReturnMap;  // "" none
  int16_t WarpReturnX = 0;
  int16_t WarpReturnY = 0;
  int16_t WarpReturnFacing = 0;
  int16_t AreaIndex = 0;  // 0-13
  // VisitedRooms[area](room column, room row): the area index varies slowest on disk.
  std::array<Array2<uint8_t, 5, 6>, 14> VisitedRooms{};
  int16_t PlayerRoomX = 0;
  int16_t PlayerRoomY = 0;
  int16_t KillCount = 0;
  int16_t MaxDamage = 0;
  int32_t DamageTakenTotal = 0;
  int32_t ExperienceTotal = 0;
  int32_t SwordUseCount = 0;
  int32_t ShieldUseCount = 0;
  int32_t MagicUseCount = 0;
  int16_t EscapeCount = 0;
  int16_t ItemUseCount = 0;
  std::array<uint8_t, 13> TitleState{};  // 0 not earned, 1 earned, 2 bonus in effect
  int32_t PlayTimeSeconds = 0;
  std::array<int16_t, 11> ReportMedals{};  // 0-5 achieved, 6 the clear count
  bool operator==(const GameStateType&) const = default;
};

template <class IO>
void Transfer(IO& io, GameStateType& r) {
  io(r.CurrentMapName);
  io(r.StoryStage);
  io(r.PlayerTileX);
  io(r.PlayerTileY);
  io(r.PlayerFacing);
  io(r.Spare1);
  io(r.SkillPoints);
  io(r.SkillLevel);
  io(r.MagicPoints);
  io(r.MagicSealed);
  io(r.RepellentActive);
  io(r.DragonBloodActive);
  io(r.EquippedWeapon);
  io(r.EquippedShield);
  io(r.EquippedArmour);
  io(r.EquippedAccessory);
  io(r.ArmourDurability);
  io(r.ArmourDecay);
  io(r.WeaponState);
  io(r.ShieldState);
  io(r.ArmourState);
  io(r.AccessoryState);
  io(r.ConsumableStock);
  io(r.WeaponLevel);
  io(r.ArmourLevel);
  io(r.BagExtent);
  io(r.BagGrid);
  io(r.Coins);
  io(r.Spare2);
  io(r.SpellKnown);
  io(r.MemoFound);
  io(r.CursorShape);
  io(r.FacilityProgress);
  io(r.StationCode);
  io(r.EventVars);
  io(r.WarpReturnMap);
  io(r.WarpReturnX);
  io(r.WarpReturnY);
  io(r.WarpReturnFacing);
  io(r.AreaIndex);
  io(r.VisitedRooms);
  io(r.PlayerRoomX);
  io(r.PlayerRoomY);
  io(r.KillCount);
  io(r.MaxDamage);
  io(r.DamageTakenTotal);
  io(r.ExperienceTotal);
  io(r.SwordUseCount);
  io(r.ShieldUseCount);
  io(r.MagicUseCount);
  io(r.EscapeCount);
  io(r.ItemUseCount);
  io(r.TitleState);
  io(r.PlayTimeSeconds);
  io(r.ReportMedals);
}

extern GameStateType GameState;

// The file form: one record, the whole file.
std::vector<uint8_t> GameStateFileBytes(const GameStateType& state);
// Reads a record from the start of the bytes; a short file throws DataError naming it.
GameStateType ParseGameState(std::vector<uint8_t> bytes, const std::string& fileName);
