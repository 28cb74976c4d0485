/*
 * Keeps the journal index in one global and converts it to and from its file form.
 * WriteJournalIndexFile refuses to write until JournalIndexLoaded is set, which
 * SetEmptyJournalIndex does itself.
 */
#include "shell/journal_index.h"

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

// Leaves JournalIndex and JournalIndexLoaded alone, so the caller must store the result and set
// the flag. Bytes past 41 are cut off.
JournalIndexType ParseJournalIndex(std::vector<uint8_t> bytes, const std::string& fileName) {
  // As every record is read: what the file lacks reads as 0.
  bytes.resize(kJournalIndexBytes, 0);
  RecordReader io(std::move(bytes), fileName);
  JournalIndexType index;
  io(index);
  return index;
}

bool WriteJournalIndexFile(std::string* error) {
  if (!JournalIndexLoaded) {
    if (error) *error = "the journal index was never read, so the file is kept as it is";
    return false;
  }
  return WriteGameFileAtomic(kJournalIndexFile, RecordBytes(JournalIndex), error);
}
