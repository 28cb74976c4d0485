// The enemy side of a boss battle: each slot's choices, moves, preparation and attacks,
// and the frame's hits against the player and against every slot.
#include <algorithm>
#include <string>

#include "battle/battle_records.h"
#include "battle/boss_battle.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

// Holds a value at the 16-bit limits instead of wrapping, so 40000 becomes 32767.
int16_t Narrow(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

std::string Who(int16_t slot) { return "the boss record of slot " + std::to_string(slot); }

// The index is unchecked: pass a kind from KindOf, and not the move or special kinds, which have
// no attack record.
const EnemyAttackRecord& AttackRecord(int16_t kind) { return EnemyAttackTable[size_t(kind)]; }

// Needs a chosen attack, because 255 is refused as an error. The result depends on the current
// phase, so it can change while the same choice is being carried out.
int16_t KindOf(int16_t slot, const BossSlot& s) {
  return ChoiceKindOf(BossEnemyData[size_t(slot)], s.Phase, s.ChosenAttack, Who(slot));
}

// Sets the target, the state and, for most variants, StepY. StepX is left to Choose, which works
// it out from the target afterwards.
void Move(int16_t slot, BossSlot& s, const EnemyRecord& e) {
  const int16_t v = BossSlots.BossVariant;
  if (v == 2) {
    // The left head aims at X 16 to 105 and the right one at 152 to 241, so their targets never
    // cross.
    s.TargetX = float(Int(Rnd() * 90) + (slot == 0 ? 16 : 152));
    s.TargetY = float(Int(Rnd() * 90) + 32);
    s.State = 1;
    s.StepY = (s.TargetY - s.Y) / 8;
  } else if (v == 3) {
    s.TargetX = float(Int(Rnd() * 48) + 80);
    s.TargetY = float(Int(Rnd() * 32) + 32);
    s.State = 1;
    s.StepY = (s.TargetY - s.Y) / 8;
  } else if (v == 4 && slot != 0) {
    if (Int(Rnd() * 2) != 0) {
      s.TargetX = float(s.X - Int(Rnd() * 12) - 4);
      s.State = 2;
    } else {
      s.TargetX = float(s.X + Int(Rnd() * 12) + 4);
      s.State = 1;
    }
    s.TargetY = float(Int(Rnd() * 32) + s.Y - 16);
    s.StepY = (s.TargetY - s.Y) / 8;
  } else if (v == 5) {
    // The crawler's parts stay in state 0, and Choose still gives them the move's wait.
    if (slot != 0) return;
    if (Int(Rnd() * 2) != 0) {
      s.TargetX = float(s.X - e.MoveMinX - Int(e.MoveMaxX * double(Rnd())));
    } else {
      s.TargetX = float(s.X + e.MoveMinX + Int(e.MoveMaxX * double(Rnd())));
    }
    s.TargetX = std::clamp(s.TargetX, 48.0f, 160.0f);
    s.State = 1;
    // Restarts the jump counter that Travel steps through.
    s.VariantA = 0;
  } else {
    if (Int(Rnd() * 2) != 0) {
      // With limits 20 and 60 and a random value of 0.5 the slot moves 40 pixels. The target is
      // then kept between 16 and 304 less the frame width.
      s.TargetX = float(s.X - e.MoveMinX - Int((e.MoveMaxX - e.MoveMinX) * double(Rnd())));
      s.State = 2;
    } else {
      s.TargetX = float(s.X + e.MoveMinX + Int((e.MoveMaxX - e.MoveMinX) * double(Rnd())));
      s.State = 1;
    }
    if (s.TargetX < 16) {
      s.TargetX = 16;
    } else if (s.TargetX > 304 - e.FrameWidth) {
      s.TargetX = float(304 - e.FrameWidth);
    }
    s.StepY = 0;
  }
}

void Choose(int16_t slot, BossSlot& s, const EnemyRecord& e) {
  s.PrepProgress = 0;
  // n is 0 to 100 and is compared with the running sums. Chances 30, 20 and 50 give choice 0 up to
  // 30, choice 1 up to 50 and choice 2 up to 100; if no sum reaches n, choice 5 is left.
  const auto n = int32_t(Int(101 * Rnd()));
  int16_t c = 5;
  for (int16_t i = 0; i <= 4; ++i) {
    if (n <= ChanceSumOf(e, s.Phase, i, Who(slot))) {
      c = i;
      break;
    }
  }
  // Called for its check alone: the loop may stop early, and this makes a total above 255 an error
  // whatever n was.
  ChanceSumOf(e, s.Phase, 5, Who(slot));
  s.ChosenAttack = c;
  const int16_t k = KindOf(slot, s);
  if (k == kSpecialAttack) {
    s.PrepTime = 30;
    s.State = 3;
  } else if (k == kMoveAttack) {
    Move(slot, s, e);
    const bool jumper = BossSlots.BossVariant == 5 && slot == 0;
    // A jump moves sideways on 24 of its frames in Travel, so the divisor has to match that count.
    s.StepX = (s.TargetX - s.X) / (jumper ? 24 : 8);
    s.FrameCounter = 0;
    // Read before the choice is cleared on the next line, since 255 is no valid index.
    s.Wait = e.AttackWaits(size_t(c), size_t(s.Phase));
    s.ChosenAttack = 255;
  } else {
    s.PrepTime = AttackRecord(k).PrepTime;
    s.State = 3;
  }
}

// A phase raised while the slot prepares or attacks (a fallen head raises the other's)
// can turn its choice into a sideways move, which has no attack to go on with: the slot
// goes back to waiting as after a move.
bool DroppedForAMove(BossSlot& s, const EnemyRecord& e, int16_t kind) {
  // After a true result the choice is gone, so the caller must return without using it.
  if (kind != kMoveAttack) return false;
  s.Wait = e.AttackWaits(size_t(s.ChosenAttack), size_t(s.Phase));
  s.ChosenAttack = 255;
  s.State = 0;
  s.NameShown = 0;
  return true;
}

void Prepare(int16_t slot, BossSlot& s, const EnemyRecord& e) {
  const int16_t k = KindOf(slot, s);
  if (DroppedForAMove(s, e, k)) return;
  s.PrepProgress = Narrow(int32_t(s.PrepProgress) + e.ChargeSpeed);
  // The name is announced once, when 70 or less is left: with time 200 and speed 10, at progress
  // 130. The special attack is ruled out first because it has no record to take a name from.
  if (k != kSpecialAttack && s.PrepTime - s.PrepProgress <= 70 && s.NameShown == 0) {
    ShowTickerMessage(AttackRecord(k).Name);
    PlaySound(24);
    s.NameShown = -1;
  }
  if (s.PrepProgress >= s.PrepTime) {
    s.NameShown = 0;
    s.State = 4;
    if (BossSlots.BossVariant == 2) s.Y += 10;
    // Fixed after the head's 10-pixel lunge, so it is the centre of the attacking position. Slot
    // 0's centre is what BossPublishAimPoints hands out as the orbit centre.
    s.CentreX = float(s.X + e.FrameWidth / 2.0);
    s.CentreY = float(s.Y + e.FrameHeight / 2.0);
    s.FrameCounter = 0;
  }
}

void FireStep(const BossSlot& s, const EnemyRecord& e, const EnemyAttackRecord& a, int16_t kind,
              int step) {
  const AttackStep& st = a.Steps[size_t(step)];
  const auto where = [&] {
    return DataTablePath(kEnemyAttackTableFile) + ": attack kind " + std::to_string(kind) +
           ", step " + std::to_string(step) + ": ";
  };
  if (st.Element < 0 || st.Element > 6) {
    throw DataError(where() + "element code " + std::to_string(st.Element) + " is none of 0-6");
  }
  if (st.Status != 255 && (st.Status < 0 || st.Status > 4)) {
    throw DataError(where() + "status " + std::to_string(st.Status) + " is none of 0-4, 255");
  }
  // Sounds are stored one higher, which leaves 0 for silence: 5 plays sound 4.
  if (st.Sound != 0) PlaySound(uint8_t(std::clamp<int16_t>(int16_t(st.Sound - 1), 0, 255)));
  // Weakened 1 halves the attack: 80 becomes 40, and a step of power 150 then does 60.
  const double strength = (100 - 50 * int32_t(s.Weakened)) * int32_t(e.Attack) / 100.0;
  const int32_t damage = CLng(strength * st.Power / 100.0);
  float x, y;
  // Offsets count from the screen centre for an anchored attack, otherwise from the slot's centre.
  if (a.ScreenAnchored == -1) {
    x = 160 + st.OffsetX;
    y = 120 + st.OffsetY;
  } else {
    x = float(s.X + s.Width / 2.0 + st.OffsetX);
    y = float(s.Y + s.Height / 2.0 + st.OffsetY);
  }
  BossSpawnEnemyShot(x, y, st.VelocityX, st.VelocityY, st.OrbitStep, st.FramePeriod, st.Element,
                     damage, st.Impact, st.Status, a.Reflectable);
}

void Attack(int16_t slot, BossSlot& s, const EnemyRecord& e) {
  const int16_t k = KindOf(slot, s);
  if (DroppedForAMove(s, e, k)) return;
  ++s.FrameCounter;
  if (k == kSpecialAttack) {
    // Prepare set the counter to 0, so the first call sees 1 and the single shot is fired then.
    if (s.FrameCounter != 1) return;
    PlaySound(26);
    const float vx = Rnd() * 5 - 2.5f;
    const float vy = Rnd() * 5 - 2.5f;
    // Between 90 and 109 percent of the attack value.
    const int32_t damage = CLng((Int(Rnd() * 20) + 90) / 100.0 * e.Attack);
    // The last argument, reflectable 0, leads to HitPlayer's first branch, where neither barrier
    // nor resistance counts.
    BossSpawnEnemyShot(float(s.X + e.FrameWidth / 2.0), float(s.Y + e.FrameHeight / 2.0), vx, vy, 0,
                       s.SpecialShotPeriod, 0, damage, e.Attack, 255, 0);
    s.Wait = int16_t(Int(Rnd() * 10) + 20);
    s.State = 0;
    return;
  }
  const EnemyAttackRecord& a = AttackRecord(k);
  bool more = false;
  for (const AttackStep& st : a.Steps) {
    // A step still to come keeps the slot in state 4.
    if (st.FireFrame > s.FrameCounter) {
      more = true;
      break;
    }
  }
  if (!more) {
    s.Wait = e.AttackWaits(size_t(s.ChosenAttack), size_t(s.Phase));
    // Going idle before the loop below doesn't lose this frame's shots, because the record and
    // kind are already held in locals.
    s.State = 0;
    if (BossSlots.BossVariant == 3 && k == 21) s.VariantA = 2;
  }
  // Several steps may share a frame, so the loop goes through the whole list.
  for (int i = 0; i < 15; ++i) {
    if (a.Steps[size_t(i)].FireFrame == s.FrameCounter) FireStep(s, e, a, k, i);
  }
}

void Travel(int16_t slot, BossSlot& s) {
  const int16_t v = BossSlots.BossVariant;
  if (v == 1) {
    // Variant 1 ignores the target chosen in Move and appears at a random place in a single call.
    s.X = float(Int(Rnd() * 224) + 48);
    s.Y = float(Int(Rnd() * 144) + 48);
    PlaySound(3);
    s.State = 0;
  } else if (v == 5) {
    if (slot != 0) return;
    const int16_t n = s.VariantA;
    // The jump by counter: 0 to 4 crouches and sets the speed to 12, 5 to 16 rises by 12 down to
    // 1, 78 pixels in all, 17 to 28 falls by 0 up to 11, and 29 to 32 rests at Y 180, the height
    // set at the start. After that the slot is idle.
    if (n <= 4) {
      s.VariantA = int16_t(n + 1);
      s.StepY = 12;
      return;
    }
    if (n > 32) {
      s.State = 0;
      return;
    }
    if (n <= 16) {
      s.X += s.StepX;
      s.Y -= s.StepY;
      s.StepY -= 1;
      s.State = 2;
    } else if (n <= 28) {
      s.X += s.StepX;
      s.Y += s.StepY;
      s.StepY += 1;
      s.State = 2;
    } else {
      s.Y = 180;
      s.State = 1;
    }
    s.VariantA = int16_t(n + 1);
  } else {
    s.X += s.StepX;
    s.Y += s.StepY;
    // The first four calls take two steps and the fifth takes one, so a move starts fast and slows
    // before the slot goes idle.
    if (s.FrameCounter < 4) {
      s.X += s.StepX;
      s.Y += s.StepY;
    }
    ++s.FrameCounter;
    if (s.FrameCounter == 5) s.State = 0;
  }
}

}  // namespace

void BossUpdateEnemy(int16_t& slot) {
  if (slot < 0 || slot >= kBossSlotCount) return;
  BossSlot& s = BossSlots.Slot[size_t(slot)];
  const EnemyRecord& e = BossEnemyData[size_t(slot)];
  if (s.Weakened == 1 && OneIn(20)) s.Weakened = 0;
  if (s.ArmourBroken == 1 && OneIn(20)) s.ArmourBroken = 0;
  switch (s.State) {
    case 0:
      // -1 is not lowered further, or it would become -2, which RunBossBattle skips for good. A
      // wait that reaches 0 goes on to Choose in the same frame.
      if (s.Wait != -1) s.Wait = Narrow(int32_t(s.Wait) - 1);
      if (s.Wait > 0) return;
      Choose(slot, s, e);
      break;
    case 1:
    case 2:
      Travel(slot, s);
      break;
    case 3:
      Prepare(slot, s, e);
      break;
    case 4:
      Attack(slot, s, e);
      break;
    default:
      break;
  }
}

namespace {

// True when the hit leaves the player without hit points. A barrier stops a magical shot
// silently but for its own sound; a hurt player flashes after the damage is taken.
bool HitPlayer(const BattleShot& s) {
  BattleStateType& b = Battle();
  GameStateType& g = GameState;
  // Shots with Reflectable 0 do their full damage even while a barrier is up.
  if (s.Reflectable == 0) {
    b.BattleHP = Narrow(int32_t(b.BattleHP) - s.Damage);
    g.DamageTakenTotal = Mod(g.DamageTakenTotal + s.Damage, 200000000);
    b.PlayerHitFlash = 1;
    PlaySound(15);
  } else if (b.BarrierTimer > 0) {
    PlaySound(14);
  } else {
    // Each resistance flag takes off 35 percent, so a damage of 40 becomes 26. The index is held
    // to 6, the highest element code.
    const double q = 100 - 35 * b.ResistElementFlags[std::min<size_t>(s.Element, 6)];
    const double taken = q / 100 * s.Damage;
    b.BattleHP = Narrow(CLng(b.BattleHP - taken));
    g.DamageTakenTotal = Mod(g.DamageTakenTotal + CLng(taken), 200000000);
    b.PlayerHitFlash = 1;
    PlaySound(15);
  }
  // Tested before the status is applied, so a deadly hit goes straight back as a loss.
  if (b.BattleHP < 1) return true;
  ApplyShotStatus(s);
  BossOnPlayerHit();
  return false;
}

// The edges count as inside here, unlike the strict test used for the sword.
bool Contains(const BossSlot& s, float x, float y) {
  return s.X <= x && x <= s.X + s.Width && s.Y <= y && y <= s.Y + s.Height;
}

bool ContainsStrictly(const BossSlot& s, float x, float y) {
  return s.X < x && x < s.X + s.Width && s.Y < y && y < s.Y + s.Height;
}

}  // namespace

uint8_t BossResolveCollisions() {
  BattleStateType& b = Battle();
  uint8_t result = 255;
  // Cleared each frame before the shots are tested, so the flash lasts for the frame of the hit.
  b.PlayerHitFlash = 0;
  if (b.BattleMP < 0) b.BattleMP = 0;
  if (b.StatusTimers[1] > 0) --b.StatusTimers[1];
  if (b.StatusTimers[4] > 0) --b.StatusTimers[4];
  // This drain stops at 1 hit point, so it can't defeat the player.
  if (b.StatusTimers[2] == 1 && OneIn(50) && b.BattleHP != 1) --b.BattleHP;
  for (int i = 0; i < kBossSlotCount; ++i) {
    BossSlot& s = BossSlots.Slot[size_t(i)];
    if (s.Active != -1) continue;
    const EnemyRecord& e = BossEnemyData[size_t(i)];
    for (int16_t p = 0; p <= 2; ++p) {
      // Phases change in state 0 and only upwards here. With thresholds 60 for phase 1 and 30 for
      // phase 2, a slot falling from 70 to 20 passes both in one frame, because p counts up.
      if (s.HP < e.PhaseThresholds[size_t(p)] && s.Phase < p && s.State == 0) s.Phase = p;
    }
  }
  // A loss returns before the player's shots and sword are looked at, so it outranks a win in the
  // same frame.
  if (ResolveEnemyShots(HitPlayer)) return 1;
  for (BattleShot& s : b.PlayerShots) {
    // A player's shot strikes in frame 8 alone and is freed then, hit or miss.
    if (s.Active == 0 || s.Frame != 8) continue;
    s.Active = 0;
    const float cx = s.X + 16, cy = s.Y + 16;
    // There is no break after a hit, so one shot strikes every active slot that contains its
    // centre.
    for (int i = 0; i < kBossSlotCount; ++i) {
      BossSlot& slot = BossSlots.Slot[size_t(i)];
      if (slot.Active != -1 || !Contains(slot, cx, cy)) continue;
      const EnemyRecord& e = BossEnemyData[size_t(i)];
      StrikeWithShot(slot.HP, e, s, cx, cy);
      if (slot.HP < 1) result = 0;
    }
  }
  if (b.BattleInputMode == 2) {
    // Samples six evenly spaced points along the blade, both trail ends included.
    for (int k = 0; k <= 5; ++k) {
      const float px = b.TrailX[0] + (b.TrailX[1] - b.TrailX[0]) / 5 * float(k);
      const float py = b.TrailY[0] + (b.TrailY[1] - b.TrailY[0]) / 5 * float(k);
      // Counts down so that a helper lying over slot 0 takes the blow, matching the drawing order
      // in which higher slots come on top.
      for (int16_t i = kBossSlotCount - 1; i >= 0; --i) {
        BossSlot& slot = BossSlots.Slot[size_t(i)];
        // Once SwingHits is 1 the remaining points and slots are passed over, so one swing doesn't
        // hit several times.
        if (slot.Active != -1 || !ContainsStrictly(slot, px, py) || b.SwingHits >= 1) continue;
        ++b.SwingHits;
        const int32_t d = SwordDamageAgainst(BossEnemyData[size_t(i)], slot.ArmourBroken == 1);
        slot.HP = Narrow(int64_t(slot.HP) - d);
        if (d != 0) {
          BossSpawnDamageNumber(CInt(px - 16), CInt(py + 16), Narrow(d));
          BossSpawnHitFlash(px, py);
          // The callee takes a reference, so it gets a copy and can't change the loop counter.
          int16_t hit = i;
          BossApplyWeaponAttribute(hit);
        } else {
          BossSpawnSparks(px, py);
        }
        if (slot.HP < 1) result = 0;
      }
    }
  }
  return result;
}
