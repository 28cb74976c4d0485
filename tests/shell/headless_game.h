#pragma once
// Shell tests run on the headless backend with the shell's process-wide state reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/config_record.h"
#include "platform/headless/headless_backend.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "support/installation_fixture.h"
#include "support/process_state.h"
#include "support/tiny_midi.h"
#include "world/journal_index_load.h"

namespace test_support {

class HeadlessGame : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<headless::Backend>();
    machine = backend.get();
    machine->ThrowOnEnd = true;
    host::UseBackend(std::move(backend));
    ResetProcessState();
    ConfigRecord = ConfigRecordType{};
    ConfigRecord.BackDepth = 10;
    BackBuffer = gfx::Surface(640, 480);
    ScalerSurface = gfx::Surface(640, 480);
    FarClip = 20.0f;
    GlideIndex = 255;  // no glide running
  }
  void TearDown() override {
    host::UseBackend(nullptr);
    folder.reset();
  }

  // A program folder of its own with the sound files the services open: "dolor.mid",
  // "other.mid" and "0.wav" to "31.wav", "43.wav".
  void UseSoundFolder() {
    folder = std::make_unique<TempProgramFolder>("shell");
    const std::vector<uint8_t> midi = test_support::TinyMidi();
    folder->Write("sound/dolor.mid", midi);
    folder->Write("sound/other.mid", midi);
    for (int i = 0; i < 32; ++i) folder->Write("sound/" + std::to_string(i) + ".wav", Wav());
    folder->Write("sound/43.wav", Wav());
  }
  // The whole set-up in that folder, with the journal index the start-up creates.
  void SetUpSystem() {
    UseSoundFolder();
    InitDirectX();
    LoadOrCreateJournalIndex();
  }

  static std::vector<uint8_t> Wav() {
    return {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W',  'A',  'V', 'E', 'f',  'm',  't', ' ',
            16,  0,   0,   0,   1,   0,   1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC, 0,   0,
            2,   0,   16,  0,   'd', 'a', 't', 'a', 4,    0,    0,   0,   1,    0,    2,   0};
  }

  headless::Backend* machine = nullptr;
  std::unique_ptr<TempProgramFolder> folder;
};

// A screen's test: the whole set-up, then the two picture slots every screen draws from,
// the interface picture (with an invisible cursor) and the back picture; shut down after.
class HeadlessScreen : public HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    SetUpSystem();
    CreatePictureSurface(0, 320, 240);
    FillRectOnSlot(0, 0, 128, 0, 0, 0, 320, 240);  // an invisible cursor
    CreatePictureSurface(1, 320, 240);
  }
  void TearDown() override {
    ShutdownSystem();
    HeadlessGame::TearDown();
  }
};

}  // namespace test_support
