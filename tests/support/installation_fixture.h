/*
 * Sets up a throwaway program folder and generates small data tables to store in it.
 * TempProgramFolder owns the directory and keeps the process-wide program folder pointed at it;
 * the Sample functions build tables in memory, and WriteSampleTables encodes them and stores them
 * through the folder's Write. The program folder is one shared setting that the destructor clears
 * and does not restore, so only one such object should be alive at a time.
 */
#pragma once
// A small installation in a temporary program folder: every data table filled with
// recognisable values, written through the same writers mkdata uses.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/paths.h"
#include "shell/data_tables.h"
#include "shell/talk_table.h"
#include "world/enemy_record.h"

namespace test_support {

namespace fs = std::filesystem;

// Creates a fresh folder, points the program folder at it, and removes it again.
class TempProgramFolder {
 public:
  explicit TempProgramFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    // The process id keeps test processes running side by side apart, and the counter separates
    // the folders made within one process.
    root_ = fs::temp_directory_path() /
            ("tolvane-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // An earlier process with the same id may have left a folder of this name behind.
    fs::remove_all(root_);
    fs::create_directories(root_ / "dat" / "dat");
    fs::create_directories(root_ / "dat" / "save");
    SetProgramFolder(root_);
  }
  ~TempProgramFolder() {
    SetProgramFolder({});
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  const fs::path& Root() const { return root_; }
  // Paths start below the outer "dat", so "dat/x" means root/dat/dat/x and "save/x" means
  // root/dat/save/x.
  fs::path Dat(const std::string& relative) const { return root_ / "dat" / relative; }
  // The sample installation the build writes, copied over this folder's.
  void CopySampleInstallation() const {
    // Files of the same name are replaced; others already in the folder stay.
    fs::copy(fs::path(TOLVANE_BINARY_DIR) / "dat", root_ / "dat",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    fs::path path = Dat(relative);
    fs::create_directories(path.parent_path());
    // Replaces an existing file, and closes it on return, so a reader can open it straight after
    // the call.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  fs::path root_;
};

// Numbers and names count up with the index, so a record read from the wrong place shows: entry 3
// has attack 13, charge time 103 and the name "剣3".
inline WeaponTableType SampleWeapons() {
  WeaponTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].Attack = uint8_t(10 + i);
    t[i].Reach = 40;
    t[i].ChargeTime = int16_t(100 + i);
    t[i].Element = 255;
    t[i].Attribute = 255;
    t[i].Name = "剣" + std::to_string(i);
    t[i].Description = "武器の説明" + std::to_string(i);
    t[i].UpgradeStep = 3;
  }
  return t;
}

inline ArmourTableType SampleArmour() {
  ArmourTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].MaxDurability = uint8_t(60 + i);
    t[i].ResistElement = 255;
    t[i].Special = 255;
    t[i].Name = "鎧" + std::to_string(i);
    t[i].Description = "防具の説明";
    t[i].UpgradeStep = 5;
  }
  return t;
}

inline ShieldTableType SampleShields() {
  ShieldTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Filled by position, so the values depend on the order of the struct's fields.
    t[i] = {uint8_t(20 + i), 16, 100, 255, "盾" + std::to_string(i), "盾の説明"};
  }
  return t;
}

inline AccessoryTableType SampleAccessories() {
  AccessoryTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // The remainder keeps the third field within 0 to 18; entry 20 gets 1.
    t[i] = {255, 255, uint8_t(i % 19), "指輪" + std::to_string(i), "装飾品の説明"};
  }
  return t;
}

inline ConsumableTableType SampleConsumables() {
  ConsumableTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i] = {uint8_t(i), int16_t(50 * (i + 1)), "薬" + std::to_string(i), "消耗品の説明"};
  }
  return t;
}

inline SpellTableType SampleSpells() {
  SpellTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].Name = "魔法" + std::to_string(i);
    t[i].Description = "呪文の説明";
    t[i].Strokes = {0, 4, 8, 255, 255, 255, 255, 255};
  }
  return t;
}

inline MemoTableType SampleMemos() {
  MemoTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = {"メモ" + std::to_string(i), "副題"};
  return t;
}

inline AreaRoomTableType SampleAreas() {
  AreaRoomTableType t;
  for (std::size_t a = 0; a < t.size(); ++a) {
    for (std::size_t row = 0; row < 6; ++row) {
      for (std::size_t col = 0; col < 5; ++col) {
        // The area number followed by the room's place counted along the rows: area 2, row 3,
        // column 4 gives "2" and 3 * 5 + 4 = 19, so "219".
        t[a].Rooms(col, row) = std::to_string(a) + std::to_string(row * 5 + col);
      }
    }
  }
  return t;
}

inline TalkTableType SampleTalk() {
  TalkTableType t;
  // Holds both a Japanese comma and an ASCII comma with a space, so a reader that split the text
  // at either would lose its end.
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = "話" + std::to_string(i) + "、そして, 続き";
  return t;
}

inline EnemyAttackTableType SampleAttacks() {
  EnemyAttackTableType t;
  for (std::size_t i = 0; i < t.size(); ++i) {
    t[i].Name = "攻撃" + std::to_string(i);
    t[i].PrepTime = int16_t(30 + i);
    // Only the first step is given values; the others stay as the table was constructed.
    t[i].Steps[0].FireFrame = 1;
    t[i].Steps[0].VelocityX = 1.5f;
    t[i].Steps[0].Power = 100;
    t[i].Steps[0].Status = 255;
  }
  return t;
}

// Every table of "\dat\dat\" the start-up loader reads.
inline void WriteSampleTables(const TempProgramFolder& folder) {
  folder.Write(std::string("dat/") + kWeaponTableFile, TableFileBytes(SampleWeapons()));
  folder.Write(std::string("dat/") + kShieldTableFile, TableFileBytes(SampleShields()));
  folder.Write(std::string("dat/") + kArmourTableFile, TableFileBytes(SampleArmour()));
  folder.Write(std::string("dat/") + kAccessoryTableFile, TableFileBytes(SampleAccessories()));
  folder.Write(std::string("dat/") + kConsumableTableFile, TableFileBytes(SampleConsumables()));
  // The talk table has an encoder of its own, while the other tables share TableFileBytes.
  folder.Write(std::string("dat/") + kTalkTableFile, TalkFileBytes(SampleTalk()));
  folder.Write(std::string("dat/") + kSpellTableFile, TableFileBytes(SampleSpells()));
  folder.Write(std::string("dat/") + kMemoTableFile, TableFileBytes(SampleMemos()));
  folder.Write(std::string("dat/") + kEnemyAttackTableFile, TableFileBytes(SampleAttacks()));
  folder.Write(std::string("dat/") + kAreaRoomTableFile, TableFileBytes(SampleAreas()));
}

}  // namespace test_support
