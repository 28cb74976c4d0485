#pragma once
// The clear results: the play statistics, the clear time and the twelve titles, which are
// awarded here.
#include <cstdint>
#include <string>

#include "shell/game_state.h"

// Awards the titles and shows the results until "EXIT" is clicked. It has no test of
// QuitToTitle: Esc does not leave it.
void ShowClearResults();

// The pure rules of the results.
// Kinds owned: consumables in stock, and weapons, accessories, armour and shields whose
// state is not 0 (at most 85).
int32_t CollectionCount(const GameStateType& state);
// Hours, then minutes and seconds of two digits each: "4:07.03".
std::string ClearTimeText(int32_t playTimeSeconds);
// The heading at (32, 16): the title and the clear time, left of "EXIT" at x 240.
void DrawClearResultsHeading(const std::string& clearTime);
// Every held title becomes 2 (bonus in effect), then every title whose condition holds
// becomes 1, the newly earned state.
void AwardTitles(GameStateType& state);

// The names and bonus texts of titles 0-11.
const std::string& TitleName(int title);
const std::string& TitleBonusText(int title);
