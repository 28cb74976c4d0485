#pragma once
// The two short animations that give the town's facility screens (and the station) their
// look.
#include <cstdint>

// Opens (open non-zero) or closes the keeper's portrait of picture slot 3 like a venetian
// blind in 4 frames.
void AnimateKeeperPicture(uint8_t open);
// Every active click region's window pops open in 4 frames over picture slot 1.
// showPicture -1 draws the keeper's portrait; message 100 draws the empty message
// window, 0-99 that talk text, anything else no message window.
void AnimateWindowsOpen(int16_t showPicture, int16_t message);
