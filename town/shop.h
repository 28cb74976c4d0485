#pragma once
// The tool shop.

// Runs until the player leaves the shop.
void VisitShop();
