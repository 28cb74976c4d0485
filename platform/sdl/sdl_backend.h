#pragma once
// The real backend: an SDL2 full-screen-desktop window showing the 640 x 480 picture
// letterboxed with nearest-neighbour scaling, the keyboard and the mouse in relative
// mode, and SDL_mixer for sound and music.
#include <memory>

#include "platform/host/backend.h"

namespace sdl {

std::unique_ptr<host::Backend> MakeBackend();

}  // namespace sdl
