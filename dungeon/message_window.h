#pragma once
// The event message window.
#include <cstdint>
#include <string>

// Types the message (portrait 0-6), then waits for a confirmation.
void ShowMessage(const std::string& text, int16_t portrait);
