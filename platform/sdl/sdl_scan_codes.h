#pragma once
// SDL's (USB) scan codes turned into the classic PC scan codes the game reads.
#include <cstdint>

namespace sdl {

// 0 for keys the PC layout has no code for.
uint8_t PcScanCode(int sdlScancode);

}  // namespace sdl
