/*
 * Walks a MIDI file held in memory and gives the first thing wrong as text, or nothing. Reader
 * moves a cursor over the bytes: File reads the header and steps from chunk to chunk, handing
 * those named MTrk to Track, which reads event by event. A failed check throws Refusal, which ends
 * the walk at any depth and which MidiProblem turns into its result. ReadMidiFile turns that
 * result into a DataError naming the file.
 */
#include "platform/audio/midi_check.h"

#include <algorithm>

#include "common/data_error.h"
#include "common/paths.h"

namespace audio {

namespace {

struct Refusal {
  std::string Why;
};

std::string Tracks(uint32_t n) { return std::to_string(n) + (n == 1 ? " track" : " tracks"); }

class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

  void File() {
    if (bytes_.size() < 14 || !Tag(0, "MThd")) Fail("no MIDI header");
    if (Be32(4) != 6) Fail("a header of " + std::to_string(Be32(4)) + " bytes, not 6");
    const uint32_t format = Be16(8), tracks = Be16(10), division = Be16(12);
    if (format > 2) Fail("the unknown format " + std::to_string(format));
    if (tracks == 0 || tracks > kMaxMidiTracks || (format == 0 && tracks != 1))
      Fail("a header with " + Tracks(tracks) + " in format " + std::to_string(format));
    // Frame-based timing is not played; no ticks a beat leaves no time at all.
    if (division & 0x8000) Fail("timing in frames per second, which is not played");
    if (division == 0) Fail("no ticks a beat");
    at_ = 14;
    uint32_t found = 0;
    while (found < tracks) {
      if (bytes_.size() - at_ < 8)
        Fail("the header promises " + Tracks(tracks) + ", the file holds " + std::to_string(found));
      for (size_t i = 0; i < 4; ++i)
        if (bytes_[at_ + i] < 0x20 || bytes_[at_ + i] > 0x7E) Fail("a damaged chunk name");
      const bool track = Tag(at_, "MTrk");
      const uint64_t length = Be32(at_ + 4);
      // Once this holds, end below lies inside the file, so at_ can move there and the
      // subtractions of at_ from the size cannot wrap.
      if (length > bytes_.size() - at_ - 8) Fail("a chunk that runs past the end of the file");
      at_ += 8;
      const size_t end = at_ + size_t(length);
      if (track) {
        Track(found, end);
        ++found;
      }
      // Track may return early at its end event, and chunks with other names are not read, so the
      // cursor is set to the chunk's end either way.
      at_ = end;
    }
    if (longest_ == 0) Fail("a piece that lasts no time");
  }

 private:
  [[noreturn]] void Fail(const std::string& why) const {
    throw Refusal{why + " (byte " + std::to_string(at_) + ")"};
  }

  bool Tag(size_t at, const char* tag) const {
    for (size_t i = 0; i < 4; ++i)
      if (bytes_[at + i] != uint8_t(tag[i])) return false;
    return true;
  }
  // High byte first, so 0x01 0xE0 gives 480. There is no bounds check here: callers make sure of
  // the bytes beforehand.
  uint32_t Be16(size_t at) const { return uint32_t(bytes_[at]) << 8 | bytes_[at + 1]; }
  uint32_t Be32(size_t at) const { return Be16(at) << 16 | Be16(at + 2); }

  uint8_t Byte() {
    if (at_ >= end_) Fail("track " + std::to_string(track_) + " runs past its length");
    return bytes_[at_++];
  }
  uint8_t Data() {
    const uint8_t b = Byte();
    if (b & 0x80) Fail("track " + std::to_string(track_) + ": a status byte among the data");
    return b;
  }
  // Seven bits a byte, high bits first, with the top bit set on all but the last: 0x81 0x48 gives
  // 1 * 128 + 72 = 200. Four bytes make 28 bits, so n cannot overflow.
  uint32_t Number() {
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t b = Byte();
      n = n << 7 | (b & 0x7F);
      if (!(b & 0x80)) return n;
    }
    Fail("track " + std::to_string(track_) + ": a number longer than four bytes");
  }
  void Skip(uint32_t n) {
    if (n > end_ - at_) Fail("track " + std::to_string(track_) + " runs past its length");
    at_ += n;
  }

  void Track(uint32_t track, size_t end) {
    track_ = track;
    end_ = end;
    const std::string what = "track " + std::to_string(track);
    uint8_t running = 0;  // running status holds across channel messages only
    uint64_t ticks = 0;
    while (at_ < end_) {
      ticks += Number();  // the time since the last event
      // Times add up within a track and the longest track counts, so a first track with all its
      // events at time 0 does not make the piece empty.
      longest_ = std::max(longest_, ticks);
      uint8_t status = Byte();
      if (!(status & 0x80)) {
        if (!running) Fail(what + ": data without a status");
        status = running;
        // The byte was already the event's first data byte, so it is put back for Data to read.
        // After 90 3C 40, the bytes 00 3E 40 are a time of 0 and another 0x90 event.
        --at_;
      }
      if (status < 0xF0) {
        running = status;
        Data();
        const uint8_t kind = status & 0xF0;
        // Kinds 0xC0 and 0xD0 carry one data byte, the other channel messages two.
        if (kind != 0xC0 && kind != 0xD0) Data();
      } else if (status == 0xF0) {
        running = 0;
        Skip(Number());
      } else if (status == 0xFF) {
        running = 0;
        const uint8_t type = Data();
        const uint32_t length = Number();
        // Skip moves at_ past the event, so its start is kept for the tempo check.
        const size_t data = at_;
        Skip(length);
        // The player refuses these at any other length.
        const uint32_t wanted = type == 0x2F   ? 0
                                : type == 0x51 ? 3
                                : type == 0x54 ? 5
                                : type == 0x58 ? 4
                                : type == 0x59 ? 2
                                               : length;
        if (length != wanted)
          Fail(what + ": a meta event " + std::to_string(type) + " of " + std::to_string(length) +
               " bytes");
        // A tempo of nothing a beat would play the whole piece at once, over and over.
        if (type == 0x51 && Be16(data) == 0 && bytes_[data + 2] == 0)
          Fail(what + ": a tempo of zero");
        if (type == 0x2F) return;  // the end of the track; the player skips what follows
      } else {
        Fail(what + ": the event " + std::to_string(status) + ", which the player cannot read");
      }
    }
  }

  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  size_t end_ = 0;
  uint32_t track_ = 0;
  uint64_t longest_ = 0;  // ticks
};

}  // namespace

std::optional<std::string> MidiProblem(const std::vector<uint8_t>& bytes) {
  try {
    Reader(bytes).File();
  } catch (const Refusal& r) {
    return r.Why;
  }
  return std::nullopt;
}

std::vector<uint8_t> ReadMidiFile(const std::filesystem::path& file) {
  std::error_code ec;
  // With ec, a failing lookup counts as no file instead of throwing a filesystem_error.
  if (!std::filesystem::is_regular_file(file, ec))
    throw DataError(file.string() + ": file not found");
  std::vector<uint8_t> bytes = ReadFileBytes(file, kMaxMidiBytes);
  if (auto problem = MidiProblem(bytes))
    throw DataError(file.string() + ": a damaged MIDI file: " + *problem);
  return bytes;
}

}  // namespace audio
