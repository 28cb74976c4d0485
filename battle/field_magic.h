#pragma once
// Spells cast outside battle, from the notebook's magic-circle notes.

// The drawing screen over picture slot 1, then the recognised spell's field effect; may
// set LeaveMapFlag (the escape spell).
void CastSpellOnMap();
