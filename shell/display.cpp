// Set-up and shutdown of the game's services, the frame-rate record, and the services
// that put a full-screen picture onto the logical screen.
#include "shell/display.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "common/paths.h"
#include "platform/host/backend.h"
#include "shell/drawing.h"
#include "shell/frame_end.h"
#include "shell/journal_index.h"
#include "shell/object_models.h"
#include "shell/sound.h"

gfx::Surface ScalerSurface;
float FarClip = 0.0f;
int16_t SkyFlag = 0;

namespace {

constexpr gfx::Rect kLogicalScreen{0, 0, 320, 240};

// From the start of a shutdown until the next set-up.
bool shutdownStarted = false;

}  // namespace

void InitDirectX() {
  try {
    host::Backend& machine = host::Current();
    // The display: the game window in its 640 x 480 mode and its back buffer.
    machine.OpenWindow();
    DisplayFormat = gfx::kRgb565;
    BackBuffer = gfx::Surface(640, 480);
    TransparentColour = ConvertRgbToPixel(gfx::Rgb(0, 128, 0));
    BackBuffer.ColourKey = TransparentColour;
    ScalerSurface = gfx::Surface(640, 480);
    ScalerSurface.ColourKey = TransparentColour;
    gfx::FillBox(ScalerSurface, 0, 0, 640, 480, 0);
    BackBuffer.LineWidth = 1;
    // The window's font: opened now so that a missing Japanese font is reported at start.
    gfx::LoadGameFont();
    // The 3D view starts at its full depth.
    FarClip = float(ConfigRecord.BackDepth) + 10.0f;
    Init3D();
    SetViewportBackClip(FarClip);
    machine.Audio().Open();
    LoadMusicSegment("dolor.mid");
    machine.OpenInput();
    shutdownStarted = false;
  } catch (...) {
    Beep();
    throw;
  }
}

std::string FrameRateRecordLine(float averageFps) {
  char number[32];
  auto [end, ec] =
      std::to_chars(number, number + sizeof number, averageFps, std::chars_format::general, 7);
  std::string text(number, ec == std::errc() ? end : number);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return "\"FPS AVG:" + text + "\"\r\n";
}

void ShutdownSystem() {
  if (shutdownStarted) return;
  shutdownStarted = true;
  host::Backend& machine = host::Current();
  ReleaseObjectModels();
  StopAllSounds();
  StopMusic();

  // The display objects, then the 3D ones, the sound and music, and the input devices.
  for (size_t i = 0; i < PictureSlot.size(); ++i) {
    PictureSlot[i] = gfx::Surface();
    PictureSlotUsed[i] = false;
  }
  ScalerSurface = gfx::Surface();
  Shutdown3D();
  ReleaseSoundSlots();
  MusicSegmentFile.clear();
  machine.Audio().Close();
  machine.CloseInput();

  // Shutdown goes on whatever a file says: the game is ending.
  const std::string line = FrameRateRecordLine(AverageFps);
  std::string reason;
  if (!WriteGameFileAtomic("\\Record.txt", std::vector<uint8_t>(line.begin(), line.end()), &reason))
    std::fprintf(stderr, "tolvane: the frame-rate record was not written: %s\n", reason.c_str());
  reason.clear();
  if (!WriteJournalIndexFile(&reason))
    std::fprintf(stderr, "tolvane: the journal index was not written: %s\n", reason.c_str());

  // Show the system pointer again for whatever comes after the game; each pass that
  // finds it still hidden shows it once more before yielding.
  while (ShowCursor(true) <= 0) {
    ShowCursor(true);
    DoEvents();
  }
}

void Beep() { host::Current().Beep(); }

int32_t ShowCursor(bool show) { return host::Current().ShowCursor(show); }

void EndProgram(int code) {
  host::Current().EndProgram(code);
  std::abort();  // a backend's EndProgram never returns
}

void Form1_Form_Unload() {
  ShutdownSystem();
  EndProgram(0);
}

bool ShutdownStarted() { return shutdownStarted; }

void ClearScreen() { FillRect(0, 0, 0, 0, 0, 320, 240); }

void RedrawSnapshot() {
  ClearScreen();
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  gfx::Blit(PictureSlot[1], 0, 0, BackBuffer, kLogicalScreen, false);
}
