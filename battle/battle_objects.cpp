// The battle's object pools: shots, sparks, hit flashes, damage numbers and vertex
// sparkles; each spawn takes the first free entry, and a full pool makes nothing.
#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/game_state.h"

namespace {

// Degrees to radians factor for the orbit angles, which Advance keeps in whole degrees.
constexpr double kPi = 3.1415926535;

// The pointer aims into the pool itself, so filling the entry also claims it. It is null when no
// entry has Active 0, so a caller must test it before writing.
template <class Pool>
auto* FirstFree(Pool& pool) {
  for (auto& entry : pool) {
    if (entry.Active == 0) return &entry;
  }
  // The cast gives the null the same type as &entry; with a bare nullptr the two returns would
  // deduce different types and the template would not compile.
  return static_cast<typename Pool::value_type*>(nullptr);
}

// Saturates instead of wrapping: 300 becomes 255, where a plain cast would give 44, and -5 becomes
// 0.
uint8_t Byte(int32_t v) { return uint8_t(std::clamp<int32_t>(v, 0, 255)); }

// One animation step each Period frames; an orbit replaces the straight step.
void Advance(BattleShot& s, float centreX, float centreY) {
  s.X += s.VX;
  s.Y += s.VY;
  ++s.Tick;
  // With an orbit, VX and VY are the radii of an ellipse around the centre, not speeds, and X and
  // Y are overwritten. Angle 350 with a step of 20 goes to 370 and wraps to 10.
  if (s.OrbitStep != 0) {
    s.Angle = int16_t(Mod(s.Angle + s.OrbitStep, 360));
    const double a = s.Angle * kPi / 180;
    s.X = float(s.VX * std::cos(a) + centreX);
    s.Y = float(s.VY * std::sin(a) + centreY);
  }
}

// Relies on Advance having counted Tick first: with Period 3 every third call moves to the next
// frame.
void Animate(BattleShot& s) {
  if (s.Tick == s.Period) {
    ++s.Frame;
    s.Tick = 0;
  }
}

}  // namespace

void SpawnEnemyShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                    int16_t element, int32_t damage, int16_t impact, int16_t status,
                    int16_t reflectable) {
  BattleShot* s = FirstFree(Battle().EnemyShots);
  if (s == nullptr) return;
  *s = BattleShot{};
  s->X = x;
  s->Y = y;
  s->VX = vx;
  s->VY = vy;
  s->OrbitStep = orbitStep;
  s->Period = Byte(period);
  s->Element = Byte(element);
  s->Impact = Byte(impact);
  s->Status = Byte(status);
  // Keeps the status at full width, while Status above holds it squeezed into 0-255.
  s->StatusCopy = status;
  s->Reflectable = reflectable;
  s->Active = -1;
  int32_t d = damage;
  // The reductions stack in this order and the byte limit comes last: damage 100 on a weakened
  // enemy is 75, and the title state then halves it to 37. Limiting first would lose the part
  // above 255 before it is reduced.
  if (Battle().EnemyWeakened == 1) d = CLng(d * 0.75);
  if (GameState.TitleState[10] == 2) d = IntDiv(d, 2);
  s->Damage = Byte(d);
}

void SpawnPlayerShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                     int16_t element, int16_t power, int16_t extra, int16_t homing, int16_t last) {
  BattleShot* s = FirstFree(Battle().PlayerShots);
  if (s == nullptr) return;
  *s = BattleShot{};
  s->X = x;
  s->Y = y;
  s->VX = vx;
  s->VY = vy;
  s->OrbitStep = orbitStep;
  s->Period = Byte(period);
  s->Element = Byte(element);
  s->Damage = Byte(power);
  s->Impact = Byte(extra);
  // The player's shots reuse this field for homing; a 1 makes MoveBattleObjects steer the shot at
  // the enemy.
  s->Status = Byte(homing);
  s->StatusCopy = homing;
  s->Reflectable = last;
  s->Active = -1;
}

void SpawnSparks(float x, float y) {
  // n is 2 to 4 and the loop includes both ends, so 3 to 5 sparks are tried.
  const int n = int(Int(3 * Rnd())) + 2;
  for (int i = 0; i <= n; ++i) {
    Particle* p = FirstFree(Battle().Particles);
    if (p == nullptr) continue;
    *p = Particle{};
    p->X = x;
    p->Y = y;
    p->VX = 8 * Rnd() - 4;
    p->VY = 8 * Rnd() - 4;
    p->Period = uint8_t(Int(3 * Rnd()) + 1);
    p->Active = -1;
  }
}

void SpawnHitFlash(float x, float y) {
  HitFlash* f = FirstFree(Battle().HitFlashes);
  if (f == nullptr) return;
  *f = HitFlash{x, y, 0, -1};
}

void SpawnDamageNumber(int16_t x, int16_t y, int16_t value) {
  DamageNumber* d = FirstFree(Battle().DamageNumbers);
  if (d != nullptr) *d = DamageNumber{16, -1, x, y, value};
  // Stands outside the null test, so the highest damage is recorded even when the pool has no room
  // to show the number.
  if (value > GameState.MaxDamage) GameState.MaxDamage = value;
}

void AddBattleVertexSparkle(float x, float y) {
  VertexSparkle* v = FirstFree(Battle().VertexSparkles);
  if (v == nullptr) return;
  *v = VertexSparkle{x, y, -1, 0};
}

// From Life 16 a number makes three bounces of 12, 4 and 2 pixels. The steps of each pair of cases
// cancel out, so it ends at the height it started from and is freed on its sixteenth call.
void MoveDamageNumbers() {
  for (DamageNumber& d : Battle().DamageNumbers) {
    if (d.Active == 0) continue;
    int dy = 0;
    switch (d.Life) {
      case 16:
      case 15:
      case 14:
      case 13:
        dy = -3;
        break;
      case 12:
      case 11:
      case 10:
      case 9:
        dy = 3;
        break;
      case 8:
      case 7:
        dy = -2;
        break;
      case 6:
      case 5:
        dy = 2;
        break;
      case 4:
      case 3:
        dy = -1;
        break;
      case 2:
      case 1:
        dy = 1;
        break;
      default:
        break;
    }
    d.Y = int16_t(d.Y + dy);
    --d.Life;
    if (d.Life == 0) d.Active = 0;
  }
}

void MoveBattleObjects() {
  BattleStateType& b = Battle();
  if (b.SpellGlowTimer > 0) --b.SpellGlowTimer;
  for (Particle& p : b.Particles) {
    if (p.Active == 0) continue;
    p.X += p.VX;
    p.Y += p.VY;
    ++p.Tick;
    if (p.Tick == p.Period) {
      ++p.Frame;
      p.Tick = 0;
    }
    // A spark lives for five frames of Period steps each, so Period 2 gives ten calls.
    if (p.Frame >= 5) p.Active = 0;
  }
  for (BattleShot& s : b.EnemyShots) {
    if (s.Active == 0) continue;
    Advance(s, b.EnemyOriginX, b.EnemyOriginY);
    Animate(s);
    // Enemy shots are dropped once outside the 320 by 240 screen. The player's shots below have no
    // such test here; in a boss battle BossResolveCollisions ends them at frame 8.
    if (s.X < 0 || s.X > 320 || s.Y < 0 || s.Y > 240) s.Active = 0;
  }
  // Dividing by 2.0 keeps the half pixel of an odd size.
  const float cx = float(b.EnemyX + b.EnemyWidth / 2.0);
  const float cy = float(b.EnemyY + b.EnemyHeight / 2.0);
  for (BattleShot& s : b.PlayerShots) {
    if (s.Active == 0) continue;
    Advance(s, b.CastX + s.OrbitOffsetX, b.CastY + s.OrbitOffsetY);
    if (s.Status == 1) {
      // Steering changes the speed after this frame's step, so it shows from the next one. The
      // pull is 2 a frame on each axis and nothing on an axis already level with the centre.
      if (cx > s.X) s.VX += 2;
      if (cx < s.X) s.VX -= 2;
      if (cy > s.Y) s.VY += 2;
      if (cy < s.Y) s.VY -= 2;
    }
    Animate(s);
  }
  for (HitFlash& f : b.HitFlashes) {
    if (f.Active == 0) continue;
    // A flash is counted through frames 1 and 2 and freed on the third call.
    if (++f.Frame >= 3) f.Active = 0;
  }
  MoveDamageNumbers();
}
