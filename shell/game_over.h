#pragma once
// The game-over sequence of a lost battle or a deadly trap.

// Leaves QuitToTitle at -1, so every loop unwinds to the title.
void ShowGameOver();
