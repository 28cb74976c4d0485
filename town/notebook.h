#pragma once
// The notebook in the bag's corner cell.

// Runs the notebook's tabs until it closes; leaves QuitToTitle -1 when the player chose to
// return to the title.
void RunNotebook();
