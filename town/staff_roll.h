#pragma once
// The staff roll after the ending report, then the clear results and the clear-journal
// screen; back to the title.

// Returns with QuitToTitle -1.
void RunStaffRoll();

// The top row of "roll.bmp" drawn at the top of the screen while the roll scrolls at
// position p: p itself, held to the last full screen (row 660) so that a right click
// that carries p past the end never reads below the picture's last row, 899.
float StaffRollSourceTop(float p);
