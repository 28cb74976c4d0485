/*
 * Keeps JournalIndex in step with its file. LoadOrCreateJournalIndex is the start-up entry: it
 * reads an existing file or sets and writes an empty index. Both ways raise JournalIndexLoaded,
 * without which WriteJournalIndexFile refuses to write, so loading has to come first.
 */
#include "shell/journal_index.h"

#include <iostream>

#include "common/data_error.h"
#include "common/paths.h"
#include "common/record_io.h"

JournalIndexType JournalIndex;
bool JournalIndexLoaded = false;

void SetEmptyJournalIndex() {
  for (int page = 0; page < 4; ++page) {
    JournalIndex.JournalPageChapters[page] = 255;
    JournalIndex.JournalPageLevels[page] = 0;
    JournalIndex.JournalPageLocations[page] = 255;
  }
  JournalIndex.CurrentJournalPage = 4;
  JournalIndexLoaded = true;
}

void ReadJournalIndexFile() {
  std::vector<uint8_t> bytes = ReadGameFile(kJournalIndexFile);
  if (bytes.size() < kJournalIndexBytes) {
    // As every record is read: what the file lacks reads as 0. The next write replaces
    // the index whole.
    std::cerr << "tolvane: " << ShownPath(kJournalIndexFile) << ": holds " << bytes.size()
              << " bytes, the journal index needs " << kJournalIndexBytes
              << "; the rest is read as 0\n";
  }
  // The fields take 5 + 20 + 10 + 5 + 1 = 41 bytes. A longer file is cut here, which drops the
  // extra byte of a newly created one.
  bytes.resize(kJournalIndexBytes, 0);
  RecordReader io(std::move(bytes), kJournalIndexFile);
  // Read into a local first, so an exception on the way leaves JournalIndex and the loaded flag as
  // they were.
  JournalIndexType index;
  io(index);
  JournalIndex = index;
  JournalIndexLoaded = true;
}

bool WriteJournalIndexFile(std::string* error) {
  if (!JournalIndexLoaded) {
    if (error) *error = "the journal index was never read, so the file is kept as it is";
    return false;
  }
  return WriteGameFileAtomic(kJournalIndexFile, RecordBytes(JournalIndex), error);
}

void LoadOrCreateJournalIndex() {
  if (GameFileExists(kJournalIndexFile)) {
    ReadJournalIndexFile();
    return;
  }
  SetEmptyJournalIndex();
  std::vector<uint8_t> bytes = RecordBytes(JournalIndex);
  bytes.push_back(0);
  std::string reason;
  if (!WriteGameFileAtomic(kJournalIndexFile, bytes, &reason)) {
    throw DataError(ShownPath(kJournalIndexFile) + ": cannot be created: " + reason);
  }
}
