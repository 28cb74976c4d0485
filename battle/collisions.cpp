// Each frame's outcome: statuses counted, enemy shots blocked or hitting, player shots and
// the sword against the enemy.
#include <algorithm>

#include "battle/battle.h"
#include "battle/battle_records.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/game_state.h"
#include "shell/sound.h"

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, not a negative number.
int16_t Narrow(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

void AddMagicPoints(int32_t n) {
  BattleStateType& b = Battle();
  b.BattleMP = std::min<int16_t>(Narrow(b.BattleMP + n), b.BattleMaxMP);
}

}  // namespace

// The test uses the shot's centre, 16 in from its corner, and counts the box edges as inside.
bool InShieldBox(const BattleShot& s) {
  const ShieldBoxType& box = Battle().ShieldBox;
  const float cx = s.X + 16, cy = s.Y + 16;
  return box.Left <= cx && cx <= box.Right && box.Top <= cy && cy <= box.Bottom;
}

// Clearing Active leaves the rest of the record in place, so OnShieldBlock can still read the
// shot's position, element and Reflectable by index.
void BlockEnemyShot(int16_t i) {
  BattleStateType& b = Battle();
  BattleShot& s = b.EnemyShots[size_t(i)];
  s.Active = 0;
  PlaySound(14);
  SpawnSparks(s.X + 16, s.Y + 16);
  // Only the impact beyond CombatValues[10] moves the shield, in one of four random directions.
  // Impact 30 against 22 pushes it 8 pixels.
  if (s.Impact > b.CombatValues[10]) {
    const float k = float(s.Impact - b.CombatValues[10]);
    switch (int(Int(4 * Rnd()))) {
      case 0:
        b.ShieldX -= k;
        break;
      case 1:
        b.ShieldX += k;
        break;
      case 2:
        b.ShieldY -= k;
        break;
      default:
        b.ShieldY += k;
        break;
    }
  }
  OnShieldBlock(i);
  if (Hooks().ShotBlocked != nullptr) Hooks().ShotBlocked();
}

namespace {

// True when the hit leaves the player without hit points.
bool Hit(const BattleShot& s) {
  BattleStateType& b = Battle();
  GameStateType& g = GameState;
  b.PlayerHitFlash = 1;
  PlaySound(15);
  // With Reflectable at 0 the shot does full damage, past both barrier and resistance. For other
  // shots the barrier stops the damage, but the status and OnPlayerHit below still follow.
  if (s.Reflectable == 0) {
    b.BattleHP = Narrow(b.BattleHP - s.Damage);
    g.DamageTakenTotal = Mod(g.DamageTakenTotal + s.Damage, 200000000);
  } else if (b.BarrierTimer > 0) {
    PlaySound(14);
  } else {
    // A resistance flag of 1 halves the damage, so 30 takes 15. Elements above 6 share entry 6.
    const double q = 100 - 50 * b.ResistElementFlags[std::min<size_t>(s.Element, 6)];
    const double taken = q / 100 * s.Damage;
    b.BattleHP = CInt(b.BattleHP - taken);
    g.DamageTakenTotal = Mod(CLng(g.DamageTakenTotal + taken), 200000000);
  }
  // A deadly hit returns before the status and the on-hit bonuses are applied.
  if (b.BattleHP < 1) return true;
  ApplyShotStatus(s);
  OnPlayerHit();
  return false;
}

}  // namespace

void ApplyShotStatus(const BattleShot& s) {
  BattleStateType& b = Battle();
  // 255 means the shot carries no status. The size check has to come before the immunity lookup it
  // guards.
  if (s.Status != 255 && s.Status < b.StatusImmunities.size() &&
      b.StatusImmunities[s.Status] == 0) {
    switch (s.Status) {
      case 1:
        b.StatusTimers[1] = 40;
        break;
      // These two are set as flags rather than durations; ResolveCollisions counts down only
      // entries 1 and 4.
      case 2:
      case 3:
        b.StatusTimers[s.Status] = 1;
        break;
      case 4:
        b.StatusTimers[4] = 400;
        break;
      default:
        break;
    }
  }
}

void TestWallAgainst(const BattleShot& s) {
  WallRectType& w = Battle().WallRect;
  // Bottom doubles as the wall's presence: 0 means there is none, and stopping a shot sets it to
  // 0, so a wall lasts for one shot.
  if (w.Bottom == 0) return;
  const float cx = s.X + 16, cy = s.Y + 16;
  if (w.Left <= cx && cx <= w.Right && w.Top <= cy && s.Y <= w.Bottom) {
    PlaySound(14);
    SpawnSparks(cx, cy);
    w.Bottom = 0;
  }
}

int32_t ShotDamageAgainst(const EnemyRecord& e, const BattleShot& s) {
  const double rate = e.ElementRates[std::min<size_t>(s.Element, 10)] / 100.0;
  // The random factor runs from 0.90 to 1.09. With a factor of 1.00, damage 40, element rate 150
  // and magic rate 50, the result is 40 * 1.5 * 0.5 = 30.
  return CLng((Int(20 * Rnd()) + 90) / 100.0 * (rate * s.Damage) * (e.MagicRate / 100.0));
}

void StrikeWithShot(int16_t& hp, const EnemyRecord& e, const BattleShot& s, float cx, float cy) {
  const int32_t d = ShotDamageAgainst(e, s);
  hp = Narrow(int64_t(hp) - d);
  // Zero damage, as from an element rate of 0, shows sparks instead of a number.
  if (d != 0) {
    SpawnHitFlash(cx, cy);
    SpawnDamageNumber(CInt(cx), CInt(cy), Narrow(d));
  } else {
    PlaySound(14);
    SpawnSparks(cx, cy);
  }
}

int32_t SwordDamageAgainst(const EnemyRecord& e, bool armourBroken) {
  const BattleStateType& b = Battle();
  const WeaponRecord& w = WornWeapon();
  // Each stage below rounds to a whole number, so changing their order can change the result.
  int32_t d = CLng(w.Attack / 2.0 + GameState.SkillLevel[0] + b.SwordBonus);
  for (size_t j = 0; j <= 6; ++j) {
    // Several weapon elements multiply: rates of 150 and 50 together leave 75 percent.
    if (b.AttackElementFlags[j] == 1) d = CLng(d * double(e.ElementRates[j]) / 100);
  }
  // Damage grows with the charge: 60 at half charge becomes 30.
  d = CLng(double(b.ChargeValue) / b.ChargeMax * d);
  if (armourBroken) d = CLng(d * 1.3);
  d = CLng((Int(10 * Rnd()) + 95) / 100.0 * d * (e.PhysicalRate / 100.0));
  if (b.CriticalHit == 1) d = CLng(d * 1.5);
  if (GameState.TitleState[3] == 2)
    d = int32_t(std::clamp<int64_t>(int64_t(d) * 2, INT32_MIN, INT32_MAX));
  return d;
}

// Returns 255 while the fight goes on, 0 when the enemy is down and 1 when the player is. Enemy
// shots are settled first and return at once, so if both would fall in the same frame, the player
// loses.
uint8_t ResolveCollisions() {
  BattleStateType& b = Battle();
  const EnemyRecord& e = b.BattleEnemyData;
  uint8_t result = 255;
  b.PlayerHitFlash = 0;
  if (b.BattleMP < 0) b.BattleMP = 0;
  // Timers, decay, poison, phase.
  if (b.StatusTimers[1] > 0) --b.StatusTimers[1];
  if (b.StatusTimers[4] > 0) --b.StatusTimers[4];
  // Poison takes a point about once in 50 frames and leaves the last one alone.
  if (b.StatusTimers[2] == 1 && OneIn(50) && b.BattleHP != 1) --b.BattleHP;
  if (b.EnemyPoisoned == 1 && OneIn(50)) b.EnemyHP = Narrow(b.EnemyHP - 1);
  for (int16_t i = 0; i <= 2; ++i) {
    // The last threshold above the hit points wins: with 1000, 600 and 300, an enemy at 250 is in
    // phase 2. Changing only in state 0 keeps the phase steady through an attack, which looks up
    // its wait by phase when it ends.
    if (b.EnemyHP < e.PhaseThresholds[size_t(i)] && b.EnemyState == 0) b.EnemyPhase = i;
  }
  // Enemy shots.
  if (ResolveEnemyShots(Hit)) return 1;
  // Player shots.
  for (BattleShot& s : b.PlayerShots) {
    // A player's shot counts only on frame 8 and is used up there, hit or miss.
    if (s.Active == 0 || s.Frame != 8) continue;
    s.Active = 0;
    const float cx = s.X + 16, cy = s.Y + 16;
    if (b.EnemyX <= cx && cx <= b.EnemyX + b.EnemyWidth && b.EnemyY <= cy &&
        cy <= b.EnemyY + b.EnemyHeight) {
      StrikeWithShot(b.EnemyHP, e, s, cx, cy);
      if (b.EnemyHP < 1) result = 0;
    }
  }
  // The sword along the newest trail segment.
  if (b.BattleInputMode == 2) {
    // Six evenly spaced points are tested, so a fast stroke doesn't jump over the enemy: from 100
    // to 150 they are 100, 110 and so on to 150. SwingHits lets only the first one inside count.
    for (int k = 0; k <= 5; ++k) {
      const float px = b.TrailX[0] + (b.TrailX[1] - b.TrailX[0]) / 5 * float(k);
      const float py = b.TrailY[0] + (b.TrailY[1] - b.TrailY[0]) / 5 * float(k);
      if (!(b.EnemyX < px && px < b.EnemyX + b.EnemyWidth && b.EnemyY < py &&
            py < b.EnemyY + b.EnemyHeight && b.SwingHits < 1)) {
        continue;
      }
      if (Hooks().SwordLands != nullptr) Hooks().SwordLands();
      ++b.SwingHits;
      const int32_t d = SwordDamageAgainst(e, b.EnemyArmourBroken == 1);
      b.EnemyHP = Narrow(int64_t(b.EnemyHP) - d);
      if (d != 0) {
        SpawnDamageNumber(CInt(px - 16), CInt(py + 16), Narrow(d));
        SpawnHitFlash(px, py);
        // Coming after the damage, an armour break helps only later hits. Coming before the hit
        // point test below, an instant kill still ends the battle in this frame.
        ApplyWeaponAttribute();
      } else {
        SpawnSparks(px, py);
      }
      if (b.EnemyHP < 1) result = 0;
    }
  }
  return result;
}

void OnShieldBlock(int16_t shot) {
  BattleStateType& b = Battle();
  GameStateType& g = GameState;
  const BattleShot& s = b.EnemyShots[size_t(shot)];
  g.ShieldUseCount = Mod(g.ShieldUseCount + 1, 200000000);
  if (g.EquippedShield == 3 && g.EventVars[30] < 1000) ++g.EventVars[30];
  // The three slots add up. Codes 0-3 give magic points for elements 1-4, 4 and 6 answer only
  // shots with Reflectable -1, and 5 sends a shot back after any block.
  for (size_t slot = 3; slot <= 5; ++slot) {
    const int16_t c = b.CombatValues[slot];
    if (c < 0 || c > 6) continue;
    if (c == 5 || (c == 4 && s.Reflectable == -1)) {
      const float vx = 3 - 6 * Rnd();
      const float vy = 3 - 6 * Rnd();
      SpawnPlayerShot(s.X, s.Y, vx, vy, 0, 2, 0, 15, 0, 0, 0);
    } else if (c == 6) {
      if (s.Reflectable == -1) AddMagicPoints(3);
    } else if (c <= 3 && s.Element == c + 1) {
      AddMagicPoints(3);
    }
  }
}

// Equal codes stack: two slots with code 0 add 40 to the charge speed, up to the limit of 150. The
// sword bonus feeds SwordDamageAgainst.
void OnPlayerHit() {
  BattleStateType& b = Battle();
  for (size_t slot = 6; slot <= 8; ++slot) {
    if (b.CombatValues[slot] == 0)
      b.ChargeSpeed = std::min<int16_t>(Narrow(b.ChargeSpeed + 20), 150);
    if (b.CombatValues[slot] == 1) b.SwordBonus = Narrow(b.SwordBonus + 5);
  }
}

void ApplyWeaponAttribute() {
  BattleStateType& b = Battle();
  // The attribute needs a full charge, unless TitleState[2] is 2.
  if (!(GameState.TitleState[2] == 2 || b.ChargeValue == b.ChargeMax)) return;
  switch (b.CombatValues[0]) {
    case 0:
      b.EnemyStun = 40;
      break;
    case 1:
      b.EnemyWeakened = 1;
      break;
    case 2:
      b.EnemyArmourBroken = 1;
      break;
    case 5:
      AddMagicPoints(15);
      break;
    case 6:
      if (OneIn(8)) b.EnemyHP = 0;
      break;
    case 7:
      b.EnemyPoisoned = 1;
      break;
    default:
      break;
  }
}

// The caller supplies the damage rule through hit, which returns true when the player is out of
// hit points; the remaining shots are then left as they are.
bool ResolveEnemyShots(bool (*hit)(const BattleShot&)) {
  BattleStateType& b = Battle();
  for (int16_t i = 0; i < kEnemyShotPool; ++i) {
    BattleShot& s = b.EnemyShots[size_t(i)];
    if (s.Active == 0) continue;
    // On frames 6 and 7 a shot can be blocked but can't hurt yet. Frame 8 settles it: blocked if
    // the shield covers it in input mode 0, otherwise a hit.
    if (s.Frame == 6 || s.Frame == 7) {
      if (InShieldBox(s) && b.BattleInputMode == 0) BlockEnemyShot(i);
    } else if (s.Frame == 8) {
      s.Active = 0;
      if (InShieldBox(s) && b.BattleInputMode == 0) {
        BlockEnemyShot(i);
      } else if (hit(s)) {
        return true;
      }
      TestWallAgainst(s);
    }
  }
  return false;
}
