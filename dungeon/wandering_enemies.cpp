/*
 * Moves the current map's enemies frame by frame and turns contact with the player into a battle.
 * UpdateEnemyAI changes an enemy's logical state, its cell and Heading, while AnimateEnemiesWith
 * lets the drawn position and facing catch up over later calls. AtRest links the two: no new
 * decision is taken until the frame has arrived. Active and Cooldown gate both passes, and
 * SettleContactBattle sets one or the other after a contact.
 */
#include "dungeon/wandering_enemies.h"

#include "battle/battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "dungeon/exploration.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/view3d.h"
#include "world/map_files.h"

namespace {

constexpr int kTitleNoBattles = 7;
constexpr int16_t kNoBattle = 2;

bool Inside(int x, int y) { return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize; }

// The exact float comparison works because slides end precisely on the cell. Facing parts run from
// -10 to 10 in steps of 1, so a remainder means a turn is still under way.
bool AtRest(const WanderingEnemy& e) {
  return e.PosX10 / 10.0f == kCellSize * float(e.X) && e.PosZ10 / 10.0f == kCellSize * float(e.Y) &&
         e.FacingX % 10 == 0 && e.FacingZ % 10 == 0;
}

bool FacesEdge(const WanderingEnemy& e) {
  return (e.Heading == 0 && e.X == 0) || (e.Heading == 2 && e.X == 19) ||
         (e.Heading == 1 && e.Y == 0) || (e.Heading == 3 && e.Y == 19);
}

bool CanStep(const WanderingEnemy& e, uint8_t direction) {
  // CanEnemyStep takes non-const int16_t references, so the const enemy's fields are passed as
  // copies.
  int16_t x = e.X, y = e.Y, d = direction;
  return CanEnemyStep(x, y, d) != 0;
}

// Only the logical cell changes here. The new cell counts as occupied at once for enemies handled
// later in the same pass, though the frame has yet to slide there.
void StepOn(WanderingEnemy& e) {
  e.X = int16_t(e.X + kFacingX[e.Heading]);
  e.Y = int16_t(e.Y + kFacingZ[e.Heading]);
}

// One decision of an enemy at rest; the draws in their order.
void Decide(WanderingEnemy& e) {
  const uint8_t h = e.Heading & 3;
  // A blocked enemy only turns, without a random draw. With both sides shut it still takes the
  // first: in a dead end heading 0 becomes 1, and from 1 the first side tried is 2, the way back.
  if (!CanStep(e, h)) {
    static constexpr uint8_t kSides[4][2] = {{1, 3}, {2, 0}, {3, 1}, {0, 2}};
    const uint8_t first = kSides[h][0], second = kSides[h][1];
    e.Heading = CanStep(e, first) ? first : CanStep(e, second) ? second : first;
    return;
  }
  // TurnChance works as a percentage: at 20, a draw of 20 or more walks straight on and a lower
  // one considers a turn.
  if (Int(double(Rnd()) * 100) >= e.TurnChance) {
    StepOn(e);
    return;
  }
  const uint8_t n = uint8_t(Int(double(Rnd()) * 4));
  // Turning right round or towards a blocked cell is refused, and the enemy walks on instead.
  // Drawing its own heading passes this test, so it then stands still until its next decision.
  if (n == (h + 2) % 4 || !CanStep(e, n)) {
    StepOn(e);
    return;
  }
  e.Heading = n;
}

int16_t Towards(int16_t value, int16_t target) {
  return int16_t(value + (value < target ? 1 : value > target ? -1 : 0));
}

void PlaceFrame(const WanderingEnemy& e, size_t i) {
  EnemyFrames[i].SetPosition(SceneFrame, e.PosX10 / 10.0f, e.Height100 / 100.0f, e.PosZ10 / 10.0f);
  EnemyFrames[i].SetOrientation(SceneFrame, float(e.FacingX) / 10.0f, 0, float(e.FacingZ) / 10.0f,
                                0, 1, 0);
}

}  // namespace

int16_t CanEnemyStep(int16_t& x, int16_t& y, int16_t& direction) {
  if (direction < 0 || direction > 3) return 0;
  const int tx = x + kFacingX[direction], ty = y + kFacingZ[direction];
  if (!Inside(tx, ty)) return 0;
  // The order matters: the target must be known to be on the grid before MapCells is read with it.
  if (MapCells(tx, ty, kFloorLayer) == kNoCell) return 0;
  // The enemy's own cell is on the grid whenever the target is one step away from it.
  if (Inside(x, y)) {
    const uint8_t wall = MapCells(x, y, kWallLayer + direction);
    if (wall == 0 || wall == 1) return 0;
  }
  for (size_t i = 0; i < 32; ++i) {
    const MapEventRecord& r = MapEvents[i];
    if (r.Present == -1 && r.X == tx && r.Y == ty) return 0;
  }
  // Enemies block by logical cell, not by drawn position. The player's cell is not tested, which
  // is what lets an enemy walk into a contact battle.
  for (const WanderingEnemy& e : MapEnemies)
    if (e.Active == -1 && e.X == tx && e.Y == ty) return 0;
  return -1;
}

void ResetEnemyStartState(WanderingEnemy& e, int index) {
  // The bob starts below 10 and rises, so it meets the turning points at 10 and -10 exactly;
  // AnimateEnemiesWith tests them for equality.
  e.Bob = int16_t(Int(double(Rnd()) * 10));
  e.BobStep = 1;
  e.PosX10 = 40.0f * float(e.X);
  e.PosZ10 = 40.0f * float(e.Y);
  e.Height100 = float(e.Bob);
  e.TurnChance = int16_t(Int(double(Rnd() * 25.0f)) + 10);
  e.FacingX = int16_t(10 * kFacingX[e.Heading & 3]);
  e.FacingZ = int16_t(10 * kFacingZ[e.Heading & 3]);
  PlaceFrame(e, size_t(index));
}

void RunContactBattle(int index) {
  SettleContactBattle(index, RunBattle(uint8_t(MapEnemies[size_t(index)].Kind)), InputCooldown);
}

void SettleContactBattle(int index, int16_t result, int16_t& cooldown) {
  WanderingEnemy& e = MapEnemies[size_t(index)];
  if (result == kNoBattle) {
    // The enemy still shares the player's cell, so without this pause the next pass would start
    // the battle again.
    e.Cooldown = 100;
  } else {
    e.Active = 0;
    // AnimateEnemiesWith skips inactive enemies, so the frame has to be moved away here; no later
    // pass will place it.
    EnemyFrames[size_t(index)].SetPosition(SceneFrame, 0, -50, 0);
  }
  cooldown = 5;
}

void UpdateEnemyAI() {
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    WanderingEnemy& e = MapEnemies[i];
    if (e.Active == -1 && e.Cooldown == 0) {
      // Contact is tested right after the decision and on the logical cell, so a battle can begin
      // before the enemy is seen to slide over.
      if (AtRest(e) && !FacesEdge(e)) Decide(e);
      // A lost battle has sent the game back to the title: no further battles.
      if (GameState.TitleState[kTitleNoBattles] != 2 && QuitToTitle != -1 &&
          e.X == GameState.PlayerTileX && e.Y == GameState.PlayerTileY && e.Cooldown == 0)
        RunContactBattle(int(i));
    }
    // This also runs in the pass that set the cool-down: 100 is already 99 when that pass ends.
    if (e.Cooldown > 0) --e.Cooldown;
  }
}

void AnimateEnemies() { AnimateEnemiesWith(true); }

void AnimateEnemiesWith(bool walk) {
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    WanderingEnemy& e = MapEnemies[i];
    if (e.Active != -1 || e.Cooldown != 0) continue;
    e.Bob = int16_t(e.Bob + e.BobStep);
    if (e.Bob == 10 || e.Bob == -10) e.BobStep = int16_t(-e.BobStep);
    e.Height100 = float(e.Bob);
    if (!walk) {
      PlaceFrame(e, i);
      continue;
    }
    const float targetX = 40.0f * float(e.X), targetZ = 40.0f * float(e.Y);
    // X is settled first, then Z, and only then the facing. Cells lie 40 apart in these units, so
    // Speed must divide 40: 4 arrives after ten calls, while 7 would swing around the target for
    // good.
    if (e.PosX10 / 10.0f != kCellSize * float(e.X)) {
      e.PosX10 += e.PosX10 < targetX ? float(e.Speed) : -float(e.Speed);
    } else if (e.PosZ10 / 10.0f != kCellSize * float(e.Y)) {
      e.PosZ10 += e.PosZ10 < targetZ ? float(e.Speed) : -float(e.Speed);
    } else {
      e.FacingX = Towards(e.FacingX, int16_t(10 * kFacingX[e.Heading & 3]));
      e.FacingZ = Towards(e.FacingZ, int16_t(10 * kFacingZ[e.Heading & 3]));
    }
    PlaceFrame(e, i);
  }
}
