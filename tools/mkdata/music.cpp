// \dat\sound\*.mid: the music pieces, written as standard MIDI files (format 1) from the
// note lists of content/music/*.json.
//
// A piece: {"tempo": beats per minute, "tracks": [{"program": General MIDI program 0-127,
// "channel": 0-15 (9 is percussion), "volume": 0-127, "pan": 0-127, "velocity": 1-127,
// "repeat": n, "notes": text or list of texts}]}. Notes are tokens separated by spaces:
// a pitch ("C4", "F#3", "Bb5", "n36" for a raw key number), a chord of pitches joined by
// "+", or "R" for a rest, optionally followed by ":" and a length in beats ("2", "0.5",
// "1/3"; a token without one keeps the previous length) and "!" and a velocity. "|" marks
// bars for the reader and is skipped. Every track must last as long as the others, so
// that the piece loops cleanly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"

namespace mkdata {
namespace {

// Builds one MIDI file in memory per JSON piece and writes it only after the whole piece has been
// read and checked. PieceBytes turns note text into NoteEvent lists with absolute ticks, one list
// per track, and insists that the lists end on the same tick. TrackBytes then sorts a list and
// rewrites it as delays between events, and Chunk adds the tag and size. Parsing errors go through
// SourceRecord::Fail, and the code after such a call counts on it not returning. At 480 ticks a
// beat, a third of a beat is exactly 160 ticks.
constexpr int kTicksPerBeat = 480;

struct NoteEvent {
  // Absolute time from the start of the track; TrackBytes turns it into a delay.
  long Tick;
  // 0 is channel setup, 1 a note-off, 2 a note-on.
  int Order;  // note-offs before note-ons at the same tick
  // The whole message with its status byte, but without the delay before it.
  std::vector<uint8_t> Bytes;
};

int PitchOf(const std::string& text, const SourceRecord& rec) {
  if (text.size() >= 2 && text[0] == 'n') {
    int n = -1;
    // A failed parse leaves n at -1, so the range check below reports it.
    try {
      n = std::stoi(text.substr(1));
    } catch (...) {
    }
    if (n < 0 || n > 127) rec.Fail("bad key number \"" + text + "\"");
    return n;
  }
  static const std::map<char, int> kBase{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                         {'G', 7}, {'A', 9}, {'B', 11}};
  if (text.empty() || !kBase.contains(text[0])) rec.Fail("bad pitch \"" + text + "\"");
  int key = kBase.at(text[0]);
  // Accidentals may stack, each moving the key by one semitone.
  std::size_t i = 1;
  while (i < text.size() && (text[i] == '#' || text[i] == 'b')) key += text[i++] == '#' ? 1 : -1;
  int octave = 0;
  try {
    std::size_t used = 0;
    octave = std::stoi(text.substr(i), &used);
    // Text left over after the octave lands in the same error as a missing octave.
    if (i + used != text.size()) throw 0;
  } catch (...) {
    rec.Fail("bad pitch \"" + text + "\"");
  }
  // C4 gives (4 + 1) * 12 + 0 = 60 and Bb5 gives 6 * 12 + 10 = 82; the highest pitch that passes
  // is G9, 127.
  const int n = (octave + 1) * 12 + key;
  if (n < 0 || n > 127) rec.Fail("pitch \"" + text + "\" out of range");
  return n;
}

double BeatsOf(const std::string& text, const SourceRecord& rec) {
  double v = 0;
  try {
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
      v = std::stod(text);
    } else {
      v = std::stod(text.substr(0, slash)) / std::stod(text.substr(slash + 1));
    }
  } catch (...) {
    rec.Fail("bad length \"" + text + "\"");
  }
  // Written as !(v > 0) so that a NaN, as from "0/0", fails too; "1/0" is infinite and fails the
  // upper limit.
  if (!(v > 0) || v > 64) rec.Fail("bad length \"" + text + "\"");
  return v;
}

// MIDI variable-length number: seven bits per byte, highest group first, with the top bit set on
// all but the last byte. The groups are collected lowest first and then emptied backwards: 480
// becomes 0x83 0x60.
void VarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while ((v >>= 7) != 0) buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7F));
  while (n > 0) out.push_back(buf[--n]);
}

std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> out(tag, tag + 4);
  const uint32_t n = static_cast<uint32_t>(body.size());
  // The size is big-endian, whatever the byte order of the machine.
  for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(n >> (8 * k)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> TrackBytes(std::vector<NoteEvent> events, long endTick) {
  // The sort is stable, so setup messages at tick 0 and the notes of a chord keep the order in
  // which they were added.
  std::stable_sort(events.begin(), events.end(), [](const NoteEvent& a, const NoteEvent& b) {
    return a.Tick != b.Tick ? a.Tick < b.Tick : a.Order < b.Order;
  });
  std::vector<uint8_t> body;
  long now = 0;
  for (const NoteEvent& e : events) {
    VarLen(body, static_cast<uint32_t>(e.Tick - now));
    now = e.Tick;
    body.insert(body.end(), e.Bytes.begin(), e.Bytes.end());
  }
  // Holds the track open to endTick, past the early end of the last note or a closing rest. The
  // clamp matters because a negative delay would turn into a huge unsigned one.
  VarLen(body, static_cast<uint32_t>(std::max(0L, endTick - now)));
  body.insert(body.end(), {0xFF, 0x2F, 0x00});
  return Chunk("MTrk", body);
}

std::vector<uint8_t> PieceBytes(const fs::path& file, const json& root) {
  const SourceRecord piece{file, root, ""};
  int tempo = 0;
  piece.Field("tempo", tempo, 20, 300);
  if (!piece.Has("tracks") || !root["tracks"].is_array() || root["tracks"].empty() ||
      root["tracks"].size() > 15)
    piece.Fail("needs a list \"tracks\" of 1-15 tracks");

  std::vector<std::vector<NoteEvent>> tracks;
  // -1 until the first track has been measured; later tracks are compared with it.
  long length = -1;
  int trackNo = 0;
  for (const json& t : root["tracks"]) {
    const SourceRecord rec{file, t, "track " + std::to_string(trackNo++)};
    rec.Known({"program", "channel", "volume", "pan", "velocity", "repeat", "notes"});
    int program = 0, channel = 0, volume = 100, pan = 64, velocity = 90, repeat = 1;
    rec.Optional("program", program, 0, 127);
    rec.Optional("channel", channel, 0, 15);
    rec.Optional("volume", volume, 0, 127);
    rec.Optional("pan", pan, 0, 127);
    rec.Optional("velocity", velocity, 1, 127);
    rec.Optional("repeat", repeat, 1, 64);
    std::string text;
    if (!rec.Has("notes")) rec.Fail("missing field notes");
    if (t["notes"].is_string()) {
      text = t["notes"].get<std::string>();
    } else if (t["notes"].is_array()) {
      for (const json& line : t["notes"]) {
        if (!line.is_string()) rec.Fail("notes must be texts");
        // The added space keeps the last token of one text from merging with the first of the
        // next.
        text += line.get<std::string>() + " ";
      }
    } else {
      rec.Fail("notes must be a text or a list of texts");
    }

    std::vector<NoteEvent> ev;
    const uint8_t ch = static_cast<uint8_t>(channel);
    ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(volume)}});
    ev.push_back({0, 0, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(pan)}});
    // The percussion channel gets no program change, even when the track names a program.
    if (channel != 9)
      ev.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(program)}});
    // Both live outside the repeat loop: time runs on, and a pass that opens with a token without
    // a length takes the last length of the pass before.
    double beats = 1, at = 0;
    for (int r = 0; r < repeat; ++r) {
      std::istringstream in(text);
      std::string tok;
      while (in >> tok) {
        if (tok == "|") continue;
        int vel = velocity;
        // Velocity is cut off before the length is read, since it comes last: "C4:0.5!100" leaves
        // "C4:0.5", then "C4". Unlike a length, it holds for this token only.
        if (const auto bang = tok.find('!'); bang != std::string::npos) {
          try {
            vel = std::stoi(tok.substr(bang + 1));
          } catch (...) {
            vel = -1;
          }
          if (vel < 1 || vel > 127) rec.Fail("bad velocity in \"" + tok + "\"");
          tok = tok.substr(0, bang);
        }
        if (const auto colon = tok.find(':'); colon != std::string::npos) {
          beats = BeatsOf(tok.substr(colon + 1), rec);
          tok = tok.substr(0, colon);
        }
        // Ticks are rounded from the running beat sum, so errors do not pile up: seven notes of
        // 1/7 end at 480, while seven rounded lengths of 69 would end at 483.
        const long on = std::lround(at * kTicksPerBeat);
        const long off = std::lround((at + beats) * kTicksPerBeat);
        at += beats;
        // A rest has already moved the time on, so there is nothing else to do.
        if (tok == "R") continue;
        std::stringstream chord(tok);
        std::string p;
        while (std::getline(chord, p, '+')) {
          const uint8_t key = static_cast<uint8_t>(PitchOf(p, rec));
          // Notes end a little early so repeated keys are heard as separate strokes.
          const long end = std::max(on + 1, off - 10);
          ev.push_back({on, 2, {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(vel)}});
          // A one-beat note at tick 0 is released at 470; a very short one still sounds for one
          // tick.
          ev.push_back({end, 1, {static_cast<uint8_t>(0x80 | ch), key, 0}});
        }
      }
    }
    const long total = std::lround(at * kTicksPerBeat);
    if (total == 0) rec.Fail("has no notes");
    // Compared in ticks, so tiny floating-point differences between tracks do not count.
    if (length >= 0 && total != length)
      rec.Fail("lasts " + std::to_string(at) + " beats, unlike the first track (" +
               std::to_string(static_cast<double>(length) / kTicksPerBeat) + ")");
    length = total;
    tracks.push_back(std::move(ev));
  }

  std::vector<uint8_t> out;
  // Format 1, then the track count including the conductor track, then 480 as the bytes 0x01 0xE0.
  std::vector<uint8_t> header{0,
                              1,
                              0,
                              static_cast<uint8_t>(tracks.size() + 1),
                              static_cast<uint8_t>(kTicksPerBeat >> 8),
                              static_cast<uint8_t>(kTicksPerBeat & 0xFF)};
  auto append = [&](const std::vector<uint8_t>& b) { out.insert(out.end(), b.begin(), b.end()); };
  append(Chunk("MThd", header));
  // Microseconds per beat, stored in three bytes: tempo 120 gives 500000, or 07 A1 20.
  const uint32_t usPerBeat = static_cast<uint32_t>(60000000 / tempo);
  // Tempo and a 4/4 time signature (the 2 is the power of two of the lower number) go in a track
  // of their own, placed first.
  std::vector<NoteEvent> conductor{
      {0,
       0,
       {0xFF, 0x51, 0x03, static_cast<uint8_t>(usPerBeat >> 16),
        static_cast<uint8_t>(usPerBeat >> 8), static_cast<uint8_t>(usPerBeat)}},
      {0, 0, {0xFF, 0x58, 0x04, 4, 2, 24, 8}}};
  append(TrackBytes(conductor, length));
  for (auto& t : tracks) append(TrackBytes(std::move(t), length));
  return out;
}

}  // namespace

void WriteMusic(const fs::path& content, const fs::path& dat) {
  const fs::path folder = content / "music";
  if (!fs::is_directory(folder)) SourceFail(folder, "missing");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of work, and so the first error
  // reported, repeatable.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files)
    WriteFileBytes(dat / "sound" / (file.stem().string() + ".mid"),
                   PieceBytes(file, LoadJson(file)));
}

}  // namespace mkdata
