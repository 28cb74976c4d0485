#pragma once
// Classic PC keyboard scan codes (the game's key numbers) and their names, for input
// scripts and messages.
#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// "Esc", "Return", "Space", "LShift", "RShift", "Up", "Down", "Left", "Right", "A"-"Z",
// "0"-"9", "F1"-"F12", ... (any case), or a number such as "0x1C".
std::optional<uint8_t> ScanCodeForName(std::string_view name);

}  // namespace host
