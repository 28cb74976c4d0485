#pragma once
// The title screen with its intro.
#include <cstdint>
#include <string>

// 0 new game, 1 continue, 2 quit.
uint8_t RunTitleScreen();

// The grey level of the intro text in frame i (0-50); 0 is no text at all.
uint8_t TitleIntroGrey(int i);
