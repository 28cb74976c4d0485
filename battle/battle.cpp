// The battle loop, its set-up from the game state and the enemy's record, the victory
// sequence and what a battle carries back into the game state.
#include "battle/battle.h"

#include <algorithm>
#include <string>

#include "battle/battle_records.h"
#include "battle/field_magic.h"
#include "battle/spells.h"
#include "common/data_error.h"
#include "common/numbers.h"
#include "common/random.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_over.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/view3d.h"
#include "world/areas.h"
#include "world/map_enemies.h"

// Runs one battle as a frame loop over the state ActiveBattle points at. SetUpBattle turns
// GameState and the enemy's record into that state. The loop then updates the current input mode,
// the enemy, the spell and the moving objects, and settles hits before it draws. A win goes
// through ShowVictory, which adds the reward RunVictorySequence returns. Afterwards
// EndBattleEffects writes magic points, armour wear and lasting conditions back to GameState, so
// set-up and wind-up must stay mirror images of each other.
BattleStateType OrdinaryBattle;
BattleStateType* ActiveBattle = &OrdinaryBattle;
const BattleHooks* ActiveBattleHooks = &kOrdinaryBattleHooks;

int16_t CircleVertexCount = 0;
float CirclePrevCursorX = 0, CirclePrevCursorY = 0;
float CircleLastVertexX = 0, CircleLastVertexY = 0;
int16_t CircleDrawing = 0;

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would turn negative.
int16_t Narrow(int32_t v) { return int16_t(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

// Kept as a double because skill 41 gives 102.5; the callers do the rounding.
double MagicCap() { return GameState.SkillLevel[2] * 2.5; }

// On these maps RunBattle leaves the music playing, and ShowVictory asks for it not to be stopped.
bool OnAreaSix() { return !GameState.CurrentMapName.empty() && GameState.CurrentMapName[0] == '6'; }

void EndFrame() {
  PresentFrame();
  DoEvents();
}

}  // namespace

// Cuts to tenths without rounding and leaves the minutes unpadded: 125987 ms gives 2 minutes, 5
// seconds and 9 tenths, so "2:05.9".
std::string VictoryTimeText(int32_t ms) {
  const int32_t minutes = IntDiv(ms, 60000);
  const int32_t seconds = IntDiv(Mod(ms, 60000), 1000);
  const int32_t tenths = IntDiv(Mod(ms, 1000), 100);
  return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(seconds) + "." +
         std::to_string(tenths);
}

std::array<std::string, 2> VictoryPanelLines(int stage, const std::string& enemyName, int32_t ms,
                                             int32_t skillPoints, int16_t reward) {
  const std::string name = enemyName + "撃破";
  const std::string timed = name + "　所要時間：" + VictoryTimeText(ms);
  switch (stage) {
    case 0:
      return {name, ""};
    case 1:
      return {timed, ""};
    case 2:
      return {timed,
              "スキルポイント：" + std::to_string(skillPoints) + "　+ " + std::to_string(reward)};
    default:
      // The sum is made here because skillPoints is still the total before the reward. The 64-bit
      // addition keeps a total near the int32 limit from overflowing on screen.
      return {timed, "スキルポイント：" + std::to_string(int64_t(skillPoints) + reward)};
  }
}

void DrawVictoryPanel(int stage, const std::array<std::string, 2>& lines, bool blinkOn) {
  using P = VictoryPanelBox;
  DrawWindow(P::X, P::Y, P::Width, P::Height, 0);
  // The panel's right edge less 3 pixels, 64 + 252 - 3 = 313, is the limit passed for fitting both
  // lines.
  const auto right = int16_t(P::X + P::Width - 3);
  DrawTextWhiteFitted(70, 118, lines[0], right);
  DrawTextWhiteFitted(70, 134, lines[1], right);
  if (!blinkOn) return;
  if (stage == 3)
    DrawTextWhite(128, 150, "Click to Exit");
  else
    DrawTextWhite(240, 150, "▼");
}

// MapEnemies and EnemyFrames are matched by index, so both must keep the same order. The shift
// adds to the present height, so calls accumulate.
void ShiftMapEnemies(float dy) {
  for (size_t i = 0; i < MapEnemies.size(); ++i) {
    if (MapEnemies[i].Active != -1) continue;
    rm::Frame& f = EnemyFrames[i];
    const rm::Vec3 p = f.GetPosition(SceneFrame);
    f.SetPosition(SceneFrame, p.x, p.y + dy, p.z);
  }
}

int16_t RunBattle(uint8_t kind) {
  // The engine works on this battle's own state, whatever battle ran before.
  ActiveBattle = &OrdinaryBattle;
  // Tested before any set-up: the battle state is untouched and the end-of-battle effects do not
  // run. The flag is cleared, so it holds off a single battle.
  if (GameState.RepellentActive == 1) {
    GameState.RepellentActive = 0;
    ShowTickerMessage("魔除けのポプリの効果がなくなった。");
    return 2;
  }
  BattleStateType& b = Battle();
  SetUpBattle(kind);
  // The enemies must be lowered before the view is rendered, or they would still stand in it.
  ShiftMapEnemies(-100);
  Render3DView();
  // Taken after the set-up, so loading does not count towards the time shown on the results panel.
  b.BattleStartTime = timeGetTime();
  PlaySound(9);
  if (!OnAreaSix()) PlayMusic("terror.mid");
  FillRect(255, 255, 255, 0, 0, 320, 240);
  PresentFrame();

  int16_t result = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    if (b.BarrierTimer > 0) --b.BarrierTimer;
    // Armour 10 now and then restores one hit point, never beyond the maximum. The random draw is
    // made only while that armour is worn.
    if (GameState.EquippedArmour == 10 && OneIn(30)) {
      b.BattleHP = std::min<int16_t>(Narrow(b.BattleHP + 1), b.BattleMaxHP);
    }
    bool escaped = false;
    switch (b.BattleInputMode) {
      case 0:
        UpdateAimMode();
        break;
      case 1:
        UpdateSwordCharge();
        break;
      case 2:
        UpdateSwordSwing();
        break;
      case 3:
        UpdateMagicDrawing();
        break;
      case 4:
        escaped = UpdateEscape() == 1;
        break;
      default:
        break;
    }
    // Leaves before the enemy and the collisions are processed, so a shot cannot still hit the
    // player in the frame of the escape.
    if (escaped) {
      PlaySound(16);
      // Wraps from 31999 to 0, which keeps the counter inside int16.
      GameState.EscapeCount = int16_t(Mod(GameState.EscapeCount + 1, 32000));
      result = 2;
      break;
    }
    UpdateEnemy();
    UpdateSpellEffect();
    MoveBattleObjects();
    // Has to follow the movement, so that hits are judged on this frame's positions. A deciding
    // result leaves the loop before DrawBattle.
    const uint8_t state = ResolveCollisions();
    if (state == 0) {
      ShowVictory();
      result = 0;
      break;
    }
    if (state == 1) {
      ShowGameOver();
      result = 1;
      break;
    }
    DrawBattle();
    EndFrame();
  }

  // Reached after a win, a loss, an escape and a quit alike, so wear and used-up effects are
  // carried back in each case.
  EndBattleEffects();
  ShiftMapEnemies(10);
  PlayAreaMusic(GameState.CurrentMapName);
  return result;
}

// The order of the steps matters. The weapon, shield and skills give base values, the accessory
// scales them, and dragon's blood comes last to work on the finished numbers. Moving a base
// assignment below its modifier would discard the bonus.
void SetUpBattlePlayer(bool impactBonus) {
  BattleStateType& b = Battle();
  GameStateType& g = GameState;
  // 1. the pools
  for (auto& s : b.EnemyShots) s.Active = 0;
  for (auto& s : b.PlayerShots) s.Active = 0;
  for (auto& f : b.HitFlashes) f.Active = 0;
  for (auto& p : b.Particles) p.Active = 0;
  for (auto& d : b.DamageNumbers) d.Active = 0;
  for (auto& v : b.VertexSparkles) v.Active = 0;
  // 2. the battle sheet at its full height, and the circle's drawing surface
  LoadBattleSheet();
  CreatePictureSurface(5, 320, 240);
  FillRectOnSlot(5, 0, 128, 0, 0, 0, 320, 240);
  // 3-4.
  b.CombatValues[9] = 0;
  // 255 means an empty slot. The equipment steps below fill some of these slots; the others keep
  // 255 through the set-up.
  for (int i = 0; i <= 8; ++i) b.CombatValues[size_t(i)] = 255;
  b.StatusTimers = {};
  b.StatusImmunities = {};
  b.CombatValues[11] = g.SkillLevel[3];
  // 5. weapon
  if (g.EquippedWeapon == kNothingWorn) {
    b.ChargeMax = 1;
  } else {
    const WeaponRecord& w = WornWeapon();
    // Skill shortens the charge by a third of a percent per level: skill 30 with a charge time of
    // 200 gives (100 - 10) / 100 * 200 = 180.
    b.ChargeMax = CInt((100 - g.SkillLevel[0] / 3.0) / 100 * w.ChargeTime);
    b.CombatValues[0] = w.Attribute;
    if (g.TitleState[6] == 2) b.ChargeMax = int16_t(IntDiv(b.ChargeMax, 2));
    if (w.Attribute == 4) b.CombatValues[9] = 1;
  }
  // 6. shield
  if (g.EquippedShield == kNothingWorn) {
    // Without a shield the marker follows the cursor at full speed, and the box has no area.
    b.ShieldSpeed = 100;
    b.ShieldBoxWidth = 0;
    b.ShieldBoxHeight = 0;
  } else {
    const ShieldRecord& s = WornShield();
    const double k = g.SkillLevel[1];
    // With skill 30, a shield of speed 60 moves at 70 percent, and the impact reduction becomes
    // 15.
    b.ShieldSpeed = CInt(s.Speed + k / 3);
    b.CombatValues[10] = CInt(k / 2);
    b.CombatValues[3] = s.Special;
    b.ShieldBoxWidth = s.BoxWidth;
    b.ShieldBoxHeight = s.BoxHeight;
    if (g.TitleState[5] == 2) {
      b.ShieldBoxWidth = CInt(b.ShieldBoxWidth * 1.25);
      b.ShieldBoxHeight = CInt(b.ShieldBoxHeight * 1.25);
    }
  }
  // 7. magic
  if (g.StoryStage != 0) {
    b.BattleMaxMP = CInt(MagicCap());
    b.BattleMP = g.MagicPoints;
  } else {
    b.BattleMaxMP = 0;
    b.BattleMP = 0;
  }
  // 8. accessory
  if (g.EquippedAccessory != kNothingWorn) {
    // Only effects that change battle values at the start are handled here. Effect 8, for
    // instance, is applied to the reward in RunVictorySequence.
    switch (WornAccessory().Effect) {
      case 0:
        b.StatusImmunities[4] = 1;
        break;
      case 1:
        b.StatusImmunities[3] = 1;
        break;
      case 2:
        b.StatusImmunities[1] = 1;
        break;
      case 3:
        b.StatusImmunities[2] = 1;
        break;
      case 4:
        // Builds on the weapon's value from above: 180 becomes 144.
        b.ChargeMax = CInt(b.ChargeMax * 0.8);
        break;
      case 5:
        b.ShieldSpeed = CInt(b.ShieldSpeed * 1.2);
        if (impactBonus) b.CombatValues[10] = CInt(b.CombatValues[10] * 1.5);
        break;
      case 6:
        if (g.StoryStage != 0) {
          // Current points grow along with the maximum, and both stop at 255: 220 * 1.2 = 264 is
          // held at 255. CarryBattleResources cuts the surplus away after the battle.
          b.BattleMaxMP = std::min<int16_t>(CInt(b.BattleMaxMP * 1.2), 255);
          b.BattleMP = std::min<int16_t>(CInt(b.BattleMP * 1.2), 255);
        }
        break;
      case 7:
        b.CombatValues[11] = Narrow(b.CombatValues[11] + 10);
        break;
      case 12:
        b.CombatValues[9] = 1;
        break;
      case 13:
        b.CombatValues[1] = 0;
        break;
      case 14:
        b.CombatValues[1] = 1;
        break;
      case 15:
        b.CombatValues[1] = 2;
        break;
      case 16:
        b.CombatValues[1] = 5;
        break;
      case 17:
        b.CombatValues[7] = 1;
        break;
      case 18:
        b.CombatValues[7] = 2;
        break;
      default:
        break;
    }
  }
  // 9.
  b.ChargeSpeed = 18;
  // A seal from an earlier battle continues in this one; the timers were cleared above.
  if (g.MagicSealed == 1) b.StatusTimers[3] = 1;
  // 10. armour
  if (g.EquippedArmour == kNothingWorn) {
    b.BattleHP = 1;
    b.BattleMaxHP = 1;
  } else {
    const ArmourRecord& a = WornArmour();
    const uint8_t kind = g.EquippedArmour;
    // The extra point lets armour with durability 0 enter the battle with one hit point, the same
    // as wearing none. CarryBattleResources takes it off again.
    b.BattleHP = Narrow(g.ArmourDurability[kind] + 1);
    b.BattleMaxHP = int16_t(a.MaxDurability + 1);
    b.CombatValues[6] = a.Special;
    if (g.ArmourDecay[kind] == 1) b.StatusTimers[2] = 1;
  }
  // 11. elements
  b.AttackElementFlags = {};
  b.ResistElementFlags = {};
  if (g.EquippedWeapon != kNothingWorn) {
    // A negative code means no element and sets no flag. Weapon and accessory share the attack
    // flags, as armour and accessory share the resistances, so several can be set at once.
    const int e = ElementCodeOf(WornWeapon().Element, kWeaponTableFile, "weapon", g.EquippedWeapon);
    if (e >= 0) b.AttackElementFlags[size_t(e)] = 1;
  }
  if (g.EquippedArmour != kNothingWorn) {
    const ArmourRecord& a = WornArmour();
    const int r = ElementCodeOf(a.ResistElement, kArmourTableFile, "armour", g.EquippedArmour);
    if (r >= 0) b.ResistElementFlags[size_t(r)] = 1;
    if (a.Special == 2) b.StatusImmunities[1] = 1;
    if (a.Special == 3) b.StatusImmunities[2] = 1;
  }
  if (g.EquippedAccessory != kNothingWorn) {
    const AccessoryRecord& a = WornAccessory();
    const int r =
        ElementCodeOf(a.ResistElement, kAccessoryTableFile, "accessory", g.EquippedAccessory);
    if (r >= 0) b.ResistElementFlags[size_t(r)] = 1;
    const int e =
        ElementCodeOf(a.AttackElement, kAccessoryTableFile, "accessory", g.EquippedAccessory);
    if (e >= 0) b.AttackElementFlags[size_t(e)] = 1;
  }
  // 12.
  b.AimX = b.ShieldX = CursorX;
  b.AimY = b.ShieldY = CursorY;
  b.CombatValues[14] = 0;
  b.CombatValues[12] = 0;
  b.BattleInputMode = 0;
  b.BarrierTimer = 0;
  b.WallRect = {};
  b.ChargeValue = 0;
  b.SpellGlowTimer = 0;
  b.SpellSlot = 255;
  // 13. dragon's blood
  if (g.DragonBloodActive == 1) {
    // Comes after the accessory's +10 so that it multiplies the full value: 20 + 10 becomes 45.
    b.CombatValues[11] = CInt(b.CombatValues[11] * 1.5);
    b.CombatValues[10] = 255;
    b.ChargeSpeed = int16_t(b.ChargeSpeed + 6);
  }
  // A charge of at least 1 keeps the charge percentage defined.
  b.ChargeMax = std::max<int16_t>(b.ChargeMax, 1);
}

// The player's part must run first, because the enemy's attack is lowered at the end by the damage
// reduction it computes.
void SetUpBattle(uint8_t kind) {
  SetUpBattlePlayer(false);
  BattleStateType& b = Battle();
  const GameStateType& g = GameState;
  // 14-15. the enemy
  b.EnemyKind = kind;
  b.BattleEnemyData = ReadEnemyKind(kind);
  // Refers to the battle's own copy of the record, so lowering Attack below lasts for this battle
  // alone.
  EnemyRecord& e = b.BattleEnemyData;
  // Five frames side by side, one for each EnemyState from 0 to 4; DrawBattle picks the column by
  // the state.
  CreatePictureSurface(4, Narrow(5 * int32_t(e.FrameWidth)), e.FrameHeight);
  LoadPictureToSurface(4, e.Picture + ".bmp", 0, 0, 5.0 * e.FrameWidth, e.FrameHeight);
  // 16.
  b.EnemyMaxHP = b.EnemyHP = e.HP;
  b.EnemyWidth = e.FrameWidth;
  b.EnemyHeight = e.FrameHeight;
  // Centred across the screen, with a quarter of the height left free below: a 100 x 120 enemy
  // stands at (110, 90) and ends at y 210.
  b.EnemyX = float(160 - e.FrameWidth / 2.0);
  b.EnemyY = float(240 - e.FrameHeight * 1.25);
  b.EnemyWait = int16_t(Int(Rnd() * 50));
  b.EnemyChoice = 255;
  b.EnemyState = 0;
  b.EnemyPhase = 0;
  b.EnemyStun = 0;
  b.EnemyPoisoned = 0;
  b.EnemyWeakened = 0;
  b.EnemyArmourBroken = 0;
  b.EnemyNameShown = 0;
  // 17.
  b.CombatValues[13] = e.EscapeClicks;
  // Integer division: 10 clicks become 3, and fewer than 3 become 0.
  if (g.TitleState[0] == 2) b.CombatValues[13] = int16_t(IntDiv(e.EscapeClicks, 3));
  // 18. the reduction never takes more than half the attack
  const int16_t r = b.CombatValues[11];
  // With an attack of 40, a reduction of 10 leaves 30, while a reduction of 25 passes the half and
  // leaves 20.
  if (e.Attack * 0.5 >= r) {
    e.Attack = Narrow(e.Attack - r);
  } else {
    e.Attack = CInt(e.Attack * 0.5);
  }
}

// The totals change only after the sequence has returned, since its panel shows the old total and
// the reward separately.
void ShowVictory() {
  BattleStateType& b = Battle();
  GameStateType& g = GameState;
  const VictoryFoe foe{&b.BattleEnemyData,
                       "enemy kind " + std::to_string(b.EnemyKind),
                       4,
                       b.EnemyX,
                       b.EnemyY,
                       b.EnemyWidth,
                       b.EnemyHeight,
                       !OnAreaSix()};
  const int16_t p = RunVictorySequence(foe);
  CheckStoneShieldBreak();
  // Added in 64 bits and clamped, so a huge total stays at the limit instead of overflowing.
  g.SkillPoints = int32_t(std::clamp<int64_t>(int64_t(g.SkillPoints) + p, INT32_MIN, INT32_MAX));
  g.KillCount = int16_t(Mod(g.KillCount + 1, 32000));
  g.ExperienceTotal =
      Mod(int32_t(std::clamp<int64_t>(int64_t(g.ExperienceTotal) + p, INT32_MIN, INT32_MAX)),
          200000000);
}

int16_t RunVictorySequence(const VictoryFoe& foe) {
  BattleStateType& b = Battle();
  const GameStateType& g = GameState;
  // Read before the animation and the panel, which would otherwise lengthen the battle time.
  b.BattleEndTime = timeGetTime();
  StopAllSounds();
  if (foe.StopMusic || Hooks().StopMusicOnEveryMap) StopMusic();
  LoadSound("30.wav", 30);
  PlaySound(30);

  // Held in 32 bits because the bonuses multiply together, up to six times: 6000 becomes 36000,
  // which must reach the range check below rather than wrap.
  int32_t reward = foe.Record->SkillPoints;
  if (WornAccessoryEffect() == 8) reward *= 2;
  if (g.TitleState[1] == 2) reward *= 3;
  if (reward < INT16_MIN || reward > INT16_MAX) {
    throw DataError(DataTablePath(kEnemyKindsFile) + ": " + foe.What + ": the reward of " +
                    std::to_string(reward) + " skill points is beyond 32767");
  }
  const auto p = int16_t(reward);

  // The enemy flies apart upwards in strips of 2 pixels.
  int32_t t = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    ++t;
    // The first two passes step by two, so t runs 2, 4, 5, 6 and so on; the pass at 31 ends the
    // loop before its frame is presented.
    if (t < 5) ++t;
    for (int32_t i = 0; i <= IntDiv(foe.Width, 2); ++i) {
      // Drawn anew for each strip in each frame, 12 to 27 pixels per unit of t, so the strips
      // flicker as they rise: between 120 and 270 pixels at t = 10.
      const double rise = (Int(Rnd() * 16) + 12) * t;
      DrawPicture(foe.Picture, float(foe.X + 2 * i), float(foe.Y - rise), float(2 * i), 0, 2,
                  foe.Height);
    }
    if (t > 30) break;
    MoveDamageNumbers();
    DrawDamageNumbers();
    DrawBattleStatus();
    DrawOverlay();
    EndFrame();
  }

  const int32_t ms = b.BattleEndTime - b.BattleStartTime;
  int stage = 0;
  int blink = 0;
  // A click moves on one stage, and the fourth closes the panel; quitting to the title also ends
  // it.
  while (QuitToTitle != -1 && stage < 4) {
    PollMouse();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    DrawVictoryPanel(stage, VictoryPanelLines(stage, foe.Record->Name, ms, g.SkillPoints, p),
                     blink < 25);
    // A cycle of 45 frames: the prompt shows for 25 and is hidden for 20.
    blink = (blink + 1) % 45;
    if (LeftClicked == 1 || RightClicked == 1) {
      PlaySound(0);
      ++stage;
    }
    DrawBattleStatus();
    DrawOverlay();
    EndFrame();
  }
  return p;
}

void EndBattleEffects() {
  CarryBattleResources();
  const BattleStateType& b = Battle();
  GameStateType& g = GameState;
  if (b.StatusTimers[3] == 1) g.MagicSealed = 1;
  // Dragon's blood lasts for one fought battle, whatever its result. SetUpBattlePlayer reads the
  // flag, so it may be cleared only now.
  if (g.DragonBloodActive == 1) {
    g.DragonBloodActive = 0;
    ShowTickerMessage("竜の血の効果がなくなった。");
  }
}

void CarryBattleResources() {
  const BattleStateType& b = Battle();
  GameStateType& g = GameState;
  // Three percent of the maximum comes back, at least one point: a maximum of 200 returns 6.
  const int32_t regain = std::max<int32_t>(CInt(b.BattleMaxMP * 3 / 100.0), 1);
  if (b.BattleMP + regain < 256) {
    g.MagicPoints = CByte(b.BattleMP + regain);
  } else {
    g.MagicPoints = CByte(MagicCap());
  }
  // Accessory effect 6 can lift the battle's points above the skill's cap, so the stored value is
  // cut back to it.
  if (g.MagicPoints > MagicCap()) g.MagicPoints = CByte(MagicCap());
  if (g.EquippedArmour != kNothingWorn) {
    WornArmour();
    // Removes the point added at set-up; losing the last hit point therefore stores -1 + 1 = 0
    // less one only when BattleHP is already 0.
    g.ArmourDurability[g.EquippedArmour] = Narrow(b.BattleHP - 1);
    g.ArmourDecay[g.EquippedArmour] = uint8_t(b.StatusTimers[2]);
  }
}

void CheckStoneShieldBreak() {
  GameStateType& g = GameState;
  // Acts only when the counter stands at exactly 1000 and shield 11 is in state 0 or 3. Moving the
  // counter to 1001 keeps the next victory from repeating it.
  if (g.EventVars[30] != 1000 || (g.ShieldState[11] != 0 && g.ShieldState[11] != 3)) return;
  LoadSound("30.wav", 30);
  g.EventVars[30] = 1001;
  g.ShieldState[3] = 3;
  g.ShieldState[11] = 2;
  g.EquippedShield = 11;
  // Limits the search to indexes 0 to 5 in both directions, even if the bag's extent is larger.
  const int extent = std::min<int>(g.BagExtent, 5);
  for (int column = 0; column <= extent; ++column) {
    for (int row = 0; row <= extent; ++row) {
      if (g.BagGrid(size_t(column), size_t(row)) == 103) {
        // The bag entry is replaced in place, in step with the change from shield 3 to shield 11
        // above.
        g.BagGrid(size_t(column), size_t(row)) = 111;
        break;
      }
    }
  }
  PlaySound(30);
  ShowTickerMessage("ストーンシールドが砕け散った。");
}
