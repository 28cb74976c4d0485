// Journal pages on disk: the page files, the map-state slots, writing a page, and reading
// and checking one before it is loaded.
#include "world/journal.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "common/data_error.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "shell/data_tables.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "world/areas.h"
#include "world/map_state.h"
#include "world/save_folder.h"

namespace {

constexpr const char* kSaveFolder = "\\dat\\save\\";

// A slot's map-state files by base name, so that a failed rewrite can put them back.
using SlotFiles = std::map<std::string, std::vector<uint8_t>>;

// Throws DataError naming a file that cannot be read.
SlotFiles ReadSlot(int16_t slot) {
  // Files that do not exist get no entry, and RestoreSlot relies on that gap to know what to
  // delete again.
  SlotFiles files;
  const SaveFolderListing listing;
  for (const std::string& base : MapStateNames()) {
    const std::string file = listing.Find(SlotFileName(base, slot));
    if (!file.empty()) files[base] = ReadGameFile(file);
  }
  return files;
}

void RestoreSlot(int16_t slot, const SlotFiles& kept) {
  // The folder is listed anew here, because the interrupted copy may have added files since
  // MirrorSlot took its listing.
  const SaveFolderListing listing;
  for (const std::string& base : MapStateNames()) {
    const std::string file = listing.Find(SlotFileName(base, slot));
    auto it = kept.find(base);
    // Kept files are written back under the name found in the folder, or the standard one if the
    // file is gone. Files that were not kept did not exist before the copy, so they are deleted.
    if (it != kept.end())
      WriteGameFileAtomic(file.empty() ? MapStateFile(base, slot) : file, it->second);
    else if (!file.empty())
      DeleteGameFile(file);
  }
}

// Makes the destination slot hold the same set of map states as the source. The old destination is
// held in memory meanwhile, so that a copy failing halfway can be undone. error may be null.
bool MirrorSlot(int16_t destination, int16_t source, std::string* error) {
  SlotFiles kept;
  try {
    // Done before anything is changed: if an old file cannot be read, it could not be put back
    // either, so the copy does not start.
    kept = ReadSlot(destination);
  } catch (const DataError& e) {
    if (error) *error = e.what();
    return false;
  }
  const SaveFolderListing listing;
  for (const std::string& base : MapStateNames()) {
    const std::string from = listing.Find(SlotFileName(base, source));
    std::string to = listing.Find(SlotFileName(base, destination));
    if (!from.empty()) {
      // An existing destination file keeps its name as found; only a new one gets the standard
      // name.
      if (to.empty()) to = MapStateFile(base, destination);
      if (!CopyGameFile(from, to, error)) {
        RestoreSlot(destination, kept);
        return false;
      }
    } else if (!to.empty()) {
      // The source has no state for this map, so a leftover in the destination would not belong to
      // the copied set.
      DeleteGameFile(to);
    }
  }
  return true;
}

// Accepts exactly the values a grid cell may hold. The upper ends are the highest kinds of the
// categories, so 115 passes as a shield and 116 does not.
bool IsBagCellValue(int16_t v) {
  if (v == -1 || v == 999) return true;
  if (v >= 0 && v <= 20) return true;     // weapons
  if (v >= 100 && v <= 115) return true;  // shields
  if (v >= 200 && v <= 215) return true;  // armour
  if (v >= 300 && v <= 320) return true;  // accessories
  if (v >= 400 && v <= 410) return true;  // consumables
  // A cover cell names its head's column and row.
  return v >= 500 && v <= 555 && (v % 100) / 10 <= 5 && v % 10 <= 5;
}

// Builds texts such as "BagExtent is 7, not 3-5".
std::string OutOfRange(const char* field, int value, const char* range) {
  return std::string(field) + " is " + std::to_string(value) + ", not " + range;
}

// Clamps before narrowing to a byte: 300 becomes 255, where a bare cast would wrap round to 44.
uint8_t Saturated(int32_t value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

std::string JournalPageFile(int page) {
  // The single leading zero fits one-digit pages: page 2 is "save02.dlq".
  return "\\dat\\save\\save0" + std::to_string(page) + ".dlq";
}

std::string MapStateFile(const std::string& baseName, int slot) {
  return kSaveFolder + SlotFileName(baseName, slot);
}

const std::vector<std::string>& MapStateNames() {
  // Built at the first call and kept for the run. Each of the 14 area characters is joined to the
  // numbers 00 to 50, from "000" to "d50", 714 names in all; the slot functions here walk this
  // list.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (char area : std::string("0123456789abcd")) {
      for (int n = 0; n <= 50; ++n) {
        all.push_back(std::string(1, area) + char('0' + n / 10) + char('0' + n % 10));
      }
    }
    return all;
  }();
  return names;
}

void DeleteMapStates(int16_t slot) {
  const SaveFolderListing listing;
  for (const std::string& base : MapStateNames()) {
    const std::string file = listing.Find(SlotFileName(base, slot));
    if (!file.empty()) DeleteGameFile(file);
  }
  // The numbers in MapStateNames end at 50, so "099" is not among them and has to be deleted on
  // its own.
  const std::string tutorial = listing.Find(SlotFileName("099", slot));
  if (!tutorial.empty()) DeleteGameFile(tutorial);
}

bool CopyMapStates(int16_t destination, int16_t source, std::string* error) {
  return MirrorSlot(destination, source, error);
}

bool CopyMapStatesNoKill(int16_t destination, int16_t source, std::string* error) {
  return MirrorSlot(destination, source, error);
}

int32_t JournalLevelOf(const GameStateType& state) {
  // Stage 6 shows level 0 whatever the skills are.
  if (state.StoryStage == 6) return 0;
  int32_t sum = 0;
  for (uint8_t level : state.SkillLevel) sum += level;
  // The division is done in floating point so that CLng does the rounding: a sum of 15 gives 3.75
  // and so level 4. Integer division would cut it to 3.
  return CLng(double(sum) / 4.0);
}

std::string JournalPageLocationText(int page, const char* code2Location) {
  const int16_t code = JournalIndex.JournalPageLocations[page];
  // The caller's text replaces the usual one for code 2 only; with a null pointer code 2 gets its
  // normal text too.
  if (code == 2 && code2Location) return code2Location;
  return JournalLocationText(code);
}

std::string JournalChapterText(uint8_t chapter) {
  static const char* const kTexts[7] = {
      "chapter1.朽ちた島", "chapter2.深淵へ",     "chapter3.争いの火種", "chapter4.そこにあるもの",
      "chapter5.脅威",     "chapter6.夢の終わり", "chapter0.真実",
  };
  // The value counts from 0 while the titles count from 1: 0 shows chapter1, 5 shows chapter6, and
  // 6 shows chapter0. 255 gives the dashed line, and other values give an empty text.
  if (chapter <= 6) return kTexts[chapter];
  if (chapter == 255) return "   --------------";
  return "";
}

// Returns the first problem found, in the order of the checks, or none when all pass. It guards
// values that other code uses as indexes, divisors or extents, so a new field used that way needs
// its check here.
std::optional<std::string> JournalPageProblem(const GameStateType& g) {
  if (g.StoryStage > 6) return OutOfRange("StoryStage", g.StoryStage, "0-6");
  if (g.PlayerTileX > 19) return OutOfRange("PlayerTileX", g.PlayerTileX, "0-19");
  if (g.PlayerTileY > 19) return OutOfRange("PlayerTileY", g.PlayerTileY, "0-19");
  if (g.PlayerFacing > 3) return OutOfRange("PlayerFacing", g.PlayerFacing, "0-3");
  // The upper end matches the 6 x 6 grid, whose last index is 5; UsableExtent throws beyond it.
  if (g.BagExtent < 3 || g.BagExtent > 5) return OutOfRange("BagExtent", g.BagExtent, "3-5");
  // All 36 cells are checked, including those outside the page's own BagExtent.
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 6; ++column) {
      const int16_t v = g.BagGrid(column, row);
      if (!IsBagCellValue(v)) {
        return "BagGrid(" + std::to_string(column) + ", " + std::to_string(row) + ") holds " +
               std::to_string(v) + ", which is no item, cover cell or mark";
      }
    }
  }
  // Kinds is a count, so the highest kind allowed is one less: 20 for weapons and accessories, 15
  // for shields and armour. 99 is accepted besides.
  struct Equipped {
    const char* Field;
    uint8_t Kind;
    int Kinds;
  };
  for (const Equipped& e : {Equipped{"EquippedWeapon", g.EquippedWeapon, 21},
                            Equipped{"EquippedShield", g.EquippedShield, 16},
                            Equipped{"EquippedArmour", g.EquippedArmour, 16},
                            Equipped{"EquippedAccessory", g.EquippedAccessory, 21}}) {
    if (e.Kind != 99 && e.Kind >= e.Kinds) {
      return OutOfRange(e.Field, e.Kind, e.Kinds == 16 ? "0-15 or 99" : "0-20 or 99");
    }
  }
  // The gauge takes its digit cells by Mod, which turns negative below 0.
  for (std::size_t kind = 0; kind < g.ArmourDurability.size(); ++kind) {
    const int16_t v = g.ArmourDurability[kind];
    if (v < 0 || v > 255) {
      return OutOfRange(("ArmourDurability(" + std::to_string(kind) + ")").c_str(), v, "0-255");
    }
  }
  if (g.AreaIndex < 0 || g.AreaIndex > 13) return OutOfRange("AreaIndex", g.AreaIndex, "0-13");
  if (g.PlayerRoomX < 0 || g.PlayerRoomX > 4)
    return OutOfRange("PlayerRoomX", g.PlayerRoomX, "0-4");
  if (g.PlayerRoomY < 0 || g.PlayerRoomY > 5)
    return OutOfRange("PlayerRoomY", g.PlayerRoomY, "0-5");
  if (g.CursorShape > 5) return OutOfRange("CursorShape", g.CursorShape, "0-5");
  // The status chart divides by the levels; the title list has no name for entry 12.
  for (size_t i = 0; i < g.SkillLevel.size(); ++i) {
    // Zero is refused along with values above 99, because a level serves as a divisor.
    if (g.SkillLevel[i] < 1 || g.SkillLevel[i] > 99)
      return OutOfRange(("SkillLevel(" + std::to_string(i) + ")").c_str(), g.SkillLevel[i], "1-99");
  }
  for (size_t i = 0; i < g.TitleState.size(); ++i) {
    const char* range = i == 12 ? "0" : "0-2";
    // Entry 12 accepts nothing but 0, while the others go up to 2.
    if (g.TitleState[i] > (i == 12 ? 0 : 2))
      return OutOfRange(("TitleState(" + std::to_string(i) + ")").c_str(), g.TitleState[i], range);
  }
  // The warp point means something only while a map is stored with it.
  if (!g.WarpReturnMap.empty()) {
    if (g.WarpReturnX < 0 || g.WarpReturnX > 19)
      return OutOfRange("WarpReturnX", g.WarpReturnX, "0-19");
    if (g.WarpReturnY < 0 || g.WarpReturnY > 19)
      return OutOfRange("WarpReturnY", g.WarpReturnY, "0-19");
    if (g.WarpReturnFacing < 0 || g.WarpReturnFacing > 3)
      return OutOfRange("WarpReturnFacing", g.WarpReturnFacing, "0-3");
  }
  return std::nullopt;
}

// Parses and checks a page into a local state and leaves the global GameState alone, so a bad page
// costs the running game nothing. An unreadable file, a parse failure and a value out of range all
// end in nullopt, with the text in reason if the caller gave one.
std::optional<GameStateType> ReadJournalPage(int page, std::string* reason) {
  const std::string file = JournalPageFile(page);
  try {
    GameStateType state = ParseGameState(ReadGameFile(file), file);
    if (auto problem = JournalPageProblem(state)) {
      if (reason) *reason = ShownPath(file) + ": " + *problem;
      return std::nullopt;
    }
    return state;
  } catch (const DataError& e) {
    if (reason) *reason = e.what();
    return std::nullopt;
  }
}

void ApplyUpgradesToTables(const GameStateType& state) {
  // Both tables are read afresh first, because the upgrades are added onto the table values.
  // Without this, a second call would add them again: attack 20 with level 3 and step 5 gives 35,
  // and a repeat would give 50.
  ReadWeaponTable();
  ReadArmourTable();
  for (size_t i = 0; i < WeaponTable.size(); ++i) {
    WeaponRecord& w = WeaponTable[i];
    // The sum is formed in 32 bits and then limited to a byte: 250 + 3 x 5 is 265 and is stored as
    // 255.
    w.Attack = Saturated(int32_t(w.Attack) + int32_t(state.WeaponLevel[i]) * w.UpgradeStep);
  }
  for (size_t i = 0; i < ArmourTable.size(); ++i) {
    ArmourRecord& a = ArmourTable[i];
    a.MaxDurability =
        Saturated(int32_t(a.MaxDurability) + int32_t(state.ArmourLevel[i]) * a.UpgradeStep);
  }
}

std::optional<std::string> MapStateSlotProblem(int16_t slot) {
  const SaveFolderListing listing;
  try {
    for (const std::string& base : MapStateNames()) {
      const std::string file = listing.Find(SlotFileName(base, slot));
      // The parsed state is thrown away; what counts is whether parsing throws. The first bad file
      // ends the check, and maps without a file are no problem.
      if (!file.empty()) ParseMapState(ReadGameFile(file), file);
    }
  } catch (const DataError& e) {
    return e.what();
  }
  return std::nullopt;
}

// The index row is derived wholly from the state, so it can be worked out again from a page at any
// time.
JournalRow JournalRowOf(const GameStateType& state) {
  return {state.StoryStage, JournalLevelOf(state), LocationCodeOf(state.CurrentMapName)};
}

// A row is spread over three parallel arrays with the page as the common index. SetJournalRow is
// the counterpart, and a new column has to be added to both. Neither checks the page number.
JournalRow JournalRowAt(const JournalIndexType& index, int page) {
  const size_t p = size_t(page);
  return {index.JournalPageChapters[p], index.JournalPageLevels[p], index.JournalPageLocations[p]};
}

void SetJournalRow(JournalIndexType& index, int page, const JournalRow& row) {
  const size_t p = size_t(page);
  index.JournalPageChapters[p] = row.Chapter;
  index.JournalPageLevels[p] = row.Level;
  index.JournalPageLocations[p] = row.Location;
}

// Saves in three stages: the current map's state, the page file, then the index. A failure in the
// first stage, or a page that is not written, ends the save with the index rows and the current
// page unchanged. Pages outside 0-3 are ignored without a message.
void SaveJournalPage(int16_t page) {
  if (page < 0 || page > 3) return;
  // The details go to stderr and the player sees one general text.
  auto fail = [](const std::string& reason) {
    std::fprintf(stderr, "tolvane: the journal page was not written: %s\n", reason.c_str());
    ShowTickerMessage(kJournalWriteFailedText);
  };
  std::vector<uint8_t> pageFile;
  try {
    // No state is saved for the town map here.
    if (GameState.CurrentMapName != "town.map") SaveMapState();  // names its file
  } catch (const DataError& e) {
    fail(e.what());
    return;
  }
  try {
    // The whole page is built in memory first, so a state that cannot be written out fails before
    // the page file is touched.
    pageFile = GameStateFileBytes(GameState);
  } catch (const DataError& e) {
    fail(ShownPath(JournalPageFile(page)) + ": " + e.what());
    return;
  }
  std::string reason;
  // There are three outcomes to tell apart: not written ends the save, unsettled means the page is
  // new but some map states still have to follow, and anything else goes on without a message.
  const PageWrite written = WritePageAsOneStep(page, pageFile, &reason);
  if (written == PageWrite::kNotWritten) {
    fail(reason);
    return;
  }
  // The page file is the new one from here on; the index follows it.
  SetJournalRow(JournalIndex, page, JournalRowOf(GameState));
  JournalIndex.CurrentJournalPage = uint8_t(page);
  if (written == PageWrite::kUnsettled) {
    std::fprintf(stderr,
                 "tolvane: the journal page's map states are not all in place (%s); they are "
                 "put in place when the page is next loaded or the game next starts\n",
                 reason.c_str());
    // The player is warned, but the function goes on, because the new page file stands and the
    // index has to agree with it.
    ShowTickerMessage(kJournalWriteFailedText);
  }
  // The string may still hold the text of the unsettled write, which must not appear in the index
  // message.
  reason.clear();
  // Not a failed save: the next start takes the rows from the page files.
  if (!WriteJournalIndexFile(&reason))
    std::fprintf(stderr, "tolvane: the journal index was not written: %s\n", reason.c_str());
}
