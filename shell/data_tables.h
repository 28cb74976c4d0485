#pragma once
// The item, spell, memo and area tables of "\dat\dat\", loaded once at start-up. Each
// record type has one field list (Transfer) that the game's readers and mkdata's writers
// share, so the installation is written exactly as it is read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/array2.h"
#include "common/data_error.h"
#include "common/paths.h"
#include "common/record_io.h"

// One weapon kind; 13 bytes + texts.
struct WeaponRecord {
  uint8_t Attack = 0;
  uint8_t Reach = 0;  // cursor travel in pixels to complete a swing
  int16_t ChargeTime = 0;
  uint8_t Element = 0;    // 0-5, 255 none
  uint8_t Attribute = 0;  // on-hit attribute 0-7, 255 none
  uint8_t TrailStyle = 0;
  std::string Name;
  std::string Description;
  int16_t UpgradeStep = 0;  // Attack gained per smith level
  bool operator==(const WeaponRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, WeaponRecord& r) {
  io(r.Attack);
  io(r.Reach);
  io(r.ChargeTime);
  io(r.Element);
  io(r.Attribute);
  io(r.TrailStyle);
  io(r.Name);
  io(r.Description);
  io(r.UpgradeStep);
}

// One shield kind; 8 bytes + texts.
struct ShieldRecord {
  uint8_t BoxWidth = 0;
  uint8_t BoxHeight = 0;
  uint8_t Speed = 0;    // shield-cursor speed in percent
  uint8_t Special = 0;  // 0-6 on blocking, 255 none
  std::string Name;
  std::string Description;
  bool operator==(const ShieldRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, ShieldRecord& r) {
  io(r.BoxWidth);
  io(r.BoxHeight);
  io(r.Speed);
  io(r.Special);
  io(r.Name);
  io(r.Description);
}

// One armour kind; 9 bytes + texts.
struct ArmourRecord {
  uint8_t MaxDurability = 0;
  uint8_t ResistElement = 0;  // 0-5, 255 none
  uint8_t Special = 0;        // 0-3, 255 none
  std::string Name;
  std::string Description;
  int16_t UpgradeStep = 0;  // MaxDurability gained per smith level
  bool operator==(const ArmourRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, ArmourRecord& r) {
  io(r.MaxDurability);
  io(r.ResistElement);
  io(r.Special);
  io(r.Name);
  io(r.Description);
  io(r.UpgradeStep);
}

// One accessory kind; 7 bytes + texts.
struct AccessoryRecord {
  uint8_t ResistElement = 0;  // 0-5, 255 none
  uint8_t AttackElement = 0;  // 0-5, 255 none
  uint8_t Effect = 0;         // 0-18
  std::string Name;
  std::string Description;
  bool operator==(const AccessoryRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, AccessoryRecord& r) {
  io(r.ResistElement);
  io(r.AttackElement);
  io(r.Effect);
  io(r.Name);
  io(r.Description);
}

// One consumable kind; 7 bytes + texts.
struct ConsumableRecord {
  uint8_t Effect = 0;  // use effect 0-10
  int16_t Price = 0;   // silver coins at the tool shop
  std::string Name;
  std::string Description;
  bool operator==(const ConsumableRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, ConsumableRecord& r) {
  io(r.Effect);
  io(r.Price);
  io(r.Name);
  io(r.Description);
}

// One spell; 20 bytes + texts. Strokes are grid points 0-8 of the 3 x 3 circle grid
// joined in order; 255 ends the sequence.
struct SpellRecord {
  std::string Name;
  std::string Description;
  std::array<int16_t, 8> Strokes{};
  bool operator==(const SpellRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, SpellRecord& r) {
  io(r.Name);
  io(r.Description);
  io(r.Strokes);
}

// One memo; 4 bytes + texts.
struct MemoRecord {
  std::string Title;
  std::string Subtitle;
  bool operator==(const MemoRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, MemoRecord& r) {
  io(r.Title);
  io(r.Subtitle);
}

// One area: the base names (without ".map") of its 5 x 6 room grid, indexed
// (room column, room row); 60 bytes + texts.
struct AreaRoomRecord {
  Array2<std::string, 5, 6> Rooms;
  bool operator==(const AreaRoomRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, AreaRoomRecord& r) {
  io(r.Rooms);
}

using WeaponTableType = std::array<WeaponRecord, 21>;
using ShieldTableType = std::array<ShieldRecord, 16>;
using ArmourTableType = std::array<ArmourRecord, 16>;
using AccessoryTableType = std::array<AccessoryRecord, 21>;
using ConsumableTableType = std::array<ConsumableRecord, 11>;
using SpellTableType = std::array<SpellRecord, 17>;
using MemoTableType = std::array<MemoRecord, 15>;
using AreaRoomTableType = std::array<AreaRoomRecord, 14>;

extern WeaponTableType WeaponTable;
extern ShieldTableType ShieldTable;
extern ArmourTableType ArmourTable;
extern AccessoryTableType AccessoryTable;
extern ConsumableTableType ConsumableTable;
extern SpellTableType SpellTable;
extern MemoTableType MemoTable;
extern AreaRoomTableType AreaRoomTable;

// File names inside "\dat\dat\".
inline constexpr const char* kWeaponTableFile = "data001.dlq";
inline constexpr const char* kShieldTableFile = "data002.dlq";
inline constexpr const char* kArmourTableFile = "data003.dlq";
inline constexpr const char* kAccessoryTableFile = "data004.dlq";
inline constexpr const char* kConsumableTableFile = "data005.dlq";
inline constexpr const char* kTalkTableFile = "data006.dlq";
inline constexpr const char* kSpellTableFile = "data009.dlq";
inline constexpr const char* kMemoTableFile = "data010.dlq";
inline constexpr const char* kEnemyAttackTableFile = "data011.dlq";
inline constexpr const char* kEnemyKindsFile = "Data012.dlq";
inline constexpr const char* kAreaRoomTableFile = "data013.dlq";

// "\dat\dat\" & name.
std::string DataTablePath(const std::string& fileName);

// Fills a table from the start of a file's bytes, record by record. Too few records, or
// a record cut short, throws DataError naming the file and the record; bytes after the
// last record are not read, as the game never reads them.
template <class R, std::size_t N>
void ParseTable(std::vector<uint8_t> bytes, const std::string& fileName, std::array<R, N>& table) {
  RecordReader io(std::move(bytes), fileName);
  for (std::size_t i = 0; i < N; ++i) {
    if (io.AtEnd()) {
      throw DataError(ShownPath(fileName) + ": holds only " + std::to_string(i) + " records, " +
                      std::to_string(N) + " are needed");
    }
    try {
      io(table[i]);
    } catch (const DataError& e) {
      throw DataError(std::string(e.what()) + " (in record " + std::to_string(i) + " of " +
                      std::to_string(N) + ")");
    }
  }
}

// Reads a whole table from "\dat\dat\" & fileName. The table is changed only when the
// file reads completely.
template <class R, std::size_t N>
void ReadTableFile(const std::string& fileName, std::array<R, N>& table);

// The file form of a whole table: every record back to back.
template <class R, std::size_t N>
std::vector<uint8_t> TableFileBytes(const std::array<R, N>& table) {
  RecordWriter w;
  for (const auto& r : table) w(r);
  return w.Take();
}

// The start-up readers of each table (also used to drop the smith's upgrades again).
void ReadWeaponTable();
void ReadShieldTable();
void ReadArmourTable();
void ReadAccessoryTable();
void ReadConsumableTable();
void ReadSpellTable();
void ReadMemoTable();
void ReadAreaRoomTable();

// The whole file's bytes, for ReadTableFile and the readers of battle/ and the journal.
std::vector<uint8_t> ReadDataTableBytes(const std::string& fileName);

template <class R, std::size_t N>
void ReadTableFile(const std::string& fileName, std::array<R, N>& table) {
  std::array<R, N> fresh{};
  ParseTable(ReadDataTableBytes(fileName), DataTablePath(fileName), fresh);
  table = std::move(fresh);
}
