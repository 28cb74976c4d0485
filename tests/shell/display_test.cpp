/*
 * Checks the set-up, shutdown and repainting of the game's screen on a headless machine, by
 * reading device state, files and pixels. SetUpSystem opens the window, input and recorder and
 * loads a music piece without playing it; ShutdownSystem closes the devices and writes the frame
 * rate record and the journal index. A further shutdown without a new set-up leaves the record and
 * pointer count as they were. Settings, the back buffer and picture slots are globals, so the
 * loops that need a fresh system call SetUp and TearDown for each case.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "common/paths.h"
#include "shell/drawing.h"
#include "shell/headless_game.h"
#include "shell/journal_index.h"

namespace {

using Display = test_support::HeadlessGame;

// Keeps the bytes as they are, so the comparisons cover the carriage return and line feed too.
std::string RecordFile() {
  const auto bytes = ReadGameFileIfExists("\\Record.txt");
  return std::string(bytes.begin(), bytes.end());
}

TEST(FrameRateRecord, OneQuotedLineWithTheAverageInGeneralForm) {
  struct Case {
    float average;
    const char* line;
  };
  // Seven significant digits are kept and trailing zeros dropped: 29.999998 rounds to 30, and a
  // third prints as 0.3333333. 12345678 has eight digits before the point, so it changes to
  // exponent form.
  const Case cases[] = {
      {0.0f, "\"FPS AVG:0\"\r\n"},
      {30.0f, "\"FPS AVG:30\"\r\n"},
      {22.5f, "\"FPS AVG:22.5\"\r\n"},
      {29.96875f, "\"FPS AVG:29.96875\"\r\n"},
      {1.0f / 3.0f, "\"FPS AVG:0.3333333\"\r\n"},
      {29.999998f, "\"FPS AVG:30\"\r\n"},
      {12345678.0f, "\"FPS AVG:1.234568E+07\"\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameRateRecordLine(c.average), c.line) << c.average;
}

TEST_F(Display, SetUpStartsTheBackClipAtBackDepthPlusTen) {
  struct Case {
    int16_t backDepth;
    float farClip;
  };
  for (Case c : {Case{10, 20.0f}, Case{25, 35.0f}, Case{0, 10.0f}}) {
    // The framework has already called SetUp before the body and calls TearDown again after it, so
    // both must stand being called twice in a row.
    SetUp();
    ConfigRecord.BackDepth = c.backDepth;
    SetUpSystem();
    EXPECT_EQ(FarClip, c.farClip);
    EXPECT_TRUE(machine->WindowOpen());
    EXPECT_TRUE(machine->InputOpen());
    EXPECT_TRUE(machine->Recorder().IsOpen());
    // 0x0400 is what RGB (0, 128, 0) becomes in the 565 format.
    EXPECT_EQ(TransparentColour, 0x0400);
    EXPECT_EQ(ScalerSurface.Width, 640);
    EXPECT_EQ(BackBuffer.Height, 480);
    // The piece is loaded, not played.
    EXPECT_EQ(MusicSegmentFile, "\\dat\\sound\\dolor.mid");
    EXPECT_FALSE(machine->Recorder().MusicPlaying());
    ShutdownSystem();
    TearDown();
  }
}

TEST_F(Display, AMissingPieceEndsTheSetUpWithABeepNamingIt) {
  // Replaces the fixture's folder with a temporary one in which the music piece is not found.
  folder = std::make_unique<test_support::TempProgramFolder>("display");
  try {
    InitDirectX();
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("dolor.mid"), std::string::npos) << e.what();
  }
  EXPECT_EQ(machine->Beeps(), 1);
}

using DisplayDeathTest = test_support::HeadlessGame;

// The font is opened once a process, so this runs in a fresh one.
TEST_F(DisplayDeathTest, AMissingJapaneseFontEndsTheSetUpWithABeep) {
  // In this style the child process runs the test program again from the start, instead of
  // continuing from a fork that may have the font open already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        UseSoundFolder();
        const auto config = folder->Root() / "fonts.conf";
        std::ofstream(config) << "<fontconfig/>";
        setenv("FONTCONFIG_FILE", config.c_str(), 1);
        try {
          InitDirectX();
        } catch (const DataError& e) {
          // The death test matches its pattern against the child's standard error, so the message
          // has to be printed there.
          std::fprintf(stderr, "%s\n", e.what());
          // The exit code carries the beep count out of the child: 3 for exactly one beep, 4 for
          // another number, and 0 further down when no error came. Only 3 passes.
          std::exit(machine->Beeps() == 1 ? 3 : 4);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "Japanese");
}

TEST_F(Display, ShutdownWritesTheRecordOnceAndShowsThePointer) {
  SetUpSystem();
  // An older record with different lines is put in place first, so the check below proves that the
  // file is replaced and not added to.
  folder->Write("../Record.txt", {'o', 'l', 'd', '\n', 'x', '\n'});
  machine->ShowCursor(false);
  machine->ShowCursor(false);
  AverageFps = 29.5f;
  // The page number is expected back as the last byte of the saved index.
  JournalIndex.CurrentJournalPage = 2;
  ShutdownSystem();
  EXPECT_EQ(RecordFile(), "\"FPS AVG:29.5\"\r\n");
  const auto index = ReadGameFile("\\dat\\save\\savedata.dlq");
  ASSERT_EQ(index.size(), kJournalIndexBytes);
  EXPECT_EQ(index.back(), 2);
  EXPECT_EQ(machine->CursorCount(), 1);
  EXPECT_FALSE(machine->InputOpen());
  EXPECT_FALSE(machine->Recorder().IsOpen());
  // Only once per set-up.
  AverageFps = 11.0f;
  // The average was changed just before, so a second write would show up as 11 in the record.
  ShutdownSystem();
  EXPECT_EQ(RecordFile(), "\"FPS AVG:29.5\"\r\n");
  EXPECT_EQ(machine->CursorCount(), 1);
}

TEST_F(Display, ShutdownShowsThePointerTwiceAPassUntilAPassFindsItShown) {
  struct Case {
    int32_t before;  // the display count left by the game (-1 after hiding it at start)
    int32_t after;
  };
  // The expected counts fit a test on every other call. From -5 the calls give -4, -3, -2, -1, 0,
  // 1, 2, and 2 is the first tested count above zero. From -2 they give -1, 0, 1, so it ends at 1.
  for (Case c : {Case{-1, 2}, Case{0, 1}, Case{-2, 1}, Case{-5, 2}, Case{3, 4}}) {
    SetUp();
    SetUpSystem();
    while (machine->CursorCount() > c.before) machine->ShowCursor(false);
    while (machine->CursorCount() < c.before) machine->ShowCursor(true);
    ShutdownSystem();
    EXPECT_EQ(machine->CursorCount(), c.after) << c.before;
    TearDown();
  }
}

TEST_F(Display, ShutdownStopsTheSoundsAndTheMusic) {
  SetUpSystem();
  ConfigRecord.MusicVolume = 100;
  // One sound is only loaded and the other is looping, so shutdown has to empty both kinds of
  // slot.
  LoadSound("43.wav", 30);
  LoadSound("31.wav", 31);
  PlaySoundLooped(31);
  PlayMusic("dolor.mid");
  ShutdownSystem();
  EXPECT_FALSE(machine->Recorder().MusicPlaying());
  EXPECT_EQ(CurrentMusicName, "");
  for (const auto& slot : SoundSlot) EXPECT_FALSE(slot.Loaded);
}

TEST_F(Display, ClosingTheWindowShutsDownOnceAndEndsTheProgram) {
  SetUpSystem();
  machine->AddEvents(headless::ParseScript("3 close\n", "close.txt"));
  int frames = 0;
  try {
    for (; frames < 100; ++frames) {
      PresentFrame();
      DoEvents();
    }
    ADD_FAILURE() << "the program did not end";
  } catch (const headless::ProgramEnded& e) {
    EXPECT_EQ(e.Code, 0);
  }
  // The exception leaves the loop before the third increment, so two full passes are counted
  // although three frames were presented. Their rates of 0, 30 and 30 average to the 20 expected
  // in the record.
  EXPECT_EQ(frames, 2);  // the close came with the third frame's yield
  EXPECT_TRUE(ShutdownStarted());
  // frames of 0 and 30
  EXPECT_EQ(RecordFile(), "\"FPS AVG:20\"\r\n");
  // A close request arriving after shutdown began changes nothing.
  machine->RequestClose();
  EXPECT_NO_THROW(DoEvents());
}

TEST_F(Display, RedrawSnapshotRepaintsSlotOneAndKeepsItEqualToTheScreen) {
  SetUpSystem();
  CreatePictureSurface(1, 320, 240);
  // x * 7 + y is at most 2472, so the high bit stays set and no pattern pixel can equal the
  // transparent colour 0x0400 by accident.
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) PictureSlot[1].Row(y)[x] = uint16_t(0x8000 | (x * 7 + y));
  PictureSlot[1].Row(5)[5] = TransparentColour;  // skipped: the cleared screen shows
  // A filler that is neither black nor part of the pattern tells cleared pixels from untouched
  // ones.
  std::fill(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), 0x5555);
  RedrawSnapshot();
  for (int32_t y = 0; y < 240; ++y)
    for (int32_t x = 0; x < 320; ++x) {
      const uint16_t want = x == 5 && y == 5 ? 0 : uint16_t(0x8000 | (x * 7 + y));
      ASSERT_EQ(BackBuffer.Row(y)[x], want) << x << "," << y;
      // The slot's keyed pixel at (5, 5) must have turned black as well, which shows that the
      // finished screen is copied back into slot 1.
      ASSERT_EQ(PictureSlot[1].Row(y)[x], want) << x << "," << y;
    }
  EXPECT_EQ(BackBuffer.Row(0)[320], 0x5555);
}

TEST_F(Display, ClearScreenBlacksOnlyTheLogicalScreen) {
  std::fill(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), 0x5555);
  ClearScreen();
  // The first two probes are opposite corners of the 320 by 240 area; the other two lie just below
  // it and just right of it in the larger buffer.
  EXPECT_EQ(BackBuffer.Row(0)[0], 0);
  EXPECT_EQ(BackBuffer.Row(239)[319], 0);
  EXPECT_EQ(BackBuffer.Row(240)[0], 0x5555);
  EXPECT_EQ(BackBuffer.Row(0)[320], 0x5555);
}

}  // namespace
