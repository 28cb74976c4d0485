#pragma once
// The smith: repairs and upgrades.

// Runs until the player leaves the smith.
void VisitSmith();
