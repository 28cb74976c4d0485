#include "world/journal_index_load.h"

#include <iostream>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "world/journal.h"

namespace {

// Clear data has level 0, every other page the mean of skills 1-99.
bool IsSavedRow(const JournalRow& r) {
  const bool level = r.Chapter == 6 ? r.Level == 0 : r.Level >= 1 && r.Level <= 99;
  return r.Chapter <= 6 && level && r.Location >= 0 && r.Location <= 13;
}

std::string Described(const JournalRow& r) {
  return "chapter " + std::to_string(r.Chapter) + ", level " + std::to_string(r.Level) +
         ", location " + std::to_string(r.Location);
}

// The row page p's file stands for; a damaged page keeps a row a save could have written
// (the page is refused when it is chosen, and the file may yet be mended).
JournalRow RowOfPage(int page, const JournalRow& listed) {
  if (!GameFileExists(JournalPageFile(page))) return JournalRow{};
  if (auto state = ReadJournalPage(page)) return JournalRowOf(*state);
  return IsSavedRow(listed) ? listed : JournalRow{};
}

// Puts the page files' rows where the index disagrees with them; what disagreed.
void MatchRowsToPages(JournalIndexType& index, std::vector<std::string>& problems) {
  for (int page = 0; page < 4; ++page) {
    const JournalRow listed = JournalRowAt(index, page);
    const JournalRow row = RowOfPage(page, listed);
    if (row == listed) continue;
    const std::string file = ShownPath(JournalPageFile(page));
    problems.push_back("page " + std::to_string(page + 1) + " is listed with " + Described(listed) +
                       (row == JournalRow{} ? ", but there is no page " + file
                                            : ", but " + file + " holds " + Described(row)));
    SetJournalRow(index, page, row);
  }
}

// The continue screen reads the file again: one note a run for the same fault.
void Note(const std::string& what, const std::vector<std::string>& problems) {
  static std::string said;
  if (problems.empty()) return;
  std::string note = "tolvane: " + ShownPath(kJournalIndexFile) + ": " + what;
  for (size_t i = 0; i < problems.size(); ++i) note += (i ? "; " : "") + problems[i];
  note += "; the rows are taken from the journal pages\n";
  if (note == said) return;
  said = note;
  std::cerr << note;
}

}  // namespace

void ReadJournalIndexFile() {
  std::vector<uint8_t> bytes = ReadGameFile(kJournalIndexFile);
  std::vector<std::string> problems;
  const size_t size = bytes.size();
  JournalIndexType index = ParseJournalIndex(std::move(bytes), kJournalIndexFile);
  if (size < kJournalIndexBytes) {
    problems.push_back("holds " + std::to_string(size) + " bytes, the journal index needs " +
                       std::to_string(kJournalIndexBytes));
    index.CurrentJournalPage = 4;  // the byte the file lacks
  }
  if (index.CurrentJournalPage > 4) {
    problems.push_back("the current page is " + std::to_string(index.CurrentJournalPage));
    index.CurrentJournalPage = 4;
  }
  MatchRowsToPages(index, problems);
  Note("", problems);
  JournalIndex = index;
  JournalIndexLoaded = true;
}

void SetJournalIndexFromPages() {
  SetEmptyJournalIndex();
  std::vector<std::string> problems;
  MatchRowsToPages(JournalIndex, problems);
  Note("is missing; ", problems);
}

void LoadOrCreateJournalIndex() {
  if (GameFileExists(kJournalIndexFile)) {
    ReadJournalIndexFile();
    return;
  }
  SetJournalIndexFromPages();
  std::vector<uint8_t> bytes = RecordBytes(JournalIndex);
  bytes.push_back(0);
  std::string reason;  // names the file
  if (!WriteGameFileAtomic(kJournalIndexFile, bytes, &reason)) {
    throw DataError("the journal index cannot be created: " + reason);
  }
}
