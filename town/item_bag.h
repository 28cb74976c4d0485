#pragma once
// The item bag screen and its openers.
#include <cstdint>

// The bag in a dungeon over the current 3D view; afterwards the exploration click regions
// are set again. QuitToTitle and LeaveMapFlag tell the caller what happened.
void OpenItemBag();
// The bag in town (a right click on the town menu); the town menu restores its own screen.
void OpenTownItemMenu();
// One opening of the bag screen, in use mode: 0 closed (a right click, QuitToTitle, or an
// item use that set LeaveMapFlag), 9 the notebook was clicked. areaMap -1 draws the
// current area's map (in a dungeon), 0 not (in town).
int16_t RunItemBagScreen(int16_t areaMap);
// Sort mode's drag of the item whose head is at (column, row): it follows the cursor until
// it is put down where it fits, put back with a right click or thrown away.
void MoveBagItem(int16_t code, int16_t column, int16_t row);

// The bag screen's parts that its dialogs draw too: the background, the bag panel, the
// two tabs (the mode's one raised), the message window and the coin box.
void DrawBagScreenBase(uint8_t raisedTab);
