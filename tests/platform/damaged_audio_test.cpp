// Sound files and MIDI pieces are checked before the decoder or the player gets them: the
// decoder allocates what a damaged file claims, and the player would spin for good on a
// piece it cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/midi_check.h"
#include "support/tiny_midi.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// The 14-byte MIDI header, with its numbers high byte first. The high byte of the format is fixed
// at 0, so formats above 255 cannot be built here.
Bytes Header(uint16_t format, uint16_t tracks, uint16_t division = 96) {
  return {'M',
          'T',
          'h',
          'd',
          0,
          0,
          0,
          6,
          0,
          uint8_t(format),
          uint8_t(tracks >> 8),
          uint8_t(tracks),
          uint8_t(division >> 8),
          uint8_t(division)};
}

// Writes the tag, the body's true length in four bytes, high byte first, and the body. Cases that
// need a wrong length cut or append bytes afterwards.
Bytes Chunk(const char* tag, const Bytes& body) {
  Bytes b(tag, tag + 4);
  const uint32_t n = uint32_t(body.size());
  for (int shift : {24, 16, 8, 0}) b.push_back(uint8_t(n >> shift));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A note on at time 0 and its note off 0x60 = 96 ticks later, which is one beat at the default
// division. The delay gives the piece a length, as a piece that lasts no time is refused.
const Bytes kNote = {0x00, 0x90, 0x3C, 0x64, 0x60, 0x80, 0x3C, 0x40};
// The end-of-track meta event, 0xFF 0x2F with no data, at delta time 0.
const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// Wraps the events in a format 0 file with one track and adds the end event, so a case spells out
// just the bytes it is about.
Bytes Piece(const Bytes& events) { return Cat({Header(0, 1), Chunk("MTrk", Cat({events, kEnd}))}); }

TEST(DamagedMidi, SoundPiecesOfEveryFormPass) {
  // Counted so that an empty folder fails the test instead of passing it with nothing checked.
  int shipped = 0;
  for (const auto& e : fs::directory_iterator(fs::path(TOLVANE_BINARY_DIR) / "dat" / "sound")) {
    if (e.path().extension() != ".mid") continue;
    ++shipped;
    EXPECT_NO_THROW(audio::ReadMidiFile(e.path())) << e.path();
  }
  EXPECT_GT(shipped, 5);
  // Exactly at the limit, which must still pass; 128 tracks are refused in the next test.
  Bytes manyTracks = Header(1, audio::kMaxMidiTracks);
  for (int i = 0; i < audio::kMaxMidiTracks; ++i)
    manyTracks = Cat({manyTracks, Chunk("MTrk", Cat({kNote, kEnd}))});
  const Bytes sound[] = {
      test_support::TinyMidi(),
      // Running status, a program change (one data byte), a system exclusive message, a
      // text and a tempo.
      Piece({0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64, 0x10, 0x3C, 0x00,
             0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, 0x00, 0xFF, 0x01, 0x02,
             'h',  'i',  0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}),
      // Two tracks with a chunk of another kind between them, which is skipped.
      Cat({Header(1, 2), Chunk("MTrk", kEnd), Chunk("XFIH", {1, 2, 3}),
           Chunk("MTrk", Cat({kNote, kEnd}))}),
      // A track without its end event whose events end with it, and bytes after an end.
      Cat({Header(1, 2), Chunk("MTrk", kNote), Chunk("MTrk", Cat({kEnd, {0x12, 0x34}}))}),
      // A delta time in four bytes.
      Piece({0x81, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x64}),
      manyTracks,
  };
  for (const Bytes& b : sound) EXPECT_EQ(audio::MidiProblem(b), std::nullopt);
}

TEST(DamagedMidi, EachFaultIsRefusedWithWhatIsWrong) {
  const Bytes tiny = test_support::TinyMidi();
  Bytes flipped = tiny;
  // The first 22 bytes, the 14-byte header and the track's 8-byte tag and length, stay intact, so
  // the check gets as far as the events before it finds a fault.
  for (size_t i = 22; i < flipped.size(); ++i) flipped[i] ^= 0xFF;
  Bytes longHeader = tiny;
  // Byte 7 is the low byte of the header length. The header itself keeps its 6 bytes, so the claim
  // alone is wrong.
  longHeader[7] = 7;
  struct Case {
    const char* What;
    Bytes Piece;
    const char* Fault;
  };
  // Most cases break one thing in an otherwise valid piece, so that the expected fault is the one
  // found. The division 0xE728 has its top bit set, which in MIDI means frames per second instead
  // of ticks a beat. In the running status case a note on without a status byte follows a meta
  // event, which must not serve as the status.
  const Case cases[] = {
      {"empty", {}, "no MIDI header"},
      {"cut in half", Bytes(tiny.begin(), tiny.begin() + long(tiny.size() / 2)),
       "the header promises 1 track, the file holds 0"},
      {"track cut short", Bytes(tiny.begin(), tiny.end() - 2),
       "a chunk that runs past the end of the file"},
      {"flipped bytes", flipped, "track 0: a status byte among the data"},
      {"65535 tracks", Cat({Header(1, 65535), Chunk("MTrk", Cat({kNote, kEnd}))}),
       "a header with 65535 tracks"},
      {"128 tracks", Cat({Header(1, 128), Chunk("MTrk", Cat({kNote, kEnd}))}),
       "a header with 128 tracks"},
      {"more tracks promised than held", Cat({Header(1, 2), Chunk("MTrk", Cat({kNote, kEnd}))}),
       "the header promises 2 tracks, the file holds 1"},
      {"no track", Header(1, 0), "a header with 0 tracks"},
      {"format 0 with two", Cat({Header(0, 2), Chunk("MTrk", kNote), Chunk("MTrk", kNote)}),
       "a header with 2 tracks in format 0"},
      {"header of 7 bytes", longHeader, "a header of 7 bytes, not 6"},
      {"format 3", Cat({Header(3, 1), Chunk("MTrk", kNote)}), "the unknown format 3"},
      {"frame timing", Cat({Header(0, 1, 0xE728), Chunk("MTrk", kNote)}), "frames per second"},
      {"no ticks a beat", Cat({Header(0, 1, 0), Chunk("MTrk", kNote)}), "no ticks a beat"},
      {"damaged chunk name", Cat({Header(0, 1), Chunk("MT\x01k", kNote)}), "a damaged chunk name"},
      {"event past the track", Cat({Header(0, 1), Chunk("MTrk", {0x00, 0x90, 0x3C}), {0x64}}),
       "track 0 runs past its length"},
      {"long meta past the track", Piece({0x00, 0xFF, 0x01, 0x7F, 'a'}),
       "track 0 runs past its length"},
      {"no status at the start", Piece({0x00, 0x3C, 0x64}), "track 0: data without a status"},
      {"no running status after a meta event", Piece({0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x64}),
       "track 0: data without a status"},
      {"status among the data", Piece({0x00, 0x90, 0x3C, 0x90}), "a status byte among the data"},
      {"five-byte number", Piece({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64}),
       "a number longer than four bytes"},
      {"end of track with data", Piece({0x00, 0xFF, 0x2F, 0x01, 0x00}),
       "a meta event 47 of 1 bytes"},
      {"tempo of two bytes", Piece({0x00, 0xFF, 0x51, 0x02, 0x01, 0x02}),
       "a meta event 81 of 2 bytes"},
      {"tempo of zero", Piece({0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}), "a tempo of zero"},
      {"escaped message", Piece({0x00, 0xF7, 0x01, 0x00}), "the event 247"},
      {"system common message", Piece({0x00, 0xF2, 0x01, 0x01}), "the event 242"},
      {"no time", Piece({0x00, 0x90, 0x3C, 0x64, 0x00, 0x80, 0x3C, 0x40}),
       "a piece that lasts no time"},
      {"empty track", Cat({Header(0, 1), Chunk("MTrk", {})}), "a piece that lasts no time"},
  };
  for (const Case& c : cases) {
    const auto problem = audio::MidiProblem(c.Piece);
    // Stops the test here when no fault is found, since the next line reads the text inside the
    // optional.
    ASSERT_TRUE(problem) << c.What;
    // Looks for part of the message, so a case may leave out the wording around it, such as the
    // track number.
    EXPECT_NE(problem->find(c.Fault), std::string::npos) << c.What << ": " << *problem;
  }
}

// Builds a RIFF WAVE file. Its size field is written low byte first and counts the WAVE tag and
// the chunks, but not the 8 bytes of the tag RIFF and the size itself.
Bytes Riff(std::initializer_list<Bytes> chunks) {
  Bytes body = {'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b = {'R', 'I', 'F', 'F'};
  for (int shift : {0, 8, 16, 24}) b.push_back(uint8_t(body.size() >> shift));
  return Cat({b, body});
}

// The claimed length is separate from the body so that a case can promise more than it holds, such
// as 65 bytes over a body of 64. No pad byte is added for an odd body; the caller puts it in as a
// part of its own.
Bytes LeChunk(const char* tag, const Bytes& body, uint32_t claimed) {
  Bytes b(tag, tag + 4);
  for (int shift : {0, 8, 16, 24}) b.push_back(uint8_t(claimed >> shift));
  return Cat({b, body});
}
// The honest form, which claims exactly the length of the body.
Bytes LeChunk(const char* tag, const Bytes& body) {
  return LeChunk(tag, body, uint32_t(body.size()));
}

// 22050 Hz mono 16-bit.
const Bytes kFormat = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};

// Returns an empty string when the bytes pass. The path is not opened; it is the name expected at
// the front of the message. An exception of another type is not caught and fails the test.
std::string SoundError(const Bytes& b) {
  try {
    audio::CheckWavBytes(b, "/inst/dat/sound/7.wav");
  } catch (const DataError& e) {
    return e.what();
  }
  return "";
}

TEST(DamagedSound, ChunksMustLieInsideTheFile) {
  for (const auto& e : fs::directory_iterator(fs::path(TOLVANE_BINARY_DIR) / "dat" / "sound")) {
    if (e.path().extension() != ".wav") continue;
    EXPECT_NO_THROW(audio::CheckWavFile(e.path())) << e.path();
  }
  const Bytes samples(64, 0x10);
  // A list chunk of odd length with its pad byte, and stray bytes after the last chunk.
  EXPECT_EQ(SoundError(Riff({LeChunk("fmt ", kFormat),
                             LeChunk("LIST", {1, 2, 3}),
                             {0},
                             LeChunk("data", samples),
                             {9, 9, 9}})),
            "");

  const fs::path found = fs::path(TOLVANE_SOURCE_DIR) / "tests" / "fuzz" / "regressions" / "wav" /
                         "huge_data_chunk.wav";
  std::ifstream in(found, std::ios::binary);
  const Bytes huge{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened reads as zero bytes, so this also catches a missing regression
  // file before its case runs.
  ASSERT_EQ(huge.size(), 803u) << found;
  struct Case {
    const char* What;
    Bytes File;
    const char* Fault;
  };
  // Byte 36 is where the second chunk starts: 12 bytes of RIFF header, then 8 of chunk header and
  // 16 of format data.
  const Case cases[] = {
      // Found by the fuzzer: the decoder asked for 4 GB for this 803-byte file.
      {"a data chunk of 4 GB", huge, "a chunk of 4215670038 bytes at byte 36 runs past the end"},
      {"cut short", Riff({LeChunk("fmt ", kFormat), LeChunk("data", samples, 65)}),
       "a chunk of 65 bytes at byte 36 runs past the end of the file"},
      {"no sound data", Riff({LeChunk("fmt ", kFormat)}), "no format or no sound data"},
      {"no format", Riff({LeChunk("data", samples)}), "no format or no sound data"},
      {"not a wave file",
       {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '},
       "not a RIFF WAVE file"},
  };
  for (const Case& c : cases) {
    const std::string message = SoundError(c.File);
    // Searching backwards from position 0 can match at the very start alone, so the message has to
    // begin with the file's name.
    EXPECT_EQ(message.rfind("/inst/dat/sound/7.wav: not a sound file (", 0), 0u) << c.What;
    EXPECT_NE(message.find(c.Fault), std::string::npos) << c.What << ": " << message;
  }
}

}  // namespace
