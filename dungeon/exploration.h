#pragma once
// The frame loop of a dungeon map.

// Runs until LeaveMapFlag or QuitToTitle is -1.
void RunExploration();
