// The enemies the sample maps place: together they show every way an ordinary battle can
// go, so that a run through the sample dungeons meets each of them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/paths.h"
#include "installation_files.h"
#include "world/enemy_record.h"

namespace {

using installation_files::PlacedKinds;

// Gathers the enemy kinds placed on the sample maps and checks that their records, taken together,
// show each listed variant at least once. The first pass reads each kind's six attack columns in
// three phases and collects the attacks that can really be chosen; the second looks up just those
// in the attack table and examines their steps. The program folder is set before the table is
// read.
TEST(BattleLint, PlacedEnemiesCoverEveryKindOfBattle) {
  SetProgramFolder(TOLVANE_BINARY_DIR);
  ReadEnemyAttackTable();
  const std::vector<EnemyRecord> enemies = installation_files::Enemies();

  bool special = false, move = false, noEscape = false, lowChances = false, phases = false;
  std::set<int> attacks;
  for (int kind : PlacedKinds()) {
    ASSERT_LT(size_t(kind), enemies.size());
    const EnemyRecord& r = enemies[size_t(kind)];
    noEscape = noEscape || r.EscapeClicks == 0;
    for (size_t p = 0; p < 3; ++p) {
      int sum = 0;
      for (size_t c = 0; c < 6; ++c) {
        const int16_t k = r.AttackKinds(c, p);
        sum += r.AttackChances(c, p);
        // The sixth column takes whatever the chances leave over: with 30, 20, 10, 0, 0, 0 the sum
        // is 60, and it still counts for the other 40.
        if (r.AttackChances(c, p) == 0 && !(c == 5 && sum < 100)) continue;  // never chosen
        special = special || k == 40;
        move = move || k == 39;
        // Kinds up to 30 are indexes into EnemyAttackTable for the second pass; 39 and 40 are
        // handled above and have no place in it.
        if (k <= 30) attacks.insert(k);
        // Compared with the same column of the first phase, and only where the attack can be
        // chosen.
        if (p > 0 && r.AttackKinds(c, p) != r.AttackKinds(c, 0)) phases = true;
      }
      lowChances = lowChances || sum < 100;
    }
  }
  EXPECT_TRUE(special) << "a special attack";
  EXPECT_TRUE(move) << "a sideways move";
  EXPECT_TRUE(noEscape) << "an enemy that cannot be fled";
  EXPECT_TRUE(lowChances) << "chances summing below 100";
  EXPECT_TRUE(phases) << "phases with attacks of their own";

  bool unordered = false, shared = false, silent = false, orbit = false, anchored = false,
       magical = false;
  std::set<int> statuses, elements;
  for (int k : attacks) {
    const EnemyAttackRecord& a = EnemyAttackTable[size_t(k)];
    anchored = anchored || a.ScreenAnchored == -1;
    magical = magical || a.Reflectable == -1;
    bool any = false;
    std::set<int16_t> frames;
    int16_t previous = 0;
    for (const AttackStep& s : a.Steps) {
      // A step with frame 0 is unused and leaves previous alone, so order is judged between used
      // steps: 30, 0, 10 counts as unordered.
      if (s.FireFrame == 0) continue;
      any = true;
      unordered = unordered || s.FireFrame < previous;
      previous = s.FireFrame;
      // insert reports false in second when the frame was there already.
      shared = shared || !frames.insert(s.FireFrame).second;
      orbit = orbit || s.OrbitStep != 0;
      elements.insert(s.Element);
      if (s.Status != 255) statuses.insert(s.Status);
    }
    silent = silent || !any;
  }
  EXPECT_TRUE(unordered) << "steps out of firing order";
  EXPECT_TRUE(shared) << "two steps on one frame";
  EXPECT_TRUE(silent) << "an attack of unused steps";
  EXPECT_TRUE(orbit) << "an orbiting shot";
  EXPECT_TRUE(anchored) << "shots from the screen's centre";
  EXPECT_TRUE(magical) << "magical shots";
  EXPECT_EQ(statuses, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(elements, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  SetProgramFolder({});
}

}  // namespace
