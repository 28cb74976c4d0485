// The real SDL backend tried as a player's machine would run it: the window, a sound, a
// MIDI piece and a few seconds of frames, with files of its own in a temporary folder.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "common/paths.h"
#include "platform/host/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "tools/replay/replay.h"
#include "world/journal_index_load.h"

namespace {

// Tries the real SDL backend end to end with files it generates itself. The helpers build a WAV
// and a MIDI file byte by byte; Put16 and Put32 write the low byte first, as WAV requires.
// RunSdlSmoke puts both files in a temporary folder laid out like an installation, points the
// program there, starts sound and music, and then presents frames against the clock. The exit code
// is 0 only if the audio started, the music was still playing after the last frame and the frames
// were paced.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// Copies exactly four characters, without a terminator.
void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// Half a second of a 440 Hz tone, 22050 Hz mono 16-bit.
std::vector<uint8_t> ToneWav() {
  constexpr uint32_t kRate = 22050, kSamples = kRate / 2;
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
  // for the data header make 36, plus 11025 samples of 2 bytes, 22086 in all.
  Put32(b, 36 + kSamples * 2);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, kRate);
  Put32(b, kRate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, kSamples * 2);
  for (uint32_t i = 0; i < kSamples; ++i)
    Put16(b, uint16_t(int16_t(8000 * std::sin(2 * 3.14159265358979 * 440 * i / kRate))));
  return b;
}

// Four piano notes, a quarter note each, as a format-0 standard MIDI file.
std::vector<uint8_t> TinyMidi() {
  std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // piano
  for (uint8_t note : {60, 64, 67, 72}) {
    // Note on after 0 ticks, then note off after 0x60 = 96 ticks, which is one quarter note at the
    // 96 ticks per quarter set in the header below.
    const uint8_t on[] = {0x00, 0x90, note, 0x64, 0x60, 0x80, note, 0x40};
    track.insert(track.end(), std::begin(on), std::end(on));
  }
  const uint8_t end[] = {0x00, 0xFF, 0x2F, 0x00};
  track.insert(track.end(), std::begin(end), std::end(end));
  std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  PutTag(b, "MTrk");
  const uint32_t n = uint32_t(track.size());
  // MIDI lengths are stored high byte first, so Put32 cannot be used here.
  const uint8_t length[] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  b.insert(b.end(), std::begin(length), std::end(length));
  b.insert(b.end(), track.begin(), track.end());
  return b;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int RunSdlSmoke(int frames, bool showMouse) {
  std::filesystem::path folder;
  try {
    // Must be a writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/tolvane-sdl-smoke-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    // Assigned only once the folder exists; the handler at the end takes an empty path to mean
    // there is nothing to remove.
    folder = pattern;
    std::filesystem::create_directories(folder / "dat" / "sound");
    std::filesystem::create_directories(folder / "dat" / "save");
    WriteBytes(folder / "dat" / "sound" / "smoke.wav", ToneWav());
    WriteBytes(folder / "dat" / "sound" / "dolor.mid", TinyMidi());
    SetProgramFolder(folder);

    host::UseBackend(sdl::MakeBackend());
    ConfigRecord = ConfigRecordType{};
    ConfigRecord.BackDepth = 10;
    ConfigRecord.MusicVolume = 100;
    ConfigRecord.EffectVolume = 50;
    InitDirectX();
    LoadOrCreateJournalIndex();
    audio::Device& audio = host::Current().Audio();

    LoadSound("smoke.wav", 30);
    PlaySound(30);
    // Asked at once, because the tone lasts only half a second and could be over after the frames.
    const bool soundStarted = audio.SoundPlaying(30);
    PlayMusic("dolor.mid");
    const bool musicStarted = audio.MusicPlaying();

    // As the driver hides the pointer when the settings ask for it.
    if (!showMouse) {
      while (ShowCursor(false) >= 0) DoEvents();
    }
    CursorX = 160;
    CursorY = 120;

    // The smoke script moves the mouse once the frames run.
    std::printf("sdl smoke: frames start\n");
    // Lets a script reading this output through a pipe see the line now rather than at exit.
    std::fflush(stdout);
    const int32_t start = timeGetTime();
    for (int f = 0; f < frames; ++f) {
      PollMouse();
      ClearScreen();
      DrawWindow(20, 20, 280, 100, 1);
      // The bar moves 4 pixels a frame from x = 20 to 276 and starts over at frame 65.
      FillRect(255, 200, 0, int16_t(20 + (f * 4) % 260), 150, 40, 40);
      DrawTextWhite(30, 30, "tolvane");
      PresentFrame();
      DoEvents();
    }
    const int32_t elapsed = timeGetTime() - start;
    // Must be asked before the shutdown below.
    const bool musicStill = audio.MusicPlaying();
    std::printf("sdl smoke: %s; %d frames in %d ms; sound %s; music %s\n",
                host::Current().Describe().c_str(), frames, elapsed,
                soundStarted ? "played" : "NOT played",
                musicStarted && musicStill ? "playing" : "NOT playing");
    std::printf("sdl smoke: pointer %s; game cursor from (160, 120) to (%g, %g)\n",
                showMouse ? "shown" : "hidden", double(CursorX), double(CursorY));
    ShutdownSystem();
    host::Current().CloseWindow();
    std::filesystem::remove_all(folder);
    // The cap holds every frame to at least 33 ms.
    const bool paced = elapsed >= 33 * (frames - 1);
    if (!paced) std::printf("sdl smoke: frames were not paced\n");
    return soundStarted && musicStarted && musicStill && paced ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sdl smoke: %s\n", e.what());
    if (!folder.empty()) std::filesystem::remove_all(folder);
    return 1;
  }
}
