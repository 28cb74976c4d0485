#pragma once
// The ordinary battle: one enemy, the player's shield, sword, magic circles and escape.
// The engine's procedures work on the state instance ActiveBattle points at, so that a
// battle of another kind can run the same code on a copy of its own.
#include <array>
#include <cstdint>
#include <string>

#include "battle/magic_circle.h"
#include "world/enemy_record.h"

// An enemy shot or a player shot; the sprite is 32 x 32 with (X, Y) its top-left.
struct BattleShot {
  float X = 0, Y = 0;
  float VX = 0, VY = 0;  // movement per frame, or an orbit's radii
  float OrbitOffsetX = 0, OrbitOffsetY = 0;
  uint8_t Frame = 0;  // 0-8; the shot acts at 8
  uint8_t Tick = 0;
  uint8_t Period = 0;
  uint8_t Element = 0;  // element code 0-6, the sprite row
  uint8_t Damage = 0;
  uint8_t Impact = 0;
  uint8_t Status = 0;  // an enemy shot's status (255 none); a player shot's homing flag
  int16_t OrbitStep = 0;
  int16_t Angle = 0;
  int16_t Active = 0;  // -1 in use
  int16_t StatusCopy = 0;
  int16_t Reflectable = 0;  // -1 a magical enemy shot
};

struct Particle {
  float X = 0, Y = 0, VX = 0, VY = 0;
  uint8_t Frame = 0, Tick = 0, Period = 0;
  int16_t Active = 0;
};

struct HitFlash {
  float X = 0, Y = 0;  // the centre
  int16_t Frame = 0;
  int16_t Active = 0;
};

struct DamageNumber {
  uint8_t Life = 0;  // 16 at the start
  int16_t Active = 0;
  int16_t X = 0, Y = 0;  // left of the three digits, their top
  int16_t Value = 0;
};

struct ShieldBoxType {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct WallRectType {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // Bottom 0: no wall
};

inline constexpr int kEnemyShotPool = 33;
inline constexpr int kPlayerShotPool = 17;
inline constexpr int kParticlePool = 21;
inline constexpr int kHitFlashPool = 16;
inline constexpr int kDamageNumberPool = 11;
inline constexpr int kVertexSparklePool = 7;

// Everything a battle keeps between its frames, and between battles.
struct BattleStateType {
  // --- the player ---
  int16_t BattleHP = 0, BattleMaxHP = 0;  // armour durability + 1
  int16_t BattleMP = 0, BattleMaxMP = 0;
  int16_t BattleInputMode = 0;  // 0 aim and shield, 1 charge, 2 swing, 3 circle, 4 escape
  float AimX = 0, AimY = 0;
  float ShieldX = 0, ShieldY = 0;
  int16_t ShieldSpeed = 0;  // percent of the cursor's movement
  int16_t ShieldBoxWidth = 0, ShieldBoxHeight = 0;
  int16_t ChargeSpeed = 0;
  int16_t ChargeMax = 0, ChargeValue = 0;
  // 0-2 attribute slots, 3-5 shield specials, 6-8 armour reactions, 9 sparks flag,
  // 10 impact reduction, 11 damage reduction, 12 unused, 13 escape clicks needed,
  // 14 escape clicks made.
  std::array<int16_t, 15> CombatValues{};
  std::array<uint8_t, 7> AttackElementFlags{};  // by element code
  std::array<uint8_t, 7> ResistElementFlags{};
  // 1 confusion (frames), 2 armour decay (flag), 3 magic seal (flag), 4 slow (frames).
  std::array<int16_t, 5> StatusTimers{};
  std::array<int16_t, 5> StatusImmunities{};
  int16_t SwordBonus = 0;
  int32_t BattleStartTime = 0, BattleEndTime = 0;
  uint8_t PlayerHitFlash = 0;

  // --- the sword ---
  std::array<float, 5> TrailX{}, TrailY{};  // SwordTrail, point 0 the newest
  uint8_t SwingFrames = 0;
  uint8_t TrailStyle = 0;
  int16_t SwingHits = 0;  // -1 allows a second hit
  uint8_t CriticalHit = 0;
  uint8_t CriticalMark = 0;
  int16_t BattleAnimCounter = 0;  // 0-7

  // --- the enemy ---
  uint8_t EnemyKind = 0;  // the record number read
  EnemyRecord BattleEnemyData;
  float EnemyX = 0, EnemyY = 0;  // top-left of its picture
  int16_t EnemyWidth = 0, EnemyHeight = 0;
  int16_t EnemyHP = 0, EnemyMaxHP = 0;
  int16_t EnemyWait = 0;
  int16_t EnemyState = 0;     // 0 idle, 1 right, 2 left, 3 preparing, 4 attacking
  int16_t EnemyChoice = 255;  // 0-5; 255 none
  int16_t EnemyPhase = 0;
  float EnemyTargetX = 0, EnemyStepX = 0;
  int16_t EnemyCharge = 0;
  int16_t EnemyPrepTime = 0;
  int32_t EnemyAttackFrame = 0;
  float EnemyOriginX = 0, EnemyOriginY = 0;  // centre of orbiting shots
  int16_t EnemyNameShown = 0;                // -1 once shown
  int16_t EnemyStun = 0;
  int16_t EnemyPoisoned = 0, EnemyWeakened = 0, EnemyArmourBroken = 0;

  // --- the objects ---
  std::array<BattleShot, kEnemyShotPool> EnemyShots{};
  std::array<BattleShot, kPlayerShotPool> PlayerShots{};
  std::array<Particle, kParticlePool> Particles{};
  std::array<HitFlash, kHitFlashPool> HitFlashes{};
  std::array<DamageNumber, kDamageNumberPool> DamageNumbers{};
  std::array<VertexSparkle, kVertexSparklePool> VertexSparkles{};
  ShieldBoxType ShieldBox;  // computed while drawing mode 0, used by the next frame

  // --- the spell in effect ---
  int16_t SpellSlot = 255;  // 0-16; 255 none
  int16_t SpellCounter = 0;
  float CastX = 0, CastY = 0;
  int16_t SpellGlowKind = 0;  // 0, 1 heal; 2 barrier
  int16_t SpellGlowTimer = 0;
  int16_t BarrierTimer = 0;
  WallRectType WallRect;
};

// The ordinary battle's instance.
extern BattleStateType OrdinaryBattle;
// The instance the engine works on; OrdinaryBattle unless another battle runs its own.
extern BattleStateType* ActiveBattle;
inline BattleStateType& Battle() { return *ActiveBattle; }

// Where another kind of battle bends the engine's rules; the ordinary battle sets none.
struct BattleHooks {
  void (*ChargeStepped)() = nullptr;  // UpdateSwordCharge, right after its counter step
  void (*SwingEnded)() = nullptr;     // UpdateSwordSwing has ended the swing
  void (*ShotBlocked)() = nullptr;    // a shot was blocked, after OnShieldBlock
  void (*SwordLands)() = nullptr;     // a sword hit, before SwingHits counts it
  bool (*AttacksHeld)() = nullptr;    // true: an attack chosen becomes a sideways move
  bool StopMusicOnEveryMap = false;   // the victory stops the music on area "6" maps too
};
inline constexpr BattleHooks kOrdinaryBattleHooks{};
// The hooks of the battle running; the ordinary battle's (none) unless another sets its own.
extern const BattleHooks* ActiveBattleHooks;
inline const BattleHooks& Hooks() { return *ActiveBattleHooks; }

// The magic circle being drawn, one set for every kind of battle.
extern int16_t CircleVertexCount;  // the next entry of CircleVertices to write
extern float CirclePrevCursorX, CirclePrevCursorY;
extern float CircleLastVertexX, CircleLastVertexY;
extern int16_t CircleDrawing;  // -1 once a circle has been started

// A battle against enemy kind `kind`: 0 won (or ended by QuitToTitle), 1 lost (game over
// already shown), 2 escaped or no battle.
int16_t RunBattle(uint8_t kind);

// --- the frame's parts, on Battle() ---
void SetUpBattle(uint8_t kind);
// The set-up's player part: pools, sheets and every value from skills, equipment,
// statuses and titles. impactBonus: accessory effect 5 also raises the impact reduction.
void SetUpBattlePlayer(bool impactBonus);
void ShowVictory();

// The beaten enemy as the victory sequence shows it.
struct VictoryFoe {
  const EnemyRecord* Record = nullptr;  // name and reward
  std::string What;                     // how an error names it
  uint8_t Picture = 4;                  // the strips' picture slot
  float X = 0, Y = 0;
  int16_t Width = 0, Height = 0;
  bool StopMusic = true;
};
// The break-up and the results panel; returns the reward, not yet added.
int16_t RunVictorySequence(const VictoryFoe& foe);
// Moves every active map enemy's frame by dy units (battles lower them out of view).
void ShiftMapEnemies(float dy);
void EndBattleEffects();
// The first part of EndBattleEffects: magic points and the armour's durability and decay.
void CarryBattleResources();
void CheckStoneShieldBreak();

void UpdateAimMode();
void UpdateSwordCharge();
void UpdateSwordSwing();
void UpdateMagicDrawing();
int16_t UpdateEscape();  // 1 escaped
// The escape gauge's clicks of this frame (a right click gives up): 1 when it is full.
int16_t CountEscapeClicks();

void UpdateEnemy();

// 1 lost, 0 won, 255 the battle goes on.
uint8_t ResolveCollisions();
// Parts of the resolution a battle of another kind shares.
bool InShieldBox(const BattleShot& s);
void BlockEnemyShot(int16_t shot);  // the shield stops it: sparks, push, OnShieldBlock
void ApplyShotStatus(const BattleShot& s);
void TestWallAgainst(const BattleShot& s);
// The enemy shots at their blocking and acting frames: blocked by the shield, else `hit`
// the player (true when that leaves no hit points, which ends the resolution).
bool ResolveEnemyShots(bool (*hit)(const BattleShot&));
// A player shot's damage to a foe: its element rate and magic rate, one random draw.
int32_t ShotDamageAgainst(const EnemyRecord& e, const BattleShot& s);
// The shot centred on (cx, cy) strikes a foe with hit points hp: the damage taken off, then
// its flash and number, or the sparks and sound of a shot that does nothing.
void StrikeWithShot(int16_t& hp, const EnemyRecord& e, const BattleShot& s, float cx, float cy);
int32_t SwordDamageAgainst(const EnemyRecord& e, bool armourBroken);
void OnShieldBlock(int16_t shot);
void OnPlayerHit();
void ApplyWeaponAttribute();

void SpawnEnemyShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                    int16_t element, int32_t damage, int16_t impact, int16_t status,
                    int16_t reflectable);
void SpawnPlayerShot(float x, float y, float vx, float vy, int16_t orbitStep, int16_t period,
                     int16_t element, int16_t power, int16_t extra, int16_t homing, int16_t last);
void SpawnSparks(float x, float y);
void SpawnHitFlash(float x, float y);
void SpawnDamageNumber(int16_t x, int16_t y, int16_t value);
void AddBattleVertexSparkle(float x, float y);
void MoveBattleObjects();
void DrawBattle();
// Everything DrawBattle draws above the enemy; escapeGauge false leaves out mode 4's gauge.
void DrawBattleLayers(bool escapeGauge);
void DrawBattleStatus();

// Moves every active map enemy's frame by dy units (a battle lowers them out of view).
void ShiftMapEnemies(float dy);

// Parts of the above that the victory sequence runs on their own.
void MoveDamageNumbers();
// Up to four digit cells from the number's X - 7; larger values show as 9999.
inline constexpr int32_t kLargestDamageShown = 9999;
void DrawDamageNumbers();
// A battle time of ms milliseconds as the results panel shows it, "1:05.3".
std::string VictoryTimeText(int32_t ms);
// The two text lines of the results panel at stage 0-3 (the second may be empty).
std::array<std::string, 2> VictoryPanelLines(int stage, const std::string& enemyName, int32_t ms,
                                             int32_t skillPoints, int16_t reward);
// The results panel with its two lines and, while blinkOn, the stage's prompt ("▼", or
// "Click to Exit" at stage 3). The panel reaches to the screen's room on the right, and a
// line that is still too long for it is drawn narrower.
struct VictoryPanelBox {
  static constexpr int16_t X = 64, Y = 112, Width = 252, Height = 54;
};
void DrawVictoryPanel(int stage, const std::array<std::string, 2>& lines, bool blinkOn);
