#pragma once
// The real audio device: SDL_mixer with one channel per sound slot and MIDI music through
// FluidSynth with a General MIDI soundfont.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"

namespace audio {

// The soundfonts tried for MIDI, in order; only the ones that exist are used.
std::vector<std::string> ExistingSoundFonts();

std::unique_ptr<Device> MakeSdlMixerDevice();

}  // namespace audio
