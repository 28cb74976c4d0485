/*
 * Checks how the game turns its volume settings into sound levels, and when music and effects
 * start, stop and are released. The game's calls end at a recording device, so a test compares the
 * recorded calls and slots with the game's own globals. Music takes its level when the volume is
 * set, while an effect keeps the level it was loaded with. The step from centibels to the mixer's
 * 0..128 is tested on those recorded levels.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "platform/audio/audio_device.h"
#include "shell/headless_game.h"

namespace {

using C = audio::AudioCall;

class Sound : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    UseSoundFolder();
  }
  audio::RecordingDevice& Rec() { return machine->Recorder(); }
};

// The levels follow setting x percent / 100 x 70 - 5000: 100 at 80 gives 80 x 70 - 5000 = 600. The
// product is not cut to a whole number on the way: 33 at 80 is 26.4 and gives -3152.
TEST_F(Sound, MusicVolumeFromTheSettingAndThePercentage) {
  struct Case {
    int16_t musicVolume;
    int32_t percent;
    int32_t centibels;
  };
  const Case cases[] = {
      {100, 80, 600},  {100, 60, -800},  {0, 80, -5000},  {0, 60, -5000},  {0, 0, -5000},
      {50, 80, -2200}, {100, 100, 2000}, {33, 80, -3152}, {100, 0, -5000},
  };
  for (const Case& c : cases) {
    ConfigRecord.MusicVolume = c.musicVolume;
    SetMusicVolume(c.percent);
    EXPECT_EQ(MusicMasterVolume, c.centibels) << c.musicVolume << " " << c.percent;
    EXPECT_EQ(Rec().MusicCentibels(), c.centibels);
  }
}

// Asking for the piece that is already playing changes nothing, which is why the -800 set in
// between survives. StopMusic clears the current name, so the next request is a real start and
// puts the volume back to the 80 percent level of 600.
TEST_F(Sound, PlayMusicTwiceStartsOnceAndAfterStopAgain) {
  ConfigRecord.MusicVolume = 100;
  PlayMusic("dolor.mid");
  EXPECT_EQ(CurrentMusicName, "dolor.mid");
  EXPECT_EQ(Rec().MusicCentibels(), 600);
  SetMusicVolume(60);
  PlayMusic("dolor.mid");  // goes on, volume kept
  EXPECT_EQ(Rec().CallsOf(C::kPlayMusic).size(), 1u);
  EXPECT_EQ(Rec().MusicCentibels(), -800);
  StopMusic();
  EXPECT_EQ(CurrentMusicName, "");
  EXPECT_FALSE(Rec().MusicPlaying());
  PlayMusic("dolor.mid");
  EXPECT_EQ(Rec().CallsOf(C::kPlayMusic).size(), 2u);
  EXPECT_TRUE(Rec().MusicPlaying());
  EXPECT_EQ(Rec().MusicCentibels(), 600);
  PlayMusic("other.mid");
  EXPECT_EQ(Rec().MusicFile(), "other.mid");
  EXPECT_EQ(Rec().CallsOf(C::kPlayMusic).size(), 3u);
}

TEST_F(Sound, PlayCurrentSegmentRestartsTheLoadedPiece) {
  LoadMusicSegment("dolor.mid");
  PlayCurrentSegment();
  EXPECT_EQ(Rec().MusicFile(), "dolor.mid");
  EXPECT_TRUE(Rec().MusicPlaying());
  EXPECT_EQ(CurrentMusicName, "");  // the set-up's piece has no name until PlayMusic
}

TEST_F(Sound, MissingMusicOrSoundNamesTheFile) {
  try {
    PlayMusic("nothere.mid");
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("nothere.mid"), std::string::npos) << e.what();
  }
  // The name must stay empty after a failed load, otherwise a later request for the same file
  // would be taken as already playing.
  EXPECT_EQ(CurrentMusicName, "");
  try {
    LoadSound("99.wav", 30);
    ADD_FAILURE() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("99.wav"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(SoundSlot[30].Loaded);
}

// Loading stores setting x 100 - 5000 with the slot. A later change of the setting does not reach
// a loaded sound: sound 1, loaded at 0, still plays at -5000 with the setting at 50.
TEST_F(Sound, EffectVolumeIsFixedWhenTheBufferIsMade) {
  struct Case {
    int16_t effectVolume;
    int32_t centibels;
  };
  for (Case c : {Case{0, -5000}, Case{25, -2500}, Case{50, 0}}) {
    ConfigRecord.EffectVolume = c.effectVolume;
    LoadSound("43.wav", 30);
    EXPECT_EQ(SoundSlot[30].Volume, c.centibels);
    EXPECT_EQ(Rec().Slot(30).Centibels, c.centibels);
  }
  ConfigRecord.EffectVolume = 0;
  LoadSound("1.wav", 1);
  ConfigRecord.EffectVolume = 50;
  PlaySound(1);
  EXPECT_EQ(Rec().CallsOf(C::kPlaySound).back().Centibels, -5000);
}

// What the mixer plays: every music level the settings and screens make keeps its distance
// below the loudest (+600 cB is full), and no effect setting rounds to silence.
TEST_F(Sound, GameVolumesReachTheMixerWithTheirDifferences) {
  struct MusicCase {
    int16_t musicVolume;
    int32_t percent;
    int mixer;
  };
  const MusicCase music[] = {
      {100, 80, 128}, {90, 80, 67}, {80, 80, 35}, {60, 80, 10}, {0, 80, 1},
      {100, 60, 26},  {90, 60, 16}, {80, 60, 10}, {60, 60, 4},  {0, 60, 1},
  };
  std::vector<int32_t> levels;
  for (const MusicCase& c : music) {
    ConfigRecord.MusicVolume = c.musicVolume;
    SetMusicVolume(c.percent);
    const int32_t cB = Rec().MusicCentibels();
    levels.push_back(cB);
    const int got = audio::MusicMixerVolume(cB);
    EXPECT_EQ(got, c.mixer) << c.musicVolume << " at " << c.percent;
    // The ratio to full is the gain below the loudest level, within the scale's rounding.
    const double want = 128.0 * audio::GainFromCentibels(cB - 600);
    // Setting 0 gets a wider margin because it is kept from rounding to silence: at -5000 the gain
    // gives about 0.2, but the mixer value is 1.
    EXPECT_NEAR(got, want, c.musicVolume == 0 ? 1.0 : 0.5) << c.musicVolume << " " << c.percent;
  }
  EXPECT_EQ(levels.front(), 600);
  // Levels the game tells apart stay apart and in order; louder than the loudest clamps.
  for (int32_t a : levels)
    for (int32_t b : levels) {
      // Equal levels pass, such as setting 0 at 80 and at 60, both -5000; a higher level must give
      // a strictly higher mixer value.
      const bool kept = a <= b || audio::MusicMixerVolume(a) > audio::MusicMixerVolume(b);
      EXPECT_TRUE(kept) << a << " " << b;
    }
  EXPECT_EQ(audio::MusicMixerVolume(2000), 128);
  EXPECT_EQ(audio::MusicMixerVolume(-10000), 0);

  struct EffectCase {
    int16_t effectVolume;
    int mixer;
  };
  // Effects are full at 0 centibels, not at 600. Setting 1 gives -4900, about 0.45 on the scale of
  // 128, which would round to 0 and is lifted to 1.
  const EffectCase effects[] = {{0, 1},  {1, 1},  {4, 1},   {5, 1},
                                {10, 1}, {25, 7}, {44, 64}, {50, 128}};
  for (const EffectCase& c : effects) {
    ConfigRecord.EffectVolume = c.effectVolume;
    LoadSound("43.wav", 30);
    EXPECT_EQ(audio::MixerVolume(Rec().Slot(30).Centibels), c.mixer) << c.effectVolume;
  }
  // The floor: only at -10000 and below is a sound silent.
  EXPECT_EQ(audio::MixerVolume(-9999), 1);
  EXPECT_EQ(audio::MixerVolume(-10000), 0);
  EXPECT_EQ(audio::MixerVolume(INT32_MIN), 0);
  EXPECT_EQ(audio::MusicMixerVolume(INT32_MAX), 128);
}

// The request is dropped before it reaches the device and is not kept for later: once the flag is
// cleared, only the two new calls appear.
TEST_F(Sound, PlaySoundIsSilentWhileQuitToTitleIsSet) {
  LoadSound("43.wav", 30);
  QuitToTitle = -1;
  PlaySound(30);
  EXPECT_TRUE(Rec().CallsOf(C::kPlaySound).empty());
  QuitToTitle = 0;
  PlaySound(30);
  PlaySound(30);  // restarts
  const auto plays = Rec().CallsOf(C::kPlaySound);
  ASSERT_EQ(plays.size(), 2u);
  EXPECT_EQ(plays[0].Slot, 30);
  EXPECT_FALSE(plays[0].Looped);
}

// Slots 0 to 29 are stopped but stay loaded, while the looped slot 31 is released and no longer
// counts as loaded. Slot 30 is left empty to show that an unloaded slot causes no device call.
TEST_F(Sound, StopAllSoundsSkipsAnEmptySlot30AndReleasesTheAmbientLoop) {
  for (uint8_t slot = 0; slot < 30; ++slot) LoadSound(std::to_string(slot) + ".wav", slot);
  LoadSound("31.wav", 31);
  PlaySoundLooped(31);
  EXPECT_TRUE(Rec().Slot(31).Looped);
  Rec().ClearCalls();
  StopAllSounds();
  std::vector<int> stopped;
  for (const auto& c : Rec().CallsOf(C::kStopSound)) stopped.push_back(c.Slot);
  std::vector<int> want;
  for (int slot = 0; slot < 30; ++slot) want.push_back(slot);
  EXPECT_EQ(stopped, want);
  const auto released = Rec().CallsOf(C::kReleaseSound);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].Slot, 31);
  EXPECT_FALSE(SoundSlot[31].Loaded);
  EXPECT_TRUE(SoundSlot[0].Loaded);
  // Nothing is left to stop or play in the released slot.
  Rec().ClearCalls();
  PlaySound(31);
  StopSound(31);
  StopSound(30);
  EXPECT_TRUE(Rec().Calls().empty());
}

}  // namespace
