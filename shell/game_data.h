#pragma once
// The start-up loading of everything that lives for the whole run: the interface pictures,
// the journal index, the data tables and the fixed sound effects.

// Called once by RunGame after InitDirectX. A missing or short installation file throws
// DataError naming it.
void LoadGameData();
