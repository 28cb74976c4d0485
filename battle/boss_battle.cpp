// The boss battle loop, its per-kind set-up, the victory test and screen, and what the
// battle carries back into the game.
#include "battle/boss_battle.h"

#include <algorithm>
#include <string>

#include "battle/battle_records.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "world/areas.h"
#include "world/backdrops.h"
#include "world/map_state.h"

BattleStateType BossBattleState;
std::array<EnemyRecord, kBossSlotCount> BossEnemyData{};
BossSlotsType BossSlots;
std::array<AuraParticle, kAuraParticles> ElementAura{};

namespace {

BossSlot& S(int i) { return BossSlots.Slot[size_t(i)]; }

void EndFrame() {
  PresentFrame();
  DoEvents();
}

// Reads the slot's record (the file is opened afresh for it) and gives the slot its size
// and hit points; `columns` frames of the picture go into picture slot 6 + slot.
void SetUpSlot(int slot, int32_t record, int columns) {
  // The fresh read also drops the Attack reduction that BossSetUpBattle wrote into the earlier
  // copy, so it does not pile up between battles.
  BossEnemyData[size_t(slot)] = ReadEnemyKind(record);
  const EnemyRecord& e = BossEnemyData[size_t(slot)];
  // With 0 columns the caller supplies the picture itself. Otherwise a record 48 wide with 5
  // columns gets a surface 240 wide.
  if (columns > 0) {
    const auto pic = uint8_t(6 + slot);
    CreatePictureSurface(pic,
                         int16_t(std::clamp<int32_t>(columns * int32_t(e.FrameWidth), 0, 32767)),
                         e.FrameHeight);
    LoadPictureToSurface(pic, e.Picture + ".bmp", 0, 0, double(columns) * e.FrameWidth,
                         e.FrameHeight);
  }
  BossSlot& s = S(slot);
  s.Height = e.FrameHeight;
  s.Width = e.FrameWidth;
  s.MaxHP = s.HP = e.HP;
}

// Must follow SetUpSlot, because the callers work out x and y from the size set there and
// EscapeClicks comes from the record read there. CombatValues[13] is one value for the whole
// battle, so the slot placed last decides it.
void Place(int slot, double x, double y, int16_t wait) {
  BossSlot& s = S(slot);
  s.X = float(x);
  s.Y = float(y);
  s.Wait = wait;
  s.ChosenAttack = 255;
  s.State = 0;
  s.Active = -1;
  s.SpecialShotPeriod = 2;
  BossBattleState.CombatValues[13] = BossEnemyData[size_t(slot)].EscapeClicks;
}

int16_t Wait50() { return int16_t(Int(Rnd() * 50)); }

// Bottom centre, as an ordinary enemy stands.
void PlaceCentred(int slot, double bottom, int16_t wait) {
  const BossSlot& s = S(slot);
  Place(slot, 160 - s.Width / 2.0, bottom - 1.25 * s.Height, wait);
}

void ExtraPicture(uint8_t pic, const char* file, int16_t sw, int16_t sh, int16_t w, int16_t h) {
  CreatePictureSurface(pic, sw, sh);
  LoadPictureToSurface(pic, file, 0, 0, w, h);
}

// The heads are centred on x 112 and 208, so one 64 wide starts at 80 or 176. Slot 0 waits 0 to 39
// and slot 1 80 to 119, which keeps them from starting together.
void SetUpTwoHeads(int32_t left, int32_t right, const char* neck) {
  for (int i = 0; i <= 1; ++i) {
    SetUpSlot(i, i == 0 ? left : right, 5);
    const BossSlot& s = S(i);
    Place(i, 112 - s.Width / 2.0 + 96 * i, 200 - 1.25 * s.Height,
          int16_t(Int(Rnd() * 40) + 80 * i));
    S(i).VariantA = 255;
    S(i).VariantB = 0;
  }
  ExtraPicture(8, neck, 192, 64, 192, 64);
}

// The sheet fills picture slot 6 here, so SetUpSlot gets 0 columns for slot 0 and leaves it alone.
// The records are consecutive: a body of 27 takes 28 and 29 for the other two slots.
void SetUpCrawler(int32_t body, const char* sheet) {
  ExtraPicture(6, sheet, 720, 120, 720, 120);
  for (int i = 0; i <= 2; ++i) {
    SetUpSlot(i, body + i, i == 0 ? 0 : 5);
    const BossSlot& s = S(i);
    if (i == 0) {
      Place(0, 160 - s.Width / 2.0, 180, Wait50());
    } else {
      // Needs slot 0 to be placed first: a body at x 120 puts the other two at 96 and 192.
      Place(i, S(0).X + (i == 1 ? -24 : 72), 116, Wait50());
    }
  }
}

void ShiftActiveMapEnemies(float dy) { ShiftMapEnemies(dy); }

}  // namespace

// The values are copies and the slots move, so this has to run again right before shared code that
// aims. The clamp keeps a stray TargetSlot within the five slots.
void BossPublishAimPoints() {
  BattleStateType& b = BossBattleState;
  const BossSlot& t = S(std::clamp<int16_t>(BossSlots.TargetSlot, 0, kBossSlotCount - 1));
  b.EnemyX = t.X;
  b.EnemyY = t.Y;
  b.EnemyWidth = t.Width;
  b.EnemyHeight = t.Height;
  b.EnemyOriginX = S(0).CentreX;
  b.EnemyOriginY = S(0).CentreY;
}

void BossSetUpBattle(uint8_t& kind) {
  ActiveBattle = &BossBattleState;
  BattleStateType& b = BossBattleState;
  SetUpBattlePlayer(true);
  // The ordinary enemy's statuses never act on a boss battle.
  b.EnemyWeakened = b.EnemyArmourBroken = b.EnemyPoisoned = b.EnemyStun = 0;
  // The slots outlive a battle. Active 0 and Wait -2 keep an earlier boss's parts out of this one;
  // slots this kind does not fill keep their old HP and size, so go by Active.
  for (BossSlot& s : BossSlots.Slot) {
    s.Active = 0;
    s.Wait = -2;
    s.Phase = 0;
    s.NameShown = 0;
    s.Weakened = 0;
    s.ArmourBroken = 0;
  }
  switch (kind) {
    case 0:
      for (int i = 0; i <= 2; ++i) {
        SetUpSlot(i, i == 0 ? 3 : 4, 5);
        PlaceCentred(i, 240, Wait50());
      }
      break;
    case 1:
      for (int i = 0; i <= 4; ++i) {
        SetUpSlot(i, i == 0 ? 9 : 10, i == 0 ? 5 : 9);
        // Slots 1 to 4 take part from the start, but while Wait is -2 the main loop does not run
        // BossUpdateEnemy on them.
        PlaceCentred(i, 240, i == 0 ? Wait50() : int16_t(-2));
      }
      break;
    case 2:
      SetUpTwoHeads(13, 14, "enemy92.bmp");
      break;
    case 12:
      SetUpTwoHeads(37, 38, "enemy32.bmp");
      break;
    case 3:
      for (int i = 0; i <= 1; ++i) {
        SetUpSlot(i, i == 0 ? 19 : 21, 5);
        Place(i, 112, 32, 80);
        S(i).VariantA = 0;
        S(i).VariantB = 80;
      }
      ExtraPicture(8, "enemy93.bmp", 320, 249, 320, 200);
      break;
    case 4:
      for (int i = 0; i <= 4; ++i) {
        SetUpSlot(i, i == 0 ? 25 : 26, 5);
        PlaceCentred(i, 200, Wait50());
        // Place has just made the slot active; slots 1 to 4 are loaded but start outside the
        // battle.
        if (i != 0) S(i).Active = 0;
      }
      S(0).Active = -1;
      // A boss battle takes the record's clicks as they are: no title bonus.
      b.CombatValues[13] = BossEnemyData[0].EscapeClicks;
      break;
    case 5:
      SetUpCrawler(27, "enemy60.bmp");
      break;
    case 15:
      SetUpCrawler(34, "enemy63.bmp");
      break;
    case 6:
      for (int i = 0; i <= 2; ++i) {
        SetUpSlot(i, i == 0 ? 30 : 31, 0);
        if (i == 0) {
          Place(0, 80, 48, Wait50());
        } else {
          Place(i, 160, 120, Wait50());
        }
      }
      S(0).Phase = 1;
      S(0).VariantB = 0;
      CreatePictureSurface(6, 700, 198);
      LoadPictureToSurface(6, BossEnemyData[0].Picture + ".bmp", 0, 0, 700, 198);
      break;
    default:
      break;
  }
  BossSlots.TargetSlot = 0;
  const int16_t r = b.CombatValues[11];
  for (int i = 0; i < kBossSlotCount; ++i) {
    if (S(i).Active != -1) continue;
    EnemyRecord& e = BossEnemyData[size_t(i)];
    // CombatValues[11] takes away at most half of the attack: 100 becomes 70 for a value of 30,
    // but 50 for 60. Slots that are not active yet were skipped above and keep their record's
    // Attack.
    if (e.Attack * 0.5 >= r) {
      e.Attack = int16_t(std::clamp<int32_t>(e.Attack - r, INT16_MIN, INT16_MAX));
    } else {
      e.Attack = CInt(e.Attack * 0.5);
    }
  }
  // Kinds 12 and 15 become variants 2 and 5, so they share the victory test of kinds 2 and 5.
  BossSlots.BossVariant = int16_t(Mod(kind, 10));
}

int16_t RunBossBattle(uint8_t& kind) {
  BattleStateType* const previous = ActiveBattle;
  BattleStateType& b = BossBattleState;
  BossSetUpBattle(kind);
  // Undone by the shift of 10 after the loop. Leave the loop with break: a return inside it would
  // skip that shift, the reloading of the pictures and the restoring of ActiveBattle.
  ShiftActiveMapEnemies(-10);
  Render3DView();
  b.BattleStartTime = timeGetTime();
  PlaySound(9);
  PlayMusic(kind == 3 ? "divined_terror.mid" : "chaos.mid");
  FillRect(255, 255, 255, 0, 0, 320, 240);
  PresentFrame();

  int16_t result = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    if (b.BarrierTimer > 0) --b.BarrierTimer;
    if (GameState.EquippedArmour == 10 && OneIn(30)) {
      b.BattleHP =
          std::min<int16_t>(int16_t(std::min<int32_t>(b.BattleHP + 1, INT16_MAX)), b.BattleMaxHP);
    }
    bool escaped = false;
    switch (b.BattleInputMode) {
      case 0:
        BossUpdateAimMode();
        break;
      case 1:
        BossUpdateSwordCharge();
        break;
      case 2:
        BossUpdateSwordSwing();
        break;
      case 3:
        BossUpdateMagicDrawing();
        break;
      case 4:
        escaped = BossUpdateEscape() == 1;
        break;
      default:
        break;
    }
    // An escape is settled before enemies and shots act in this frame, so they cannot turn it into
    // a defeat.
    if (escaped) {
      PlaySound(16);
      result = 2;
      break;
    }
    for (int16_t slot = 0; slot < kBossSlotCount; ++slot) {
      if (S(slot).Active == -1 && S(slot).Wait != -2) BossUpdateEnemy(slot);
    }
    RunBossVariantBehaviour();
    BossUpdateSpellEffect();
    BossMoveBattleObjects();
    const uint8_t state = BossResolveCollisions();
    // IsBossDefeated also changes slots and plays sounds, so it is called when the collisions
    // report a fallen slot, not as a plain query every frame.
    if (state == 0 && IsBossDefeated() == -1) {
      BossShowVictory();
      result = 0;
      break;
    }
    if (state == 1) {
      result = 1;
      break;
    }
    BossDrawBattle();
    EndFrame();
  }

  BossEndBattleEffects();
  ShiftActiveMapEnemies(10);
  PlayAreaMusic(GameState.CurrentMapName);
  // Slot 8 may still hold a neck or part picture from the battle, so the area's map goes back into
  // it before the automap is redrawn.
  CreatePictureSurface(8, 120, 144);
  LoadPictureToSurface(8, "hmap" + std::to_string(GameState.AreaIndex) + ".bmp", 0, 0, 120, 144);
  // The parts' pictures took slots 6-10: the map's backdrop comes back too.
  LoadBackdrop(GameState.CurrentMapName);
  RedrawAutomap();
  ActiveBattle = previous;
  return result;
}

int16_t IsBossDefeated() {
  switch (BossSlots.BossVariant) {
    case 2: {
      // A head that falls alone drops towards its neck's anchor; the other fights on harder.
      const auto fall = [](int i, float anchorX) {
        LoadSound("30.wav", 30);
        PlaySound(30);
        BossSlot& s = S(i);
        s.VariantA = 7;
        // From here on the centre holds the way to the anchor instead of an attack centre: slot 0
        // at x 80, y 100 gets 16 and 44.
        s.CentreX = anchorX - s.X;
        s.CentreY = 144 - s.Y;
        s.Wait = -2;
        S(1 - i).Phase = 2;
      };
      if (S(0).HP <= 0) {
        if (S(1).HP <= 0) return -1;
        fall(0, 96);
      }
      if (S(1).HP <= 0) {
        if (S(0).HP <= 0) return -1;
        fall(1, 160);
      }
      return 0;
    }
    case 4:
    case 5: {
      // Slot 0 alone decides the battle, even with other parts still standing.
      if (S(0).HP <= 0) return -1;
      const int last = BossSlots.BossVariant == 4 ? 4 : 2;
      for (int i = 1; i <= last; ++i) {
        BossSlot& s = S(i);
        // Active goes to 0 along with the sound and sparks, so a fallen part is handled once
        // although its HP stays below 1.
        if (s.HP < 1 && s.Active == -1) {
          s.Active = 0;
          PlaySound(17);
          BossSpawnSparks(s.X, s.Y);
        }
      }
      return 0;
    }
    default:
      return S(0).HP <= 0 ? int16_t(-1) : int16_t(0);
  }
}

void BossShowVictory() {
  GameStateType& g = GameState;
  BossSlot& boss = S(0);
  // The sequence uses slot 0's record and picture 6. When VariantA is 0, neither the 255 of the
  // set-up nor the 7 of a fresh fall, it plays at slot 1's position.
  if (BossSlots.BossVariant == 2 && boss.VariantA == 0) {
    boss.X = S(1).X;
    boss.Y = S(1).Y;
  }
  const VictoryFoe foe{&BossEnemyData[0], "the boss of slot 0", 6,   boss.X, boss.Y,
                       boss.Width,        boss.Height,          true};
  const int16_t p = RunVictorySequence(foe);
  // The same p goes into both totals, summed in 64 bits against overflow. Experience wraps round:
  // 199999990 plus 30 leaves 20.
  g.SkillPoints = int32_t(std::clamp<int64_t>(int64_t(g.SkillPoints) + p, INT32_MIN, INT32_MAX));
  g.ExperienceTotal =
      Mod(int32_t(std::clamp<int64_t>(int64_t(g.ExperienceTotal) + p, INT32_MIN, INT32_MAX)),
          200000000);
  g.KillCount = int16_t(Mod(g.KillCount + 1, 32000));
  CheckStoneShieldBreak();
}

// Switches ActiveBattle just for the clean-up, so it works whichever state is active when it is
// called.
void BossEndBattleEffects() {
  BattleStateType* const previous = ActiveBattle;
  ActiveBattle = &BossBattleState;
  EndBattleEffects();
  ActiveBattle = previous;
  RedrawAutomap();
}
