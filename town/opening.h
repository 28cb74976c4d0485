#pragma once
// The prologue of a new game and the ending report, told with the talk-text engine.

// The prologue, played when the player chooses to see the opening.
void PlayOpening();
