#pragma once
// The start-up loading of everything that lives for the whole run: the interface pictures,
// the journal index, the data tables and the fixed sound effects.

// Called once by RunGame after InitDirectX. A missing or short installation file throws
// DataError naming it.
void LoadGameData();

// Every table of "\dat\dat\" that stays loaded for the run, in the order the loader reads
// them; the first missing or short one throws DataError naming it.
void ReadDataTables();
