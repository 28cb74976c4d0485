// A whole frame on the headless backend: a picture with transparent pixels, text, window
// boxes, the ticker and the cursor, presented both ways and compared with golden frames.
// After an intended change: TOLVANE_UPDATE_GOLDEN=1 ./test_e2e rewrites them.
#include <gtest/gtest.h>

#include <memory>

#include "common/config_record.h"
#include "platform/headless/headless_backend.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "support/bmp_writer.h"
#include "support/golden_png.h"
#include "support/installation_fixture.h"
#include "support/tiny_midi.h"
#include "world/journal_index_load.h"

namespace {

// 64 x 48: a colour ramp with a transparent (0, 128, 0) disc in the middle.
std::vector<uint8_t> FixturePicture() {
  return test_support::Bmp24(64, 48, [](int32_t x, int32_t y) -> test_support::RgbTriple {
    const int32_t dx = x - 32, dy = y - 24;
    if (dx * dx + dy * dy < 100) return {0, 128, 0};
    return {uint8_t(x * 4), uint8_t(y * 5), uint8_t(255 - x * 2)};
  });
}

// A 128 x 96 sheet whose cursor cells at (32 + 16n, 64) hold an arrow on transparency.
std::vector<uint8_t> FixtureSheet() {
  return test_support::Bmp24(128, 96, [](int32_t x, int32_t y) -> test_support::RgbTriple {
    if (y >= 64 && y < 80 && x >= 32) {
      const int32_t cx = (x - 32) % 16, cy = y - 64;
      if (cx <= cy && cx + cy < 20) return {255, 255, 255};
    }
    return {0, 128, 0};
  });
}

class SmokeFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<test_support::TempProgramFolder>("smoke");
    folder_->Write("sound/dolor.mid", test_support::TinyMidi());
    folder_->Write("pic/fixture.bmp", FixturePicture());
    folder_->Write("pic/system.bmp", FixtureSheet());
    auto backend = std::make_unique<headless::Backend>();
    machine_ = backend.get();
    machine_->ThrowOnEnd = true;
    host::UseBackend(std::move(backend));
    ConfigRecord = ConfigRecordType{};
    ConfigRecord.BackDepth = 10;
    GameState = GameStateType{};
    QuitToTitle = 0;
    ClearTickerMessages();
    InitDirectX();
    LoadOrCreateJournalIndex();
    CreatePictureSurface(0, 128, 96);
    LoadPictureToSurface(0, "system.bmp", 0, 0, 128, 96);
    CreatePictureSurface(3, 64, 48);
    LoadPictureToSurface(3, "fixture.bmp", 0, 0, 64, 48);
  }
  void TearDown() override {
    ShutdownSystem();
    host::UseBackend(nullptr);
    folder_.reset();
  }

  void DrawScene() {
    ClearScreen();
    FillRect(40, 60, 120, 0, 120, 320, 120);
    DrawWindow(8, 8, 200, 64, 1);
    DrawWindow(216, 8, 96, 64, 2);
    DrawTextWhite(16, 16, "tolvane 第一層");
    DrawTextGray(16, 32, "ゴールド 120");
    DrawPicture(3, 130, 100, 0, 0, 64, 48);
    DrawPicture(3, -20, 150, 0, 0, 64, 48);  // clipped at the left edge
    DrawScreenLine(255, 255, 0, 10, 230, 310, 180);
    DrawCircleOutline(255, 0, 0, 260, 130, 30);
    ShowTickerMessage("北の塔");
    for (int i = 0; i < 30; ++i) UpdateTickerMessages();
    CursorX = 200;
    CursorY = 150;
    GlideIndex = 255;
    DrawOverlay();
  }

  headless::Backend* machine_ = nullptr;
  std::unique_ptr<test_support::TempProgramFolder> folder_;
};

TEST_F(SmokeFrame, StretchedFrameMatchesGolden) {
  DrawScene();
  PresentFrame();
  ASSERT_EQ(machine_->PresentedFrames(), 1);
  golden::ExpectMatchesGolden(machine_->LastFrame(), "e2e/smoke_stretched.png");
}

TEST_F(SmokeFrame, UnscaledFrameMatchesGolden) {
  ConfigRecord.ScreenMode = 1;
  DrawScene();
  PresentFrame();
  golden::ExpectMatchesGolden(machine_->LastFrame(), "e2e/smoke_unscaled.png");
}

}  // namespace
