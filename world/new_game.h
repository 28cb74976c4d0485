#pragma once
// The state a round starts from: a new game, or the second round after a clear.

// A new game from the title: everything but the fields a new game leaves alone is reset.
void InitNewGame();
// The second round after a clear-data page has been loaded: keeps the upgrades, titles
// (switched off) and achievements of the cleared game.
void InitNewGamePlus();
