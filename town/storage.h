#pragma once
// The camp storage: every item the player owns but does not carry.

// Runs until a right click or QuitToTitle.
void RunStorageScreen();
