#pragma once
// The process-wide control flags (-1 set, 0 clear).
#include <cstdint>

extern int16_t QuitToTitle;   // ends every screen loop; back to the title loop
extern int16_t LeaveMapFlag;  // ends exploration; back to the town menu
extern int16_t ResumeFlag;    // next title skips its intro and re-enters a loaded dungeon page
extern uint8_t TutorialSeen;  // 1 once the tutorial map has run in this program run
