// The display's surfaces that every drawing service targets.
#include "shell/display.h"

gfx::Surface BackBuffer(640, 480);
uint16_t TransparentColour = 0x0400;
