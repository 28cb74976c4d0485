/*
 * Holds the running game's record and converts such records to and from file bytes with the shared
 * record helpers.
 */
#include "shell/game_state.h"

#include "common/record_io.h"

GameStateType GameState;

std::vector<uint8_t> GameStateFileBytes(const GameStateType& state) { return RecordBytes(state); }

GameStateType ParseGameState(std::vector<uint8_t> bytes, const std::string& fileName) {
  RecordReader io(std::move(bytes), fileName);
  GameStateType state;
  io(state);
  return state;
}
