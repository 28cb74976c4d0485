// The real backend on SDL's dummy video and audio drivers (no display, no sound card).
#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "platform/sdl/sdl_backend.h"
#include "support/tiny_midi.h"

namespace {

namespace fs = std::filesystem;

using ::testing::HasSubstr;

// Runs the real backend against SDL's dummy drivers. The driver variables are set before the
// backend is made, so that they are in place when SDL initialises and picks its drivers.
class SdlBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes running side by side out of each other's folder.
    dir_ = fs::temp_directory_path() / ("tolvane-sdl-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    backend_ = sdl::MakeBackend();
  }
  void TearDown() override {
    // The backend goes first, so that it is destroyed before the files it loaded are removed.
    backend_.reset();
    fs::remove_all(dir_);
  }
  fs::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller can load it.
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return dir_ / name;
  }

  fs::path dir_;
  std::unique_ptr<host::Backend> backend_;
};

TEST_F(SdlBackend, WindowClockAndIdleInput) {
  backend_->OpenWindow();
  backend_->OpenInput();
  const int32_t start = backend_->Clock();
  EXPECT_GT(start, 1000);
  backend_->Sleep(20);
  EXPECT_GE(backend_->Clock() - start, 20);
  EXPECT_FALSE(backend_->PumpEvents());
  const host::MouseReading m = backend_->ReadMouse();
  EXPECT_EQ(m.Dx, 0);
  EXPECT_EQ(m.Dy, 0);
  EXPECT_FALSE(m.Left);
  EXPECT_FALSE(m.Right);
  std::array<uint8_t, 256> keys;
  // Filled with a non-zero value so that the zeros checked below must have been written by
  // ReadKeyboard.
  keys.fill(0xFF);
  backend_->ReadKeyboard(keys);
  for (uint8_t k : keys) ASSERT_EQ(k, 0);
  backend_->Present(gfx::Surface(640, 480));
  // The result is a display count, not a flag: it starts at 0, hiding takes it to -1 and showing
  // brings it back to 0.
  EXPECT_EQ(backend_->ShowCursor(false), -1);
  EXPECT_EQ(backend_->ShowCursor(true), 0);
}

// A press and its release that arrive between two reads (a quick tap, a short click) leave
// SDL's state up at every read: the press must still read as down, the key through the
// frame's two reads, a button once.
TEST_F(SdlBackend, ATapOrClickBetweenTwoReadsStillReadsAsDown) {
  backend_->OpenWindow();
  backend_->OpenInput();
  const auto push = [](Uint32 type, SDL_Scancode key, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = key;
    } else {
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.button = button;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  constexpr uint8_t kUp = 0xC8;
  push(SDL_KEYDOWN, SDL_SCANCODE_UP, 0);
  push(SDL_KEYUP, SDL_SCANCODE_UP, 0);
  push(SDL_MOUSEBUTTONDOWN, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LEFT);
  push(SDL_MOUSEBUTTONUP, SDL_SCANCODE_UNKNOWN, SDL_BUTTON_LEFT);
  EXPECT_FALSE(backend_->PumpEvents());

  std::array<uint8_t, 256> keys{};
  for (int read = 0; read < 3; ++read) {
    backend_->ReadKeyboard(keys);
    for (size_t k = 0; k < keys.size(); ++k)
      ASSERT_EQ(keys[k], k == kUp && read < 2 ? host::kKeyDown : 0) << read << " " << k;
  }
  host::MouseReading m = backend_->ReadMouse();
  EXPECT_TRUE(m.Left);
  EXPECT_FALSE(m.Right);
  m = backend_->ReadMouse();
  EXPECT_FALSE(m.Left);

  // A repeat of a key let go long ago is no new press.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.repeat = 1;
  e.key.keysym.scancode = SDL_SCANCODE_UP;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  backend_->PumpEvents();
  backend_->ReadKeyboard(keys);
  EXPECT_EQ(keys[kUp], 0);
}

TEST_F(SdlBackend, MixerPlaysSlotsAndMidiAndRefusesBrokenFiles) {
  audio::Device& audio = backend_->Audio();
  audio.Open();
  std::vector<uint8_t> wav = {'R', 'I', 'F',  'F',  0,   0,   0,    0,    'W', 'A', 'V',
                              'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                              1,   0,   0x22, 0x56, 0,   0,   0x44, 0xAC, 0,   0,   2,
                              0,   16,  0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
  const uint32_t samples = 22050;
  for (uint32_t i = 0; i < samples; ++i) {
    wav.push_back(uint8_t(i * 37));
    wav.push_back(uint8_t(i >> 4));
  }
  const uint32_t data = samples * 2, riff = 36 + data;
  for (int i = 0; i < 4; ++i) {
    wav[size_t(4 + i)] = uint8_t(riff >> (8 * i));
    wav[size_t(40 + i)] = uint8_t(data >> (8 * i));
  }
  audio.LoadSound(30, Write("tone.wav", wav), 0);
  audio.PlaySound(30, false);
  EXPECT_TRUE(audio.SoundPlaying(30));
  audio.PlaySound(30, false);  // restarts
  EXPECT_TRUE(audio.SoundPlaying(30));
  audio.StopSound(30);
  EXPECT_FALSE(audio.SoundPlaying(30));
  audio.PlaySound(12, false);  // empty: nothing
  EXPECT_FALSE(audio.SoundPlaying(12));

  const std::vector<uint8_t> midi = {'M',  'T',  'h',  'd',  0,    0,    0,    6,    0,
                                     0,    0,    1,    0,    96,   'M',  'T',  'r',  'k',
                                     0,    0,    0,    12,   0x00, 0x90, 0x3C, 0x64, 0x60,
                                     0x80, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  audio.SetMusicVolume(600);
  audio.PlayMusic(Write("piece.mid", midi));
  EXPECT_TRUE(audio.MusicPlaying());
  audio.PlayMusic(Write("again.mid", midi));
  EXPECT_TRUE(audio.MusicPlaying());
  audio.StopMusic();
  EXPECT_FALSE(audio.MusicPlaying());

  EXPECT_THROW(audio.LoadSound(1, dir_ / "gone.wav", 0), DataError);
  EXPECT_THROW(audio.LoadSound(1, Write("bad.wav", {1, 2, 3}), 0), DataError);
  // A data chunk claiming 4 GB in a file of 803 bytes: the decoder would allocate it.
  EXPECT_THROW(audio.LoadSound(1,
                               fs::path(TOLVANE_SOURCE_DIR) / "tests" / "fuzz" / "regressions" /
                                   "wav" / "huge_data_chunk.wav",
                               0),
               DataError);
  EXPECT_THROW(audio.PlayMusic(dir_ / "gone.mid"), DataError);
  audio.Beep();
  audio.Close();
}

// The player reads a piece only once it plays, on the audio thread; on one it cannot read
// it spun there for good and the game hung when it quit. Each damaged piece is refused by
// name first, the piece already playing plays on, and the device closes.
TEST_F(SdlBackend, MixerRefusesDamagedMusicByNameAndStillQuits) {
  alarm(60);  // a hang fails the test instead of stalling the run
  audio::Device& audio = backend_->Audio();
  audio.Open();
  const std::vector<uint8_t> good = test_support::TinyMidi();
  audio.PlayMusic(Write("good.mid", good));
  std::vector<uint8_t> flipped = good;
  for (size_t i = 22; i < flipped.size(); ++i) flipped[i] ^= 0xFF;
  std::vector<uint8_t> manyTracks = good;
  manyTracks[10] = manyTracks[11] = 0xFF;
  const std::pair<const char*, std::vector<uint8_t>> damaged[] = {
      {"empty.mid", {}},
      {"half.mid", std::vector<uint8_t>(good.begin(), good.begin() + long(good.size() / 2))},
      {"flipped.mid", flipped},
      {"tracks.mid", manyTracks},
  };
  for (const auto& [name, bytes] : damaged) {
    const fs::path file = Write(name, bytes);
    try {
      audio.PlayMusic(file);
      ADD_FAILURE() << name << " was played";
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), HasSubstr(file.string() + ": a damaged MIDI file: "));
    }
    EXPECT_TRUE(audio.MusicPlaying()) << name;
  }
  audio.Close();
  backend_.reset();
  alarm(0);
}

// A machine without a sound device plays on in silence, saying so once; the files are
// still read, so a damaged one is named as with sound.
TEST_F(SdlBackend, WithoutASoundDeviceTheGamePlaysOnSilently) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  audio::Device& audio = backend_->Audio();
  ::testing::internal::CaptureStderr();
  audio.Open();
  audio.Close();
  audio.Open();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(told, HasSubstr("tolvane: no sound: the sound device cannot be opened ("));
  EXPECT_THAT(told, HasSubstr("the game plays on without sound"));
  EXPECT_EQ(told.find("no sound"), told.rfind("no sound")) << told;

  audio.PlayMusic(Write("piece.mid", test_support::TinyMidi()));
  EXPECT_FALSE(audio.MusicPlaying());
  EXPECT_THROW(audio.PlayMusic(Write("bad.mid", {'M', 'T', 'h', 'd'})), DataError);
  EXPECT_THROW(audio.LoadSound(1, Write("bad.wav", {1, 2, 3}), 0), DataError);
  EXPECT_THROW(audio.LoadSound(1, dir_ / "gone.wav", 0), DataError);
  audio.PlaySound(1, false);
  EXPECT_FALSE(audio.SoundPlaying(1));
  audio.SetMusicVolume(0);
  audio.StopMusic();
  audio.Close();
}

}  // namespace
