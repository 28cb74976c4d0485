// The journal index and the texts the page screens show from it.
#include "shell/journal_index.h"
#include "tests/fuzz/fuzz_input.h"
#include "world/areas.h"
#include "world/journal.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] {
    const JournalIndexType index = ParseJournalIndex(fuzz::Bytes(data, size), "savedata.dlq");
    for (int page = 0; page < 5; ++page) {
      JournalChapterText(index.JournalPageChapters[size_t(page)]);
      JournalLocationText(index.JournalPageLocations[size_t(page)]);
    }
  });
  return 0;
}
