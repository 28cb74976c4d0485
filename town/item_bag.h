#pragma once
// The item bag screen and its openers.

// The bag in a dungeon (a right click while exploring); QuitToTitle and LeaveMapFlag tell
// the caller what happened.
void OpenItemBag();

// The bag in town (a right click on the town menu); the town menu restores its own screen.
void OpenTownItemMenu();
