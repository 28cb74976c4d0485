#pragma once
// The check in front of the MIDI player. The synthesiser's player reads a piece only once
// it plays, on the audio thread, and on a piece it cannot read it retries without end
// while holding the mixer's lock: the game would hang for good. So every piece is read
// here first, completely, as a standard MIDI file the player can take.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace audio {

// Far beyond any piece of music; a larger file is damaged or foreign.
inline constexpr uint64_t kMaxMidiBytes = 4 * 1024 * 1024;
// The most tracks the player reads right (it misreads a count of 128 or more).
inline constexpr int kMaxMidiTracks = 127;

// Why the bytes are not a piece the player can read (with the byte where it shows), or
// nothing when they are: the header, every chunk inside the file, the promised number of
// tracks, every event of every track read to its end within the track's length, and some
// time to play (a piece that lasts no time hangs the player as a damaged one does).
std::optional<std::string> MidiProblem(const std::vector<uint8_t>& bytes);

// The file's bytes once they pass; DataError naming the file when it is missing, too large
// or not such a piece.
std::vector<uint8_t> ReadMidiFile(const std::filesystem::path& file);

}  // namespace audio
