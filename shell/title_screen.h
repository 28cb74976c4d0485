#pragma once
// The title screen with its intro, the game-over sequence, the opening choice and the
// area display names for the ticker.
#include <cstdint>
#include <string>

// 0 new game, 1 continue, 2 quit.
uint8_t RunTitleScreen();
// Leaves QuitToTitle at -1, so every loop unwinds to the title.
void ShowGameOver();
// The opening choice after a new game or a second-round start; plays the opening when
// asked for.
void StartNewGame();
// 0 view the opening, 1 skip it, 255 cancelled (right click).
uint8_t ChooseOpening();
// The display name of an area from its code, the first character of a map file name;
// "" for any other text.
std::string LocationNameOf(const std::string& areaCode);

// The grey level of the intro text in frame i (0-50); 0 is no text at all.
uint8_t TitleIntroGrey(int i);
