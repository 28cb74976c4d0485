#pragma once
// The tutorial map that the first trip to the snake road runs first.

// Runs until LeaveMapFlag or QuitToTitle is -1.
void RunTutorialMap();
