// \dat\dat\map\: the plain maps of the world that have no hand-made source, laid out from
// a fixed seed: a few rooms joined by corridors, stairs (command 0) to the neighbouring
// maps (a few sealed until the story opens them), enemies of the area and a chest or two. A map
// with a content/maps source is never generated; stairs into such a map land on its arrival cell
// and it keeps its own exits.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/data_error.h"
#include "tools/mkdata/mkdata.h"
#include "tools/mkdata/tables_json.h"
#include "world/map_files.h"

namespace mkdata {
namespace {

constexpr int kDirX[4] = {-1, 0, 1, 0};
constexpr int kDirY[4] = {0, -1, 0, 1};

// The game draws no random numbers here; a small generator of our own keeps the world the
// same on every build and library.
struct Seeded {
  uint32_t State;
  explicit Seeded(const std::string& name) : State(20260611u) {
    for (char c : name) State = State * 31u + uint8_t(c);
    Next();
  }
  uint32_t Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
  }
  int Below(int n) { return int(Next() % uint32_t(n)); }
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
};

struct Look {
  uint8_t Floor, AltFloor, Ceiling, Wall;
  std::vector<int16_t> Enemies;  // ordinary enemy kinds of the area
};

Look LookOf(const std::string& name) {
  const int n = std::stoi(name.substr(1));
  switch (name[0]) {
    case '0':
      if (n < 13) return {0, 40, 1, 1, {0, 1, 2, 6}};
      if (n <= 23) return {0, 40, 0, 0, {2, 5, 7, 11}};
      return {40, 0, 1, 0, {2, 5, 12, 17, 18}};
    case '1':
      return {70, 70, 3, 80, {1, 6, 8, 11, 16}};
    case '2':
      return {50, 30, 2, 50, {5, 7, 12, 15, 17}};
    case '3':
      return {20, 20, 0, 40, {5, 12, 18, 22, 33}};
    case '4':
      return {10, 20, 1, 30, {17, 20, 22, 24, 33}};
    case '5':
    case '6':
      return {50, 50, kNoCell, kNoCell, {17, 20, 33, 39}};
    case '9':
      return {90, 20, 9, 90, {12, 18, 20, 22}};
    case 'a':
      return {70, 80, 3, 70, {1, 8, 16, 18, 20}};
    case 'b':
      return {80, 70, 3, 80, {8, 18, 20, 24}};
    case 'c':
      return {30, 80, 12, 20, {16, 23, 32}};
    default:
      return {0, 80, 3, 60, {16, 23, 32}};
  }
}

// Under the open sky or the night: the backdrop shows where there is no ceiling.
bool OpenAbove(const std::string& name) {
  static const std::set<std::string> kOpen = {
      "301", "302", "305", "306", "307", "308", "309", "310", "311", "317", "318",
      "319", "404", "406", "408", "410", "412", "414", "416", "501", "502", "600"};
  return kOpen.contains(name);
}

std::string Name(char area, int n) {
  return std::string(1, area) + char('0' + n / 10) + char('0' + n % 10);
}

// Every map the world holds: the ending's full-exploration list.
std::vector<std::string> WorldMaps() {
  const std::vector<std::pair<char, int>> areas = {{'0', 36}, {'1', 14}, {'2', 20}, {'3', 20},
                                                   {'4', 21}, {'5', 2},  {'6', 0},  {'9', 11},
                                                   {'a', 11}, {'b', 9},  {'c', 3},  {'d', 14}};
  std::vector<std::string> out;
  for (const auto& [area, last] : areas)
    for (int n = 0; n <= last; ++n) out.push_back(Name(area, n));
  return out;
}

struct Link {
  std::string From, To;
};

// The stairs between neighbouring maps, both ways unless one end is hand-made (then only
// into it). Hand-made maps are the ends of branches, never a step of a chain.
std::vector<Link> WorldLinks() {
  std::vector<Link> links;
  auto chain = [&](char area, int first, int last, std::initializer_list<int> skip = {}) {
    std::vector<int> steps;
    for (int n = first; n <= last; ++n)
      if (std::find(skip.begin(), skip.end(), n) == skip.end()) steps.push_back(n);
    for (std::size_t i = 1; i < steps.size(); ++i)
      links.push_back({Name(area, steps[i - 1]), Name(area, steps[i])});
  };
  auto link = [&](const char* a, const char* b) { links.push_back({a, b}); };
  // The burial vaults: upper, middle, deep.
  link("000", "001");
  chain('0', 1, 11);
  link("011", "012");
  link("006", "013");
  chain('0', 13, 23, {21});
  link("020", "021");
  link("023", "024");
  link("023", "025");
  chain('0', 25, 34);
  link("034", "035");
  link("034", "036");
  // The caves below the upper vaults, the library off the middle vaults.
  link("008", "100");
  chain('1', 0, 13);
  link("113", "114");
  link("019", "200");
  chain('2', 0, 20);
  // The temple beyond the library, the sanctuary beyond the temple.
  link("220", "301");
  chain('3', 1, 14);
  link("301", "300");
  link("314", "316");
  link("314", "317");
  chain('3', 17, 20);
  link("320", "400");
  link("400", "401");
  link("401", "402");
  chain('4', 1, 20, {2});
  link("420", "421");
  // The void is entered only by the obelisk, onto 500.map; the divine depths lie below it.
  link("500", "501");
  link("501", "502");
  link("502", "600");
  // The ruins off the caves, the mines below the ruins, the waters below the mines.
  link("110", "900");
  chain('9', 0, 11);
  link("911", "a00");
  chain('a', 0, 11);
  link("a11", "b00");
  chain('b', 0, 9);
  link("b09", "c01");
  link("c01", "c00");
  chain('c', 1, 3);
  link("c03", "d01");
  link("d01", "d00");
  chain('d', 1, 14);
  return links;
}

// Stairs the story keeps shut: they lead on only once the script variable is 1, which the
// boss scene that keeps the way sets when it is won (021.map and 035.map); until then they
// say why. The vaults' guardian keeps the deep vaults and the caves, the twin serpents the
// library and the ruins (the temple is reached only through these, or 035.map's passage).
struct Gate {
  const char* From;
  const char* To;
  int Variable;
  const char* Shut;
};
constexpr const char* kVaultsSeal =
    "階段は古い封印に閉ざされている。\\墓所の守護像が、この封印を守っているようだ。@";
constexpr Gate kGates[] = {
    {"023", "024", 25, kVaultsSeal},
    {"023", "025", 25, kVaultsSeal},
    {"008", "100", 25,
     "洞窟へ降りる道は、古い封印に閉ざされている。\\墓所の守護像が、この封印を守っているようだ。@"},
    {"019", "200", 26,
     "書庫へ続く階段は、青白い封印に閉ざされている。\\墓所の下層に、封印の主がいるようだ……。@"},
    {"110", "900", 26,
     "遺跡へ続く道は、青白い封印に閉ざされている。\\墓所の下層に、封印の主がいるようだ……。@"},
};

struct Cell {
  int X, Y;
  bool operator<(const Cell& o) const { return X != o.X ? X < o.X : Y < o.Y; }
  bool operator==(const Cell&) const = default;
};

// Where the player lands coming into a hand-made map (each map's own arrival cell).
const std::map<std::string, Cell> kHandArrivals = {
    {"000", {13, 17}}, {"012", {9, 11}}, {"021", {8, 3}},  {"024", {9, 12}}, {"035", {10, 3}},
    {"114", {9, 13}},  {"300", {9, 12}}, {"316", {9, 17}}, {"402", {9, 14}}, {"421", {9, 10}},
    {"500", {9, 12}},  {"600", {9, 12}}, {"c00", {9, 14}}, {"d00", {9, 12}}};

struct Stair {
  Cell Stand;   // the dead end the player stands on, and arrives on
  Cell Object;  // the stairs, in the empty cell beyond it
  int Side;     // from Stand towards Object
};

struct Generated {
  MapCellsType Cells;
  std::array<MapEventRecord, kMapEventCount> Events;
  EnemyPlacementList Enemies{};
  std::vector<Stair> Stairs;
};

bool Floor(const Generated& g, int x, int y) {
  return x >= 0 && y >= 0 && x < kMapSize && y < kMapSize && g.Cells(x, y, kFloorLayer) != kNoCell;
}

Generated Layout(const std::string& name, int stairs) {
  Generated g;
  g.Cells.Bytes.fill(kNoCell);
  for (MapEventRecord& r : g.Events) r.Commands.fill(20);
  const Look look = LookOf(name);
  Seeded rnd(name);

  struct Room {
    int X, Y, W, H;
  };
  std::vector<Room> rooms;
  const int wanted = rnd.Between(4, 6);
  for (int tries = 0; tries < 400 && int(rooms.size()) < wanted; ++tries) {
    Room r{0, 0, rnd.Between(3, 5), rnd.Between(3, 5)};
    r.X = rnd.Between(2, 17 - r.W + 1);
    r.Y = rnd.Between(2, 17 - r.H + 1);
    const bool apart = std::none_of(rooms.begin(), rooms.end(), [&](const Room& o) {
      return r.X <= o.X + o.W && o.X <= r.X + r.W && r.Y <= o.Y + o.H && o.Y <= r.Y + r.H;
    });
    if (apart) rooms.push_back(r);
  }
  auto dig = [&](int x, int y, bool room) {
    g.Cells(x, y, kFloorLayer) = room && (x + y) % 2 == 0 ? look.AltFloor : look.Floor;
  };
  for (const Room& r : rooms)
    for (int y = r.Y; y < r.Y + r.H; ++y)
      for (int x = r.X; x < r.X + r.W; ++x) dig(x, y, true);
  // Each room joined to the next by a corridor bent once.
  for (std::size_t i = 1; i < rooms.size(); ++i) {
    const Room &a = rooms[i - 1], &b = rooms[i];
    int x = a.X + a.W / 2, y = a.Y + a.H / 2;
    const int tx = b.X + b.W / 2, ty = b.Y + b.H / 2;
    const bool acrossFirst = rnd.Below(2) == 0;
    for (int leg = 0; leg < 2; ++leg) {
      if ((leg == 0) == acrossFirst) {
        while (x != tx) {
          x += x < tx ? 1 : -1;
          if (!Floor(g, x, y)) dig(x, y, false);
        }
      } else {
        while (y != ty) {
          y += y < ty ? 1 : -1;
          if (!Floor(g, x, y)) dig(x, y, false);
        }
      }
    }
  }
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x) {
      if (!Floor(g, x, y)) continue;
      g.Cells(x, y, kCeilingLayer) = OpenAbove(name) ? kNoCell : look.Ceiling;
      for (int side = 0; side < 4; ++side)
        if (!Floor(g, x + kDirX[side], y + kDirY[side]))
          g.Cells(x, y, kWallLayer + side) = look.Wall;
    }

  // Stairs on floor cells at the edge, each with an empty cell beyond, spread over rooms.
  std::set<Cell> taken;
  for (int k = 0; k < stairs; ++k) {
    for (int tries = 0;; ++tries) {
      if (tries > 2000) throw DataError(name + ".map: no room for its stairs");
      const Room& r = rooms[size_t(k + tries) % rooms.size()];
      const Cell s{rnd.Between(r.X, r.X + r.W - 1), rnd.Between(r.Y, r.Y + r.H - 1)};
      const int side = rnd.Below(4);
      const Cell o{s.X + kDirX[side], s.Y + kDirY[side]};
      if (o.X < 1 || o.Y < 1 || o.X > 18 || o.Y > 18 || Floor(g, o.X, o.Y)) continue;
      if (taken.contains(s) || taken.contains(o)) continue;
      // Keep a stair's stand off every other stair's object.
      taken.insert(s);
      taken.insert(o);
      g.Stairs.push_back({s, o, side});
      break;
    }
  }

  // Chests in room corners (never the only way on: they open and go when examined).
  int slot = stairs;
  const int chests = rnd.Between(1, 2);
  for (int k = 0; k < chests; ++k) {
    const Room& r = rooms[size_t(rnd.Below(int(rooms.size())))];
    const Cell c{rnd.Below(2) ? r.X : r.X + r.W - 1, rnd.Below(2) ? r.Y : r.Y + r.H - 1};
    if (taken.contains(c)) continue;
    taken.insert(c);
    MapEventRecord& chest = g.Events[size_t(slot)];
    chest.X = int16_t(c.X);
    chest.Y = int16_t(c.Y);
    chest.Kind = 13;
    chest.Facing = uint8_t(rnd.Below(4));
    chest.Present = -1;
    if (rnd.Below(2) == 0) {
      chest.Commands[0] = 15;
      chest.Args(0, 0) = std::to_string(rnd.Between(5, 30) * 10);
    } else {
      chest.Commands[0] = 6;
      chest.Args(0, 0) = std::to_string(400 + rnd.Below(11));
    }
    chest.Commands[1] = 8;
    chest.Args(1, 0) = std::to_string(slot);
    ++slot;
  }

  // Enemies of the area on free floor cells.
  std::vector<Cell> free;
  for (int y = 0; y < kMapSize; ++y)
    for (int x = 0; x < kMapSize; ++x)
      if (Floor(g, x, y) && !taken.contains({x, y})) free.push_back({x, y});
  const int enemies = std::min<int>(rnd.Between(3, 6), int(free.size()));
  for (int k = 0; k < enemies; ++k) {
    const std::size_t at = size_t(rnd.Below(int(free.size())));
    const int16_t kind = look.Enemies[size_t(rnd.Below(int(look.Enemies.size())))];
    g.Enemies[size_t(k)] = {int16_t(free[at].X), int16_t(free[at].Y), kind, -1};
    free.erase(free.begin() + std::ptrdiff_t(at));
  }

  // Each stair stands in an alcove of its own, open only towards its stand, so that it is
  // seen from there. Built last, so that the draws above place everything as before.
  for (const Stair& s : g.Stairs) {
    const int x = s.Object.X, y = s.Object.Y;
    g.Cells(x, y, kFloorLayer) = look.Floor;
    g.Cells(x, y, kCeilingLayer) = OpenAbove(name) ? kNoCell : look.Ceiling;
    for (int side = 0; side < 4; ++side) g.Cells(x, y, kWallLayer + side) = look.Wall;
    g.Cells(x, y, kWallLayer + (s.Side + 2) % 4) = kNoCell;
    g.Cells(s.Stand.X, s.Stand.Y, kWallLayer + s.Side) = kNoCell;
  }
  return g;
}

}  // namespace

void WriteGeneratedMaps(const fs::path& content, const fs::path& dat) {
  auto handMade = [&](const std::string& name) {
    return fs::exists(content / "maps" / (name + ".txt"));
  };
  const std::vector<Link> links = WorldLinks();
  std::map<std::string, std::vector<std::string>> neighbours;
  for (const Link& l : links) {
    const bool fromHand = handMade(l.From), toHand = handMade(l.To);
    if (fromHand && toHand) continue;
    if (!fromHand) neighbours[l.From].push_back(l.To);
    if (!toHand) neighbours[l.To].push_back(l.From);
  }
  for (const Gate& gate : kGates) {
    const bool stairs = std::any_of(links.begin(), links.end(), [&](const Link& l) {
      return l.From == gate.From && l.To == gate.To && !handMade(gate.From);
    });
    if (!stairs)
      throw DataError(std::string(gate.From) + ".map: no stairs to " + gate.To + ".map to seal");
  }
  std::map<std::string, Generated> maps;
  for (const std::string& name : WorldMaps()) {
    if (handMade(name)) continue;
    maps.emplace(name, Layout(name, int(neighbours[name].size())));
  }
  // The stairs of a map to a neighbour land on the neighbour's stairs back.
  for (auto& [name, g] : maps) {
    const std::vector<std::string>& to = neighbours[name];
    for (std::size_t k = 0; k < to.size(); ++k) {
      Cell land;
      if (auto m = maps.find(to[k]); m != maps.end()) {
        const auto& back = neighbours[to[k]];
        const std::size_t j = size_t(std::find(back.begin(), back.end(), name) - back.begin());
        land = m->second.Stairs.at(j).Stand;
      } else if (auto a = kHandArrivals.find(to[k]); a != kHandArrivals.end()) {
        land = a->second;
      } else {
        throw DataError(to[k] + ".map: a hand-made map with no arrival cell for " + name);
      }
      const Stair& s = g.Stairs[k];
      MapEventRecord& r = g.Events[k];
      r.X = int16_t(s.Object.X);
      r.Y = int16_t(s.Object.Y);
      r.Kind = 5;
      r.Facing = uint8_t((s.Side + 2) % 4);
      r.Present = -1;
      const Gate* gate = nullptr;
      for (const Gate& gt : kGates)
        if (name == gt.From && to[k] == gt.To) gate = &gt;
      std::size_t c = 0;
      if (gate != nullptr) {
        r.Commands[c] = 9;  // if
        r.Args(c, 0) = std::to_string(gate->Variable);
        r.Args(c++, 1) = "1";
      }
      r.Commands[c] = 0;
      r.Args(c, 0) = to[k] + ".map";
      r.Args(c, 1) = std::to_string(land.X);
      r.Args(c++, 2) = std::to_string(land.Y);
      if (gate != nullptr) {
        r.Commands[c++] = 10;  // else
        r.Commands[c] = 13;    // message
        r.Args(c++, 0) = gate->Shut;
        r.Commands[c] = 11;  // endif
      }
    }
    WriteFileBytes(dat / "dat" / "map" / (name + ".map"), MapFileBytes(g.Cells, g.Events));
    WriteFileBytes(dat / "dat" / "map" / (name + ".mape"), EnemyPlacementBytes(g.Enemies));
  }
}

}  // namespace mkdata
