#pragma once
// The persistent state of the current map: removed objects and the cells seen.

// Writes the current map's state to the working slot file of CurrentMapName.
void SaveMapState();
