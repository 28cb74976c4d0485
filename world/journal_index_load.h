#pragma once
// Reading the journal index as the journal pages confirm it.
#include "shell/journal_index.h"

// Reads the first 41 bytes of the file into JournalIndex. The rows of pages 0-3 must be
// the ones their page files give (a missing page's is the empty row); where the index
// is short, holds a current page past 4 or disagrees with a page file, the rows are
// taken from the page files and that is said once on standard error. A damaged page
// keeps a row a save could have written. A missing file throws DataError naming it.
void ReadJournalIndexFile();
// The empty index with the rows the page files give, for a missing index file.
void SetJournalIndexFromPages();

// First start: when the file is missing, the index is set from the page files (the empty
// index when there are none) and the file created with one more byte (0) that no reader
// takes, 42 bytes in all. Otherwise the file is read.
// A file that cannot be created throws DataError.
void LoadOrCreateJournalIndex();
