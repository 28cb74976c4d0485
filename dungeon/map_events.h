#pragma once
// The event-script interpreter: the 25 command slots of a MapEvents record, run from the
// first to the last.
#include <cstdint>
#include <stdexcept>
#include <string>

// Runs the script of event record 0-32 of MapEvents. It reports through LeaveMapFlag,
// QuitToTitle and a newly loaded map. A script argument that would reach outside the
// game's arrays ends the script with a message on standard error and in the ticker.
void RunMapEvent(uint8_t event);

// Takes event object 0-31 off the map: lifted out of sight when present, its flag cleared.
void RemoveEventObject(int16_t object);

// A script argument the game's arrays cannot take; RunMapEvent ends the script on it.
class ScriptArgumentError : public std::runtime_error {
 public:
  explicit ScriptArgumentError(const std::string& what) : std::runtime_error(what) {}
};

// A number argument: decimal text rounded half to even to a signed 16-bit value. Text that
// is no number, or a number outside [low, high], throws ScriptArgumentError naming what.
int16_t ScriptNumber(const std::string& text, int32_t low, int32_t high, const char* what);
