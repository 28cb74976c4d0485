// Journal pages: the game state record and the checks a page must pass to be played.
#include "shell/game_state.h"
#include "tests/fuzz/fuzz_input.h"
#include "world/journal.h"

TOLVANE_FUZZ_TARGET {
  fuzz::Read([&] {
    const GameStateType state = ParseGameState(fuzz::Bytes(data, size), "save00.dlq");
    JournalPageProblem(state);
  });
  return 0;
}
