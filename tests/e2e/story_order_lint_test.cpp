// The sample world opens in the story's order: walked from the station at each story
// stage, with every script followed the way the interpreter runs it (its conditions, the
// variables other scripts set, the objects they take away), each region is shut until its
// stage and open from then on; and a way the story keeps shut says so.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "installation_lint.h"

namespace {

using installation_lint::InstallationLint;
using installation_lint::MapNames;
using installation_lint::Reachable;

// The stage at which each region opens, in the order the story plays them.
int OpeningStage(const std::string& map) {
  const int n = std::stoi(map.substr(1));
  switch (map[0]) {
    case '0':  // the vaults: upper and middle from the start, the deep ones past their guardian
      return n >= 24 && n != 99 ? 2 : 0;
    case '1':  // the caves off the upper vaults
      return 2;
    case '5':  // the void, entered by the obelisk
      return 5;
    default:  // the library, the temple, the sanctuary and its laboratory; the ruins, mines and
              // waterways beyond the caves
      return 4;
  }
}

// The scenes that raise the story stage, to the stage they raise it to; what follows one
// in a script happens only at that stage. (Stages 1 and 3, raised by the bar's map and by
// entering the deep vaults, open nothing of their own.)
const std::map<std::string, int> kStageScenes = {{"0", 2}, {"5", 4}, {"8", 5}};
// The scenes that change the map: the obelisk, and the final battle lost.
const std::map<std::string, std::pair<std::string, std::pair<int, int>>> kSceneExits = {
    {"8", {"500", {10, 18}}}, {"9", {"421", {9, 10}}}};

// What each script variable may hold; nothing = any value. A variable only scripts set
// starts at 0 and holds what they set; the game's own code changes these (the puzzles'
// rows and flags, the scenes' and the battles' counters), so any value may be found there.
using Values = std::array<std::optional<std::set<int16_t>>, 31>;
Values NewGameValues() {
  Values v;
  for (auto& one : v) one = std::set<int16_t>{0};
  for (int i : {2, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 28, 29, 30})
    v[size_t(i)].reset();
  return v;
}

struct Entry {
  std::string Map;
  int X, Y;
};

// What the ways through one script may do.
struct Outcome {
  std::vector<Entry> Exits;
  std::vector<std::pair<int, int16_t>> Sets;
  std::set<int> Removes;
  bool SilentStop = false;  // a way that ends with neither a map change nor a message
};

int NextSlot(const MapEventRecord& r, int from, int16_t command) {
  for (int s = from; s < 25; ++s)
    if (r.Commands[size_t(s)] == command) return s;
  return -1;
}

// Follows the script from slot c along every way its conditions allow at `stage`.
void Follow(const MapEventRecord& r, int stage, Values vals, int c, bool said, Outcome& out) {
  for (; c < 25; ++c) {
    const std::string a1 = r.Args(size_t(c), 0);
    switch (r.Commands[size_t(c)]) {
      case 0:
        if (a1.empty()) break;
        if (a1 != "town.map")
          out.Exits.push_back(
              {a1.substr(0, 3), std::stoi(r.Args(size_t(c), 1)), std::stoi(r.Args(size_t(c), 2))});
        return;
      case 7: {
        const int v = std::stoi(a1);
        const auto k = int16_t(std::stoi(r.Args(size_t(c), 1)));
        out.Sets.push_back({v, k});
        if (vals[size_t(v)]) vals[size_t(v)] = std::set<int16_t>{k};
        break;
      }
      case 8:
        out.Removes.insert(std::stoi(a1));
        break;
      case 9: {
        const int v = std::stoi(a1);
        const auto k = int16_t(std::stoi(r.Args(size_t(c), 1)));
        const auto& now = vals[size_t(v)];
        const bool holds = !now || now->contains(k);
        if (!now || now->size() > 1 || !now->contains(k)) {
          Values otherwise = vals;
          if (otherwise[size_t(v)]) otherwise[size_t(v)]->erase(k);
          const int s = NextSlot(r, c, 10);
          Follow(r, stage, otherwise, s >= 0 ? s + 1 : c + 1, said, out);
        }
        if (!holds) return;
        if (now) vals[size_t(v)] = std::set<int16_t>{k};
        break;
      }
      case 10:
        if (const int s = NextSlot(r, c, 11); s >= 0) c = s;
        break;
      case 13:
        said = true;
        break;
      case 16: {
        if (auto raise = kStageScenes.find(a1);
            raise != kStageScenes.end() && raise->second > stage)
          return;  // the rest belongs to a later stage
        if (auto exit = kSceneExits.find(a1); exit != kSceneExits.end())
          out.Exits.push_back(
              {exit->second.first, exit->second.second.first, exit->second.second.second});
        break;
      }
      case 20:
        c = 25;
        break;
      default:
        break;
    }
  }
  out.SilentStop = out.SilentStop || !said;
}

// Whether record i of a map runs for a player who reaches `reach`: the entry script on
// every entry, a present object stepped on, or examined (a floor emblem from its own cell,
// the others from beside them).
bool Runs(const std::array<MapEventRecord, kMapEventCount>& ev, int i,
          const std::set<std::pair<int, int>>& reach) {
  if (i == kEntryScript) return true;
  const MapEventRecord& r = ev[size_t(i)];
  if (r.Present != -1) return false;
  if ((r.Trigger == 1 || r.Kind == 31) && reach.contains({r.X, r.Y})) return true;
  if (r.Trigger != 0 || r.Kind == 31) return false;
  for (int side = 0; side < 4; ++side)
    if (reach.contains({r.X - kFacingX[side], r.Y - kFacingZ[side]})) return true;
  return false;
}

using Map = InstallationLint::Map;

// The maps a player reaches at `stage` from the station: the tutorial and the first
// destination, the later ones once their maps are reached (leaving them opens them).
std::set<std::string> Walk(int stage, std::map<std::string, Map>& maps) {
  const auto loaded = [&maps](const std::string& name) -> const Map& {
    auto m = maps.find(name);
    if (m == maps.end()) m = maps.emplace(name, InstallationLint::ReadMap(name)).first;
    return m->second;
  };
  Values vals = NewGameValues();
  std::map<std::string, std::set<std::pair<int, int>>> arrivals = {{"099", {{9, 2}}},
                                                                   {"000", {{9, 2}}}};
  std::map<std::string, std::set<int>> removed;
  // The maps to walk again: newly entered, or something they depend on changed.
  std::set<std::string> todo = {"099", "000"};
  while (!todo.empty()) {
    const std::string name = *todo.begin();
    todo.erase(todo.begin());
    const Map& m = loaded(name);
    auto events = m.Events;
    for (int k : removed[name]) events[size_t(k)].Present = 0;
    std::set<std::pair<int, int>> reach;
    for (const auto& [x, y] : arrivals[name]) reach.merge(Reachable(m.Cells, events, x, y));
    for (int i = 0; i < kMapEventCount; ++i) {
      if (!Runs(m.Events, i, reach)) continue;
      Outcome o;
      Follow(m.Events[size_t(i)], stage, vals, 0, false, o);
      for (const Entry& e : o.Exits)
        if (arrivals[e.Map].insert({e.X, e.Y}).second) todo.insert(e.Map);
      for (const auto& [v, k] : o.Sets)
        if (vals[size_t(v)] && vals[size_t(v)]->insert(k).second)
          for (const auto& [other, cells] : arrivals) todo.insert(other);
      for (int k : o.Removes)
        if (removed[name].insert(k).second) todo.insert(name);
    }
    for (const Entry& station : {Entry{"021", 8, 3}, Entry{"035", 10, 3}})
      if (arrivals.contains(station.Map) &&
          arrivals[station.Map].insert({station.X, station.Y}).second)
        todo.insert(station.Map);
  }
  std::set<std::string> reached;
  for (const auto& [name, cells] : arrivals) reached.insert(name);
  return reached;
}

// At every stage from a new game's to the void's, each region is shut until its stage
// and open from then on: below stage 2 the deep vaults and the caves, below 4 the library,
// the temple, the sanctuary with the obelisk's shrine and all beyond the caves, below 5
// the void.
TEST_F(InstallationLint, RegionsOpenInTheStorysOrder) {
  std::map<std::string, Map> maps;
  const std::vector<std::string> names = MapNames();
  for (int stage = 0; stage <= 5; ++stage) {
    SCOPED_TRACE("story stage " + std::to_string(stage));
    const std::set<std::string> reached = Walk(stage, maps);
    for (const std::string& name : names) {
      const int opens = OpeningStage(name);
      if (reached.contains(name)) {
        EXPECT_LE(opens, stage) << name << ".map opens before its stage " << opens;
      } else if (opens <= stage) {
        ADD_FAILURE() << name << ".map is shut although its stage " << opens << " is reached";
      }
    }
  }
}

// Every script that can change the map, whichever way its conditions go, either does or
// tells the player why not.
TEST_F(InstallationLint, AWayTheStoryKeepsShutSaysWhy) {
  Values any;
  for (const std::string& name : MapNames()) {
    const Map m = ReadMap(name);
    for (int i = 0; i < kMapEventCount; ++i) {
      const MapEventRecord& r = m.Events[size_t(i)];
      if (NextSlot(r, 0, 0) < 0) continue;
      Outcome o;
      Follow(r, 6, any, 0, false, o);
      EXPECT_FALSE(o.SilentStop) << name << ".map record " << i
                                 << ": a way that stays shut without a word";
    }
  }
}

}  // namespace
