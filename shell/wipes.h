#pragma once
// The four screen wipes: black bars cover or uncover the whole screen in 6 frames.

// RedrawSnapshot, then cover picture slot 1 in 6 frames.
void WipeOutFromSnapshot();
