#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "platform/audio/audio_device.h"
#include "platform/headless/headless_backend.h"
#include "support/tiny_midi.h"

namespace {

using headless::Backend;
using headless::ScriptEvent;
namespace fs = std::filesystem;

// A single colour over the whole picture lets one pixel tell which frame it came from.
gfx::Surface Frame(uint16_t colour) {
  gfx::Surface s(640, 480);
  std::fill(s.Pixels.begin(), s.Pixels.end(), colour);
  return s;
}

TEST(HeadlessClock, StartsWellAboveOneSecondAndMovesOnlyWhenTheGameSleeps) {
  Backend b;
  const int32_t start = b.Clock();
  EXPECT_GT(start, 1000);
  b.PumpEvents();
  b.Present(Frame(0));
  std::array<uint8_t, 256> keys{};
  b.ReadKeyboard(keys);
  b.ReadMouse();
  EXPECT_EQ(b.Clock(), start);
  b.Sleep(33);
  EXPECT_EQ(b.Clock(), start + 33);
  b.Sleep(0);
  // A zero or negative sleep must leave the clock alone; it may never run backwards.
  b.Sleep(-5);
  EXPECT_EQ(b.Clock(), start + 33);
}

TEST(HeadlessClock, ALoopThatOnlyPumpsEventsStillSeesTimePass) {
  Backend b;
  const int32_t start = b.Clock();
  int pumps = 0;
  // The limit on pumps turns a clock that stands still into a failed check instead of an endless
  // loop.
  while (b.Clock() < start + 5 && pumps < 10'000'000) {
    b.PumpEvents();
    ++pumps;
  }
  // Equality, not "at least": a step that jumps past start + 5 fails too.
  EXPECT_EQ(b.Clock(), start + 5);
}

TEST(HeadlessClock, TheSeedIsTheClockStart) { EXPECT_EQ(Backend({}, 123456).Clock(), 123456); }

// An event numbered N takes effect once N frames have been presented, so those numbered 0 hold
// before the first Present. Here Esc (frame 2) is still up after one Present and down after the
// second, and Space is let go after the third.
TEST(HeadlessInput, EventsTakeEffectOnceTheirFrameWasPresented) {
  Backend b(headless::ParseScript("0 key down Space\n2 key down Esc\n3 key up Space\n", "s"));
  std::array<uint8_t, 256> keys{};
  // Reads the whole keyboard afresh on every call and returns the raw byte for a PC scan code:
  // 0x39 is Space, 0x01 is Esc, and 0x80 means down.
  const auto down = [&](int code) {
    b.ReadKeyboard(keys);
    return keys[size_t(code)];
  };
  EXPECT_EQ(down(0x39), 0x80);
  EXPECT_EQ(down(0x01), 0);
  b.Present(Frame(0));
  EXPECT_EQ(down(0x01), 0);
  b.Present(Frame(0));
  EXPECT_EQ(down(0x01), 0x80);
  EXPECT_EQ(down(0x39), 0x80);
  b.Present(Frame(0));
  EXPECT_EQ(down(0x39), 0);
}

TEST(HeadlessInput, MouseMovementIsReadOnceAndAnIdlePollReadsZero) {
  Backend b(
      headless::ParseScript("0 mouse 30 -4\n0 mouse 70 0\n0 button down left\n"
                            "1 button down right\n1 button up left\n",
                            "s"));
  // Both moves of frame 0 are added up before the read: 30 + 70 = 100 across, -4 + 0 = -4 down.
  host::MouseReading m = b.ReadMouse();
  EXPECT_EQ(m.Dx, 100);
  EXPECT_EQ(m.Dy, -4);
  EXPECT_TRUE(m.Left);
  EXPECT_FALSE(m.Right);
  m = b.ReadMouse();
  EXPECT_EQ(m.Dx, 0);
  EXPECT_EQ(m.Dy, 0);
  EXPECT_EQ(m.Dz, 0);
  // Reading uses up the movement but not the button, which stays down until its release event.
  EXPECT_TRUE(m.Left);
  b.Present(Frame(0));
  m = b.ReadMouse();
  EXPECT_FALSE(m.Left);
  EXPECT_TRUE(m.Right);
}

TEST(HeadlessInput, TheCloseRequestIsReportedOnce) {
  Backend b(headless::ParseScript("1 close\n", "s"));
  EXPECT_FALSE(b.PumpEvents());
  b.Present(Frame(0));
  EXPECT_TRUE(b.PumpEvents());
  // The call that reports the request also clears it, so a caller that ignores the result loses
  // it.
  EXPECT_FALSE(b.PumpEvents());
}

// Each call returns the count after its own change. The count is not held at zero in either
// direction, so two hides need two shows to undo them.
TEST(HeadlessPointer, ShowCountFollowsShowAndHide) {
  Backend b;
  EXPECT_EQ(b.ShowCursor(false), -1);
  EXPECT_EQ(b.ShowCursor(false), -2);
  EXPECT_EQ(b.ShowCursor(true), -1);
  EXPECT_EQ(b.ShowCursor(true), 0);
  EXPECT_EQ(b.ShowCursor(true), 1);
  EXPECT_EQ(b.CursorCount(), 1);
}

TEST(HeadlessFrames, EveryFrameIsSeenAndChosenOnesAreWritten) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("tolvane-capture-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The path is relative to CaptureFolder, and the test never creates "shots", so the backend has
  // to.
  Backend b(headless::ParseScript("2 capture shots/second.png\n", "s"));
  b.CaptureFolder = dir;
  std::vector<std::pair<int32_t, uint16_t>> seen;
  // Frame numbers handed to the callback start at 1, the same count the script uses.
  b.OnFrame = [&](int32_t n, const gfx::Surface& s) { seen.push_back({n, s.Pixels[0]}); };
  for (uint16_t c : {0x1111, 0x2222, 0x3333}) b.Present(Frame(c));
  EXPECT_EQ(seen,
            (std::vector<std::pair<int32_t, uint16_t>>{{1, 0x1111}, {2, 0x2222}, {3, 0x3333}}));
  EXPECT_EQ(b.PresentedFrames(), 3);
  EXPECT_EQ(b.LastFrame().Pixels[640 * 480 - 1], 0x3333);
  const gfx::Surface written = gfx::LoadPng(dir / "shots" / "second.png");
  ASSERT_EQ(written.Width, 640);
  uint8_t r, g, bl, wr, wg, wb;
  gfx::PixelToRgb(0x2222, r, g, bl);
  // Both colours go through the same 16-bit to RGB conversion, so they compare channel by channel.
  // 0x2222 belongs to the second frame alone, which catches a capture that is one frame off.
  gfx::PixelToRgb(written.Pixels[0], wr, wg, wb);
  EXPECT_EQ(std::vector<int>({wr, wg, wb}), std::vector<int>({r, g, bl}));
  fs::remove_all(dir);
}

TEST(HeadlessEnd, EndProgramRunsTheObserverThenThrowsWhenAsked) {
  Backend b;
  b.ThrowOnEnd = true;
  int observed = -1;
  b.OnEnd = [&](int code) { observed = code; };
  try {
    b.EndProgram(3);
    ADD_FAILURE() << "returned";
  } catch (const headless::ProgramEnded& e) {
    EXPECT_EQ(e.Code, 3);
  }
  // The observer must have run by the time the exception arrives; -1 would mean it was skipped.
  EXPECT_EQ(observed, 3);
}

// Gives each test an empty folder. The tests of one process share its path, so it is removed both
// before and after a test.
class RecordingAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tolvane-audio-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The stream closes on return, so the bytes are on disk before the caller passes the path on.
  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return dir_ / name;
  }
  static std::vector<uint8_t> Wav() {
    std::vector<uint8_t> w = {'R',  'I',  'F', 'F', 40,   0,    0, 0, 'W', 'A', 'V', 'E',
                              'f',  'm',  't', ' ', 16,   0,    0, 0, 1,   0,   1,   0,
                              0x22, 0x56, 0,   0,   0x44, 0xAC, 0, 0, 2,   0,   16,  0,
                              'd',  'a',  't', 'a', 4,    0,    0, 0, 1,   0,   2,   0};
    return w;
  }
  fs::path dir_;
};

TEST_F(RecordingAudio, RecordsLoadsPlaysAndVolumes) {
  audio::RecordingDevice d;
  d.LoadSound(30, Write("43.wav", Wav()), -1200);
  d.PlaySound(30, false);
  d.PlaySound(5, false);  // empty: nothing happens
  d.SetSoundVolume(30, -300);
  d.PlayMusic(Write("dolor.mid", test_support::TinyMidi()));
  d.SetMusicVolume(600);
  using C = audio::AudioCall;
  // Five entries for six calls, since playing the empty slot 5 leaves none. Files are logged by
  // name without their folder, music has slot -1, and the level is the one in force after the
  // call: -1200 from the load, then -300.
  const std::vector<C> want = {
      {C::kLoadSound, 30, "43.wav", -1200, false},
      {C::kPlaySound, 30, "43.wav", -1200, false},
      {C::kSetSoundVolume, 30, "43.wav", -300, false},
      {C::kPlayMusic, -1, "dolor.mid", 0, true},
      {C::kSetMusicVolume, -1, "dolor.mid", 600, false},
  };
  EXPECT_EQ(d.Calls(), want);
  EXPECT_TRUE(d.Slot(30).Playing);
  // The device keeps 600 as given; the cap at full volume belongs to MixerVolume.
  EXPECT_EQ(d.MusicCentibels(), 600);
}

TEST_F(RecordingAudio, RefusesMissingAndBrokenFilesNamingThem) {
  audio::RecordingDevice d;
  const fs::path notWav = Write("bad.wav", {'n', 'o', 'p', 'e'});
  const fs::path notMidi = Write("bad.mid", {'R', 'I', 'F', 'F'});
  // Returns the error text, or a text holding none of the file names, so a call that fails to
  // throw also fails the search.
  auto message = [](auto&& call) {
    try {
      call();
    } catch (const DataError& e) {
      return std::string(e.what());
    }
    return std::string("(no error)");
  };
  EXPECT_NE(message([&] { d.LoadSound(1, dir_ / "gone.wav", 0); }).find("gone.wav"),
            std::string::npos);
  EXPECT_NE(message([&] { d.LoadSound(1, notWav, 0); }).find("bad.wav"), std::string::npos);
  EXPECT_NE(message([&] { d.PlayMusic(dir_ / "gone.mid"); }).find("gone.mid"), std::string::npos);
  EXPECT_NE(message([&] { d.PlayMusic(notMidi); }).find("bad.mid"), std::string::npos);
  // A refused file leaves nothing behind: the slot stays empty and no music starts.
  EXPECT_FALSE(d.Slot(1).Loaded);
  EXPECT_FALSE(d.MusicPlaying());
}

TEST(MixerVolume, GainOfHundredthsOfADecibelClampedAtTheTop) {
  struct Case {
    int32_t centibels;
    int volume;
  };
  // 128 * 10^(cB / 2000), rounded, and at least 1 above the silence floor.
  const Case cases[] = {{0, 128},    {600, 128}, {2000, 128}, {-600, 64},
                        {-2000, 13}, {-5000, 1}, {-10000, 0}};
  // Worked through: 600 gives about 255 and is capped at 128, -2000 gives 12.8 and rounds to 13,
  // and -5000 gives about 0.4, which is raised to 1 so that a faint sound is not lost.
  for (const Case& c : cases) EXPECT_EQ(audio::MixerVolume(c.centibels), c.volume) << c.centibels;
}

}  // namespace
