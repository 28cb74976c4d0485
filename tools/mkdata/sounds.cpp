// \dat\sound\: every effect synthesised from the recipes of content/sound/sounds.json.
//
// A recipe is a list of parts mixed together. A part is one voice: a waveform (sine,
// square, triangle, saw, noise) whose frequency glides exponentially from "from" to "to"
// Hz over "length" seconds starting at "start", shaped by a linear attack and release, an
// optional exponential "decay" (per second), "vibrato"/"tremolo" [Hz, depth] and a
// one-pole low-pass "cutoff". "notes" repeats the part once per listed frequency, "step"
// seconds apart; "repeat" with "every" repeats it unchanged. The mix is normalised to the
// recipe's "peak". A "loop" recipe cross-fades its tail into its head so that it repeats
// without a click.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"

namespace mkdata {
namespace {

constexpr int kRate = 22050;

struct Voice {
  std::string Wave = "sine";
  double From = 440, To = -1, Start = 0, Length = 0.1, Volume = 0.5;
  double Attack = 0.005, Release = 0.02, Decay = 0, Duty = 0.5, Cutoff = 0;
  std::array<double, 2> Vibrato{0, 0}, Tremolo{0, 0};
};

// Deterministic noise, so that every build writes the same bytes.
struct Noise {
  uint32_t State;
  double Next() {
    State = State * 1664525u + 1013904223u;
    return static_cast<double>(State >> 8) / 8388608.0 - 1.0;
  }
};

void Render(const Voice& v, std::vector<double>& mix, Noise& noise) {
  const double to = v.To < 0 ? v.From : v.To;
  const long first = std::lround(v.Start * kRate);
  const long count = std::lround(v.Length * kRate);
  if (static_cast<long>(mix.size()) < first + count) mix.resize(first + count, 0.0);
  double phase = 0, filtered = 0;
  const double alpha =
      v.Cutoff > 0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * v.Cutoff / kRate) : 1.0;
  for (long i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double u = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
    double f = v.From * std::pow(to / v.From, u);
    if (v.Vibrato[0] > 0)
      f *= 1.0 + v.Vibrato[1] * std::sin(2 * std::numbers::pi * v.Vibrato[0] * t);
    phase += f / kRate;
    phase -= std::floor(phase);
    double s = 0;
    if (v.Wave == "sine")
      s = std::sin(2 * std::numbers::pi * phase);
    else if (v.Wave == "square")
      s = phase < v.Duty ? 0.8 : -0.8;
    else if (v.Wave == "triangle")
      s = 4 * std::abs(phase - 0.5) - 1;
    else if (v.Wave == "saw")
      s = (2 * phase - 1) * 0.8;
    else
      s = noise.Next();
    filtered += alpha * (s - filtered);
    double env = 1.0;
    if (v.Attack > 0 && t < v.Attack) env = t / v.Attack;
    const double left = v.Length - t;
    if (v.Release > 0 && left < v.Release) env = std::min(env, left / v.Release);
    if (v.Decay > 0) env *= std::exp(-v.Decay * t);
    if (v.Tremolo[0] > 0)
      env *= 1.0 - v.Tremolo[1] * 0.5 * (1 + std::sin(2 * std::numbers::pi * v.Tremolo[0] * t));
    mix[first + i] += filtered * env * v.Volume;
  }
}

std::vector<uint8_t> WavBytes(const std::vector<double>& samples) {
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  // Written by index into a buffer of the final size: g++ 12 misreads a long run of
  // push_back calls as an overflow.
  std::vector<uint8_t> b(44 + size_t(data));
  size_t at = 0;
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at++] = static_cast<uint8_t>(v >> (8 * k));
  };
  auto u16 = [&](uint16_t v) {
    b[at++] = static_cast<uint8_t>(v);
    b[at++] = static_cast<uint8_t>(v >> 8);
  };
  auto tag = [&](const char* t) {
    for (int k = 0; k < 4; ++k) b[at++] = static_cast<uint8_t>(t[k]);
  };
  tag("RIFF");
  u32(36 + data);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  tag("data");
  u32(data);
  for (double s : samples) {
    const long v = std::lrint(std::clamp(s, -1.0, 1.0) * 32767.0);
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return b;
}

std::vector<double> Synthesise(const fs::path& file, const std::string& name, const json& recipe) {
  const SourceRecord rec{file, recipe, "sound " + name};
  rec.Known({"use", "parts", "loop", "peak"});
  if (!rec.Has("parts") || !recipe["parts"].is_array() || recipe["parts"].empty())
    rec.Fail("needs a non-empty list \"parts\"");
  std::vector<double> mix;
  Noise noise{0x9e3779b9u ^ static_cast<uint32_t>(std::hash<std::string>{}(name))};
  int partNo = 0;
  for (const json& p : recipe["parts"]) {
    const SourceRecord part{file, p, rec.Where + " part " + std::to_string(partNo++)};
    part.Known({"wave", "from", "to", "start", "length", "volume", "attack", "release", "decay",
                "duty", "cutoff", "vibrato", "tremolo", "notes", "step", "repeat", "every"});
    Voice v;
    part.Optional("wave", v.Wave);
    if (v.Wave != "sine" && v.Wave != "square" && v.Wave != "triangle" && v.Wave != "saw" &&
        v.Wave != "noise")
      part.Fail("unknown wave \"" + v.Wave + "\"");
    part.Optional("from", v.From);
    part.Optional("to", v.To);
    part.Optional("start", v.Start);
    part.Optional("length", v.Length);
    part.Optional("volume", v.Volume);
    part.Optional("attack", v.Attack);
    part.Optional("release", v.Release);
    part.Optional("decay", v.Decay);
    part.Optional("duty", v.Duty);
    part.Optional("cutoff", v.Cutoff);
    part.Optional("vibrato", v.Vibrato);
    part.Optional("tremolo", v.Tremolo);
    if (v.From <= 0 || v.Length <= 0 || v.Length > 10 || v.Start < 0 || v.Start > 10)
      part.Fail("needs from > 0, 0 < length <= 10 and 0 <= start <= 10");
    std::vector<double> notes;
    double step = v.Length;
    part.Optional("step", step);
    if (part.Has("notes")) {
      if (!p["notes"].is_array()) part.Fail("notes must be a list of frequencies");
      for (const json& n : p["notes"]) {
        double f = 0;
        part.Value(n, "notes", f);
        if (f <= 0) part.Fail("a note frequency must be above 0");
        notes.push_back(f);
      }
    }
    int repeat = 1;
    double every = v.Length;
    part.Optional("repeat", repeat);
    part.Optional("every", every);
    if (repeat < 1 || repeat > 64) part.Fail("repeat must be 1-64");
    const double ratio = v.To < 0 ? 1.0 : v.To / v.From;
    for (int r = 0; r < repeat; ++r) {
      if (notes.empty()) {
        Voice w = v;
        w.Start = v.Start + r * every;
        Render(w, mix, noise);
      }
      for (std::size_t k = 0; k < notes.size(); ++k) {
        Voice w = v;
        w.From = notes[k];
        w.To = notes[k] * ratio;
        w.Start = v.Start + r * every + static_cast<double>(k) * step;
        Render(w, mix, noise);
      }
    }
  }
  bool loop = false;
  rec.Optional("loop", loop);
  if (loop) {
    const std::size_t fade = std::min<std::size_t>(mix.size() / 4, kRate / 4);
    const std::size_t keep = mix.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
      const double a = static_cast<double>(i) / fade;
      mix[i] = mix[i] * a + mix[keep + i] * (1 - a);
    }
    mix.resize(keep);
  }
  double peak = 0.7;
  rec.Optional("peak", peak);
  double top = 0;
  for (double s : mix) top = std::max(top, std::abs(s));
  if (top > 0)
    for (double& s : mix) s *= peak / top;
  return mix;
}

}  // namespace

void WriteSounds(const fs::path& content, const fs::path& dat) {
  const fs::path file = content / "sound" / "sounds.json";
  const json root = LoadJson(file);
  if (!root.is_object() || !root.contains("sounds") || !root["sounds"].is_object())
    SourceFail(file, "needs an object \"sounds\" of recipes by file name");
  for (const auto& [name, recipe] : root["sounds"].items()) {
    if (name.empty() || name.find_first_of("/\\.") != std::string::npos)
      SourceFail(file, "bad sound name \"" + name + "\"");
    WriteFileBytes(dat / "sound" / (name + ".wav"), WavBytes(Synthesise(file, name, recipe)));
  }
}

}  // namespace mkdata
