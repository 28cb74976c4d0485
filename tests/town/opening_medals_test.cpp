// The medals of the ending report and the clear count.
#include <gtest/gtest.h>

#include <set>

#include "town/opening.h"
#include "world/journal.h"

namespace {

// The working-slot state files of every map the first medal asks for.
std::set<std::string> EveryListedMap() {
  // Each pair holds an area character and its last map number, inclusive, so {'6', 0} still stands
  // for one map, 600.
  const std::pair<char, int> areas[] = {{'0', 36}, {'1', 14}, {'2', 20}, {'3', 20},
                                        {'4', 21}, {'5', 2},  {'6', 0},  {'9', 11},
                                        {'a', 11}, {'b', 9},  {'c', 3},  {'d', 14}};
  std::set<std::string> files;
  // The name is the area plus two digits: area '5' with n = 2 gives "502". Numbers above 99 would
  // not fit this scheme.
  for (auto [area, last] : areas)
    for (int n = 0; n <= last; ++n)
      files.insert(MapStateFile(std::string(1, area) + char('0' + n / 10) + char('0' + n % 10), 5));
  return files;
}

// Takes the state by value and returns the changed copy, so a caller's state can be reused. The
// set stands in for the disk: a file exists when its path is in it.
GameStateType Medals(const std::set<std::string>& files, GameStateType g = {}) {
  ReportMedalsAtEnding(g, [&](const std::string& path) { return files.count(path) > 0; });
  return g;
}

TEST(ReportMedals, EveryListedMapEntered) {
  const std::set<std::string> all = EveryListedMap();
  // Each term is an area's last number plus one, 173 in all. A smaller set would mean that two
  // maps share a path.
  ASSERT_EQ(all.size(), 37u + 15 + 21 + 21 + 22 + 3 + 1 + 12 + 12 + 10 + 4 + 15);
  auto without = [&](std::initializer_list<const char*> names) {
    std::set<std::string> files = all;
    for (const char* n : names) files.erase(MapStateFile(n, 5));
    return files;
  };
  auto with = [&](std::initializer_list<const char*> names) {
    std::set<std::string> files = all;
    for (const char* n : names) files.insert(MapStateFile(n, 5));
    return files;
  };
  std::set<std::string> slot0;
  // Replaces the last character of each path, so it relies on the path ending in the slot digit.
  for (const std::string& f : all) slot0.insert(f.substr(0, f.size() - 1) + "0");
  struct Case {
    const char* What;
    std::set<std::string> Files;
    int16_t Medal;
  };
  // Gaps at the start, in the middle and at the end each cost the medal. 037 and d15 lie one past
  // the end of their areas.
  const Case cases[] = {
      {"all", all, 1},
      {"502 never entered", without({"502"}), 0},
      {"000 missing, whatever follows", without({"000"}), 0},
      {"the last, d14", without({"d14"}), 0},
      {"the tutorial and maps outside the list add nothing", with({"099", "037", "622", "d15"}), 1},
      {"in a page's slot only", slot0, 0},
      {"none", {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Medals(c.Files).ReportMedals[0], c.Medal) << c.What;
}

TEST(ReportMedals, KeptItemsEventsAndSpells) {
  // Only states 1 and 2 count as kept; 0 and 3 on either side must give 0.
  for (uint8_t state : {0, 1, 2, 3}) {
    GameStateType g;
    g.ArmourState[10] = state;
    g.ShieldState[11] = state;
    g.ArmourState[11] = 1;  // neighbours count for nothing
    g.ShieldState[10] = 1;
    const GameStateType m = Medals({}, g);
    const int16_t kept = state == 1 || state == 2;
    EXPECT_EQ(m.ReportMedals[1], kept) << int(state);
    EXPECT_EQ(m.ReportMedals[2], kept) << int(state);
  }
  for (int16_t v : {0, 1, 2}) {
    GameStateType g;
    g.EventVars[28] = v;
    // Runs opposite to v (2, 1, 0), so both events are 1 together only at v = 1. A value of 2
    // earns nothing, which rules out a plain non-zero test.
    g.EventVars[29] = int16_t(2 - v);
    const GameStateType m = Medals({}, g);
    EXPECT_EQ(m.ReportMedals[3], v == 1) << v;
    EXPECT_EQ(m.ReportMedals[4], 2 - v == 1) << v;
  }
  GameStateType g;
  for (int s = 0; s < 16; ++s) g.SpellKnown[size_t(s)] = 1;
  EXPECT_EQ(Medals({}, g).ReportMedals[5], 1) << "spell 16 is not needed";
  for (int missing : {0, 7, 15}) {
    GameStateType h = g;
    // Spell 16 is known here so that it cannot make up for a missing one among 0 to 15.
    h.SpellKnown[16] = 1;
    h.SpellKnown[size_t(missing)] = 0;
    EXPECT_EQ(Medals({}, h).ReportMedals[5], 0) << missing;
  }
}

TEST(ReportMedals, EarlierMedalsStayAndClearsAreCounted) {
  GameStateType g;
  // Nothing else in this state earns a medal, so the 1s that remain show that a failed condition
  // does not clear an earlier medal. Entry 6 is the clear count and goes from 0 to 1.
  g.ReportMedals = {1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0};
  const GameStateType m = Medals({}, g);
  EXPECT_EQ(m.ReportMedals, (std::array<int16_t, 11>{1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0}));
  // The count stops at 100: 99 still rises, 100 stays.
  for (auto [before, after] : {std::pair{0, 1}, {99, 100}, {100, 100}, {5, 6}}) {
    GameStateType c;
    c.ReportMedals[6] = int16_t(before);
    EXPECT_EQ(Medals({}, c).ReportMedals[6], after) << before;
  }
}

}  // namespace
