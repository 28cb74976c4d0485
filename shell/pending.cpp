// Procedures whose screens are not built yet; each returns at once with the result that
// sends the player back (a dungeon trip returns to the town menu).
#include <array>
#include <cstdint>
#include <string>

#include "battle/field_magic.h"
#include "battle/magic_circle.h"
#include "battle/spells.h"
#include "dungeon/map_events.h"
#include "dungeon/message_window.h"
#include "dungeon/tutorial_map.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "town/notebook.h"

// No spell is drawn: nothing happens.
void CastSpellOnMap() {}

void RunTutorialMap() {}

// The script does nothing.
void RunMapEvent(uint8_t) {}

// The recogniser's vertex list; no circle is recognised yet.
std::array<CircleVertex, kCircleVertexSlots> CircleVertices{};
// No spell.
uint8_t RecognizeBattleCircle() { return kNoSpell; }
// The centre stays where the caller had it.
void GetCastCentre(float&, float&, int16_t) {}
// No spell takes effect.
void UpdateSpellEffect() {}
// The message is not shown; it returns at once as if confirmed.
void ShowMessage(const std::string&, int16_t) {}
