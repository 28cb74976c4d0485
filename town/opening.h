#pragma once
// The prologue of a new game and the ending report, told with the talk-text engine.
#include <cstdint>
#include <functional>
#include <string>

#include "shell/game_state.h"

// The opening choice after a new game or a second-round start; plays the opening when
// asked for.
void StartNewGame();
// 0 view the opening, 1 skip it, 255 cancelled (right click).
uint8_t ChooseOpening();
// The prologue, played when the player chooses to see the opening.
void PlayOpening();
// The closing texts, the report of the medals and the staff roll; ends with QuitToTitle -1.
void ShowEndingReport();

// Sets the medals this ending earns (a medal is never taken away) and counts the clear,
// at most 100. fileExists tells whether a game path exists.
void ReportMedalsAtEnding(GameStateType& state,
                          const std::function<bool(const std::string&)>& fileExists);
// The rows of "report1.bmp" that medal 0-5 uncovers on the report: first row and count.
struct ReportStrip {
  int16_t Top = 0, Rows = 0;
};
ReportStrip MedalStrip(int medal);
// The rows below the medals that the report always shows.
inline constexpr ReportStrip kReportFooter{215, 25};
