#pragma once
// The enemy kinds "\dat\dat\Data012.dlq" (read anew at every battle set-up) and the enemy
// attack kinds "\dat\dat\data011.dlq" (EnemyAttackTable, loaded once at start-up).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/array2.h"

// One enemy kind; 123 bytes + its two texts.
struct EnemyRecord {
  std::string Name;
  int16_t HP = 0;
  int16_t Attack = 0;
  std::array<int16_t, 11> ElementRates{};  // damage percent by element code; 0-6 used
  int16_t MoveMinX = 0;
  int16_t MoveMaxX = 0;
  int16_t ChargeSpeed = 0;
  std::array<int16_t, 3> PhaseThresholds{};
  // (choice 0-5, phase 0-2): 39 sideways move, 40 special attack, else an attack kind.
  Array2<int16_t, 6, 3> AttackKinds;
  Array2<uint8_t, 6, 3> AttackChances;  // percent, summed in choice order
  Array2<uint8_t, 6, 3> AttackWaits;    // idle frames afterwards
  int16_t SkillPoints = 0;
  std::string Picture;  // base name of the .bmp: five frames side by side
  int16_t FrameWidth = 0;
  int16_t FrameHeight = 0;
  uint8_t PhysicalRate = 0;
  uint8_t MagicRate = 0;
  uint8_t EscapeClicks = 0;  // 0 the battle cannot be escaped
  bool operator==(const EnemyRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, EnemyRecord& r) {
  io(r.Name);
  io(r.HP);
  io(r.Attack);
  io(r.ElementRates);
  io(r.MoveMinX);
  io(r.MoveMaxX);
  io(r.ChargeSpeed);
  io(r.PhaseThresholds);
  io(r.AttackKinds);
  io(r.AttackChances);
  io(r.AttackWaits);
  io(r.SkillPoints);
  io(r.Picture);
  io(r.FrameWidth);
  io(r.FrameHeight);
  io(r.PhysicalRate);
  io(r.MagicRate);
  io(r.EscapeClicks);
}

// One timed shot of an enemy attack; 33 bytes.
struct AttackStep {
  int16_t FireFrame = 0;  // 0 never fires: the step is unused
  std::array<uint8_t, 2> Reserved{};
  float OffsetX = 0;
  float OffsetY = 0;
  float VelocityX = 0;  // an orbiting shot's x radius
  float VelocityY = 0;
  int16_t OrbitStep = 0;  // degrees per frame; 0 straight flight
  int16_t FramePeriod = 0;
  int16_t Element = 0;  // element code 0-6
  uint8_t Power = 0;    // percent of the enemy's attack
  int16_t Sound = 0;    // sound slot + 1; 0 silent
  int16_t Status = 0;   // 1-4; 255 none
  int16_t Impact = 0;
  bool operator==(const AttackStep&) const = default;
};

template <class IO>
void Transfer(IO& io, AttackStep& r) {
  io(r.FireFrame);
  io(r.Reserved);
  io(r.OffsetX);
  io(r.OffsetY);
  io(r.VelocityX);
  io(r.VelocityY);
  io(r.OrbitStep);
  io(r.FramePeriod);
  io(r.Element);
  io(r.Power);
  io(r.Sound);
  io(r.Status);
  io(r.Impact);
}

// One enemy attack kind; 503 bytes + its name.
struct EnemyAttackRecord {
  std::string Name;
  int16_t ScreenAnchored = 0;  // -1 offsets from (160, 120), else from the enemy's centre
  int16_t Reflectable = 0;     // -1 magical shots
  int16_t PrepTime = 0;
  std::array<AttackStep, 15> Steps{};
  bool operator==(const EnemyAttackRecord&) const = default;
};

template <class IO>
void Transfer(IO& io, EnemyAttackRecord& r) {
  io(r.Name);
  io(r.ScreenAnchored);
  io(r.Reflectable);
  io(r.PrepTime);
  io(r.Steps);
}

using EnemyAttackTableType = std::array<EnemyAttackRecord, 31>;
extern EnemyAttackTableType EnemyAttackTable;

// Reads "\dat\dat\data011.dlq" into EnemyAttackTable.
void ReadEnemyAttackTable();

// Records 0 to kind read one after another from the start of the bytes, as the battles
// read them; the last one read is the result. A kind past the last record, or a record
// cut short, throws DataError naming the file and what is short.
EnemyRecord ParseEnemyKind(std::vector<uint8_t> bytes, const std::string& fileName, int32_t kind);
// The enemy kind from "\dat\dat\Data012.dlq".
EnemyRecord ReadEnemyKind(int32_t kind);

// The file form of "Data012.dlq": the records back to back, kind 0 first.
std::vector<uint8_t> EnemyFileBytes(const std::vector<EnemyRecord>& kinds);
