#pragma once
// The continue screen of the title, which loads a journal page.
#include <cstdint>

// The continue screen: 0 a page was loaded into GameState, 255 cancelled. A page's box is
// 64, 40 + 48 x page, 192 x 48; its "level:" stands at x 204, right of the longest
// location text, which it would overlap at 192.
inline constexpr int16_t kContinueLevelX = 204;
uint8_t RunContinueScreen();
// A continue-screen page's texts from the journal index: page, chapter, location, level.
void DrawContinuePageTexts(int page);
