// \dat\dat\map\: NAME.map and NAME.mape from each content/maps/NAME.txt.
//
// A map text holds, in any order (blank lines and lines starting with "#" aside):
//   legend C CODE       the cell code that character C stands for ("." is always 255)
//   floor | ceiling | wall0 | wall1 | wall2 | wall3
//                       a layer: 20 lines of 20 characters, row Y 0 first, column X left
//                       to right; wallS is the wall on side S (0 -x, 1 -z, 2 +x, 3 +z)
//   object N at X Y kind K facing F present|absent trigger T walkover W
//   entry               the entry script (record 32)
//   enemy N at X Y kind K
// An object's or the entry's script follows it, one command a line, indented: a command
// code or name (goto 0, model 1, trap 5, give 6, set 7, remove 8, if 9, else 10, endif 11,
// message 13, move 14, coins 15, scene 16, memo 17, spell 18, sound 19, end 20) and up to
// four arguments, quoted or bare. Unused command slots hold 20. Records not written are
// absent objects with no script; enemy slots not written are empty.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"
#include "world/map_files.h"

namespace mkdata {
namespace {

const std::map<std::string, int16_t> kCommandNames{
    {"goto", 0},   {"model", 1}, {"trap", 5},   {"give", 6},     {"set", 7},   {"remove", 8},
    {"if", 9},     {"else", 10}, {"endif", 11}, {"message", 13}, {"move", 14}, {"coins", 15},
    {"scene", 16}, {"memo", 17}, {"spell", 18}, {"sound", 19},   {"end", 20}};

struct MapSource {
  MapCellsType Cells;
  std::array<MapEventRecord, kMapEventCount> Events;
  EnemyPlacementList Enemies{};
};

// Splits a line into words; "..." is one word (without its quotes).
std::vector<std::string> Words(const std::string& line,
                               const std::function<void(std::string)>& fail) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) fail("unclosed quote");
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = line.find_first_of(" \t", i);
      if (end == std::string::npos) end = line.size();
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

int Number(const std::string& word, const std::function<void(std::string)>& fail) {
  std::size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(word, &used);
  } catch (...) {
    used = 0;
  }
  if (used == 0 || used != word.size()) fail("\"" + word + "\" is not a number");
  return v;
}

// "key value" pairs after the first words of a line.
std::map<std::string, std::vector<std::string>> Keyed(const std::vector<std::string>& w,
                                                      std::size_t from) {
  std::map<std::string, std::vector<std::string>> out;
  std::string key;
  for (std::size_t i = from; i < w.size(); ++i) {
    if (w[i] == "at" || w[i] == "kind" || w[i] == "facing" || w[i] == "trigger" ||
        w[i] == "walkover" || w[i] == "present" || w[i] == "absent") {
      key = w[i];
      out[key];
    } else {
      out[key].push_back(w[i]);
    }
  }
  return out;
}

void CheckMessage(const std::string& text, const std::function<void(std::string)>& fail) {
  if (text.empty() || text.back() != '@') fail("a message must end with the end mark @");
  std::size_t start = 0;
  int lines = 1;
  for (;;) {
    const std::size_t cut = text.find('\\', start);
    std::string part =
        text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    if (cut == std::string::npos) part.pop_back();
    if (part.empty()) fail("a message line is empty");
    if (TextWidth(part) > 52) fail("a message line is wider than 26 full-width characters");
    if (cut == std::string::npos) break;
    start = cut + 1;
    ++lines;
  }
  if (lines > 3) fail("a message has more than three lines");
}

MapSource ParseMap(const fs::path& file) {
  MapSource m;
  m.Cells.Bytes.fill(kNoCell);
  // Unused command slots hold 20 (end), never 0: the auto-map takes a 0 among the first
  // 20 commands for a map change and marks the object as an exit.
  for (MapEventRecord& r : m.Events) r.Commands.fill(20);
  std::map<char, int> legend{{'.', 255}};
  std::istringstream in(LoadText(file));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::set<std::string> layersSeen;
  std::set<int> objectsSeen, enemiesSeen;
  MapEventRecord* script = nullptr;
  int slot = 0;
  static const std::map<std::string, int> kLayers{{"floor", 0}, {"ceiling", 1}, {"wall0", 2},
                                                  {"wall1", 3}, {"wall2", 4},   {"wall3", 5}};
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    auto fail = [&](const std::string& what) {
      SourceFail(file, "line " + std::to_string(n + 1) + ": " + what);
    };
    if (!line.empty() && line[0] == '#') continue;
    const auto w = Words(line, fail);
    if (w.empty()) continue;
    const bool indented = line[0] == ' ' || line[0] == '\t';
    if (indented) {
      if (script == nullptr) fail("a command outside an object or entry script");
      if (slot == 25) fail("more than 25 commands");
      int code;
      if (auto c = kCommandNames.find(w[0]); c != kCommandNames.end()) {
        code = c->second;
      } else {
        code = Number(w[0], fail);
      }
      if (code < 0 || code > 32767) fail("bad command code");
      if (w.size() > 5) fail("more than four arguments");
      script->Commands[slot] = static_cast<int16_t>(code);
      for (std::size_t a = 1; a < w.size(); ++a) script->Args(slot, a - 1) = w[a];
      const std::string& a1 = script->Args(slot, 0);
      if (code == 13) CheckMessage(a1, fail);
      if (code == 1 || code == 8 || code == 14) {
        const int object = Number(code == 14 ? script->Args(slot, 1) : a1, fail);
        if (object < 0 || object > 31) fail("object " + std::to_string(object) + " outside 0-31");
      }
      if (code == 1 &&
          (Number(script->Args(slot, 1), fail) < 0 || Number(script->Args(slot, 1), fail) > 35))
        fail("model outside 0-35");
      if ((code == 7 || code == 9) && (Number(a1, fail) < 0 || Number(a1, fail) > 30))
        fail("variable outside 0-30");
      if (code == 14 &&
          (Number(script->Args(slot, 2), fail) < 0 || Number(script->Args(slot, 2), fail) > 4))
        fail("direction outside 0-4");
      if (code == 17 && (Number(a1, fail) < 0 || Number(a1, fail) > 14)) fail("memo outside 0-14");
      if (code == 18 && (Number(a1, fail) < 0 || Number(a1, fail) > 16)) fail("spell outside 0-16");
      if (code == 0 && !a1.empty() && a1 != "town.map") {
        const int x = Number(script->Args(slot, 1), fail), y = Number(script->Args(slot, 2), fail);
        if (x < 0 || x > 19 || y < 0 || y > 19) fail("goto cell outside the grid");
      }
      ++slot;
      continue;
    }
    script = nullptr;
    if (w[0] == "legend") {
      if (w.size() != 3 || w[1].size() != 1) fail("legend needs a character and a code");
      if (w[1] == ".") fail("\".\" always means 255");
      const int code = Number(w[2], fail);
      if (code < 0 || code > 254) fail("a cell code must be 0-254");
      legend[w[1][0]] = code;
    } else if (auto layer = kLayers.find(w[0]); layer != kLayers.end()) {
      if (!layersSeen.insert(w[0]).second) fail("layer " + w[0] + " twice");
      for (int y = 0; y < kMapSize; ++y) {
        ++n;
        if (n >= lines.size() || lines[n].size() != kMapSize)
          SourceFail(file, "line " + std::to_string(n + 1) + ": layer " + w[0] +
                               " needs 20 rows of 20 characters");
        for (int x = 0; x < kMapSize; ++x) {
          const auto code = legend.find(lines[n][x]);
          if (code == legend.end())
            SourceFail(file, "line " + std::to_string(n + 1) + ": \"" +
                                 std::string(1, lines[n][x]) + "\" has no legend");
          m.Cells(x, y, layer->second) = static_cast<uint8_t>(code->second);
        }
      }
    } else if (w[0] == "object" || w[0] == "enemy") {
      if (w.size() < 2) fail(w[0] + " needs a number");
      const int index = Number(w[1], fail);
      auto k = Keyed(w, 2);
      auto one = [&](const char* key) {
        if (!k.contains(key) || k[key].size() != 1) fail(std::string("needs ") + key + " VALUE");
        return Number(k[key][0], fail);
      };
      if (!k.contains("at") || k["at"].size() != 2) fail("needs at X Y");
      const int x = Number(k["at"][0], fail), y = Number(k["at"][1], fail);
      if (x < 0 || x > 19 || y < 0 || y > 19) fail("cell outside the grid");
      const int kind = one("kind");
      if (w[0] == "enemy") {
        if (index < 0 || index >= kEnemySlots) fail("enemy slot outside 0-11");
        if (!enemiesSeen.insert(index).second) fail("enemy slot twice");
        if (kind < 0 || kind > 255) fail("enemy kind outside 0-255");
        m.Enemies[index] = {static_cast<int16_t>(x), static_cast<int16_t>(y),
                            static_cast<int16_t>(kind), -1};
        continue;
      }
      if (index < 0 || index > 31) fail("object outside 0-31");
      if (!objectsSeen.insert(index).second) fail("object twice");
      if (kind < 0 || kind > 35) fail("object kind outside 0-35");
      const int facing = one("facing");
      if (facing < 0 || facing > 3) fail("facing outside 0-3");
      MapEventRecord& r = m.Events[index];
      r.X = static_cast<int16_t>(x);
      r.Y = static_cast<int16_t>(y);
      r.Kind = static_cast<int16_t>(kind);
      r.Facing = static_cast<uint8_t>(facing);
      if (k.contains("present") == k.contains("absent")) fail("needs present or absent");
      r.Present = k.contains("present") ? -1 : 0;
      r.Trigger = static_cast<int16_t>(one("trigger"));
      r.WalkOver = static_cast<int16_t>(one("walkover"));
      script = &r;
      slot = 0;
    } else if (w[0] == "entry") {
      if (!objectsSeen.insert(kEntryScript).second) fail("entry twice");
      script = &m.Events[kEntryScript];
      slot = 0;
    } else {
      fail("unknown line \"" + w[0] + "\"");
    }
  }
  for (const auto& [name, layer] : kLayers)
    if (!layersSeen.contains(name)) SourceFail(file, "layer " + name + " is missing");
  // A chest rolled into record 31 keeps the file's trigger; it must be opened by examining.
  if (m.Events[31].Present == 0 && m.Events[31].Trigger != 0)
    SourceFail(file, "record 31 is the random chest's slot and needs trigger 0");
  return m;
}

}  // namespace

void WriteMaps(const fs::path& content, const fs::path& dat) {
  const fs::path folder = content / "maps";
  if (!fs::is_directory(folder)) SourceFail(folder, "missing");
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    // Journal pages keep the states of maps 00-50 (and the tutorial's 099) only.
    const bool numbered = name.size() == 3 && std::isalnum(static_cast<unsigned char>(name[0])) &&
                          std::isdigit(static_cast<unsigned char>(name[1])) &&
                          std::isdigit(static_cast<unsigned char>(name[2]));
    if (!numbered || (name != "099" && std::stoi(name.substr(1)) > 50))
      SourceFail(file, "a map is named by its area and a number 00-50 (or 099)");
    const MapSource m = ParseMap(file);
    WriteFileBytes(dat / "dat" / "map" / (name + ".map"), MapFileBytes(m.Cells, m.Events));
    WriteFileBytes(dat / "dat" / "map" / (name + ".mape"), EnemyPlacementBytes(m.Enemies));
  }
}

}  // namespace mkdata
