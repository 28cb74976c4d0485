#pragma once
// The event-script interpreter.
#include <cstdint>

// Runs the script of event record 0-32 of MapEvents.
void RunMapEvent(uint8_t event);
