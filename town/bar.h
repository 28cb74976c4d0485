#pragma once
// The bar and the peddler.

// Runs until the player leaves the bar.
void VisitBar();
