// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "battle/field_magic.h"
#include "battle/magic_circle.h"
#include "battle/spells.h"
#include "dungeon/story_scenes.h"
#include "dungeon/tutorial_map.h"

// No spell is drawn: nothing happens.
void CastSpellOnMap() {}

void RunTutorialMap() {}

// No story scene is built yet: every name does nothing and the script goes on.
bool RunStoryScene(const std::string&, uint8_t) { return false; }

// The recogniser's vertex list; no circle is recognised yet.
std::array<CircleVertex, kCircleVertexSlots> CircleVertices{};
// No spell.
uint8_t RecognizeBattleCircle() { return kNoSpell; }
// The centre stays where the caller had it.
void GetCastCentre(float&, float&, int16_t) {}
// No spell takes effect.
void UpdateSpellEffect() {}
