// The event-script interpreter: the slot loop, the if/else skips, each command's effect,
// leaving the map, and the arguments it refuses.
#include "dungeon/map_events.h"

#include <gtest/gtest.h>

#include "common/paths.h"
#include "dungeon/exploration.h"
#include "dungeon/map_events_fixture.h"
#include "shell/object_models.h"
#include "world/game_data.h"
#include "world/map_state.h"

namespace {

using test_support::ScriptLine;

// Writes short command lists into map event records, runs them with RunMapEvent and reads what
// they did from the globals and from the headless machine's frame count and audio calls. Mark puts
// a command between the others that sets a variable, and Marked lists the variables set, which
// shows the path the interpreter took through the script. Scripts that show a message, memo or
// item need a player, so those tests hang a handler on OnFrame or prepare button and key input
// first. Since one test runs many scripts, the loops reset the variables and flags their checks
// depend on.
class MapEvents_ : public test_support::MapEventsScreen {};

// Marks that a script line ran: EventVars(n) := 1.
ScriptLine Mark(int n) { return {7, std::to_string(n), "1"}; }
// Which of EventVars 1-6 were marked.
std::vector<int> Marked() {
  // Only the exact value 1 counts. Variable 6 can therefore hold 5 as something to compare with
  // and not be listed.
  std::vector<int> out;
  for (int n = 1; n <= 6; ++n)
    if (GameState.EventVars[size_t(n)] == 1) out.push_back(n);
  return out;
}

// Rounding goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Blanks around the number
// and a leading plus are accepted; exponents, hexadecimal and trailing letters are refused.
TEST(ScriptNumber, DecimalTextRoundedHalfToEven) {
  struct Case {
    const char* text;
    int16_t value;
  };
  const Case cases[] = {{"0", 0},     {"12", 12},       {"-7", -7},        {"2.5", 2},
                        {"3.5", 4},   {"-2.5", -2},     {" 9 ", 9},        {"+3", 3},
                        {"908", 908}, {"32767", 32767}, {"-32768", -32768}};
  for (const Case& c : cases)
    EXPECT_EQ(ScriptNumber(c.text, -32768, 32767, "n"), c.value) << c.text;
  for (const char* bad : {"", "abc", "1x", "inf", "nan", "1e3", "32768", "0x10", "--1"}) {
    EXPECT_THROW(ScriptNumber(bad, -32768, 32767, "n"), ScriptArgumentError) << bad;
  }
  EXPECT_THROW(ScriptNumber("31", 0, 30, "n"), ScriptArgumentError);
  // The range is checked after rounding: -0.6 becomes -1 and is refused, while -0.5 becomes 0 and
  // passes.
  EXPECT_THROW(ScriptNumber("-0.6", 0, 30, "n"), ScriptArgumentError);
  EXPECT_EQ(ScriptNumber("-0.5", 0, 30, "n"), 0);  // rounds to 0, inside the range
}

// Command 9 compares a variable with a number. If they are equal the script goes on, otherwise it
// continues after the next 10. A 10 that is reached by running continues after the next 11. When
// the mark looked for is missing, nothing is skipped.
TEST_F(MapEvents_, IfElseSkips) {
  struct Case {
    const char* name;
    // An initializer_list only refers to its elements. They live as long as the cases array
    // because Case is a plain aggregate; with a constructor of its own, the lists would dangle
    // after the initialisation.
    std::initializer_list<ScriptLine> script;
    std::vector<int> marked;
  };
  // EventVars(0) is 0 and (6) is 5 while the scripts run.
  const Case cases[] = {
      {"true", {{9, "0", "0"}, Mark(1), {10}, Mark(2), {11}, Mark(3)}, {1, 3}},
      {"false", {{9, "0", "1"}, Mark(1), {10}, Mark(2), {11}, Mark(3)}, {2, 3}},
      {"false without 10", {{9, "0", "1"}, Mark(1), {11}, Mark(3)}, {1, 3}},
      {"no alternative", {{9, "0", "1"}, Mark(1), {10}, {11}, Mark(3)}, {3}},
      {"10 without 11 skips nothing", {{9, "0", "0"}, Mark(1), {10}, Mark(2)}, {1, 2}},
      // Each 9 skips to the first 10 after it: there is no nesting.
      {"two true", {{9, "0", "0"}, {9, "6", "5"}, Mark(1), {10}, Mark(2), {11}, Mark(3)}, {1, 3}},
      {"first false",
       {{9, "0", "1"}, {9, "6", "5"}, Mark(1), {10}, Mark(2), {11}, Mark(3)},
       {2, 3}},
      {"second false",
       {{9, "0", "0"}, {9, "6", "4"}, Mark(1), {10}, Mark(2), {11}, Mark(3)},
       {2, 3}},
      {"two in a row",
       {{9, "0", "1"}, Mark(1), {10}, {11}, {9, "6", "5"}, Mark(2), {10}, Mark(4), {11}, Mark(3)},
       {2, 3}},
  };
  for (const Case& c : cases) {
    GameState.EventVars = {};
    // Set after the reset, so that comparisons with a variable other than 0 can be true (6 with 5)
    // or false (6 with 4).
    GameState.EventVars[6] = 5;
    Script(3, c.script);
    RunMapEvent(3);
    EXPECT_EQ(Marked(), c.marked) << c.name;
  }
}

// Command 0 without a map name is passed over, 20 ends the script, and so does 6 when the player
// leaves the item. Code 16 with a scene it does not list is passed over in this record.
TEST_F(MapEvents_, SlotsRunInOrderUntilTheEnd) {
  struct Case {
    const char* name;
    std::initializer_list<ScriptLine> script;
    std::vector<int> marked;
  };
  const Case cases[] = {
      {"empty slots after three", {Mark(1), Mark(2), Mark(3)}, {1, 2, 3}},
      {"go to with no map goes on", {Mark(1), {0, "", "3", "4"}, Mark(2)}, {1, 2}},
      {"end", {Mark(1), {20}, Mark(2)}, {1}},
      {"codes without effect", {{2, "1"}, {3}, {4}, {12}, {21, "x"}, {-1}, Mark(5)}, {5}},
      {"scene outside the list", {{16, "3"}, {16, "99"}, {16, ""}, Mark(4)}, {4}},
      {"give: the item is left", {Mark(1), {6, "400"}, Mark(2)}, {1}},
  };
  // A player who right-clicks whatever is shown: a found item is left where it is.
  machine->OnFrame = [&](int32_t n, const gfx::Surface&) {
    // The right button is down in even frames and up in odd ones, which gives a new click every
    // second frame. A button held down all the time would not.
    machine->SetButtons(false, n % 2 == 0);
  };
  for (const Case& c : cases) {
    GameState.EventVars = {};
    Script(0, c.script);
    RunMapEvent(0);
    EXPECT_EQ(Marked(), c.marked) << c.name;
  }
  // The last slot runs too.
  GameState.EventVars = {};
  // Clears the record, then fills only slot 24 by hand. The 24 empty slots before it do not end
  // the script, and running through them presents no frame.
  Script(0, {});
  MapEvents[0].Commands[24] = 7;
  MapEvents[0].Args(24, 0) = "1";
  MapEvents[0].Args(24, 1) = "1";
  machine->OnFrame = nullptr;
  const int32_t before = Frames();
  RunMapEvent(0);
  EXPECT_EQ(Marked(), std::vector<int>{1});
  EXPECT_EQ(Frames(), before);
}

// Uses the highest indices that are accepted, variable 30, memo 14 and spell 16, so that the upper
// limits are tried together with the effects.
TEST_F(MapEvents_, VariablesMemosSpellsAndSounds) {
  Script(32, {{7, "30", "-3"},
              {7, "4", "2.5"},
              {7, "5", "3.5"},
              {17, "14"},
              {17, "0"},
              {18, "16"},
              {19, "43"},
              {15, "20"}});
  // The memos are shown full screen; a right click closes each.
  machine->OnFrame = [&](int32_t n, const gfx::Surface&) {
    machine->SetButtons(false, n % 2 == 0);
  };
  RunMapEvent(32);
  machine->OnFrame = nullptr;
  EXPECT_EQ(GameState.EventVars[30], -3);
  EXPECT_EQ(GameState.EventVars[4], 2);
  EXPECT_EQ(GameState.EventVars[5], 4);
  EXPECT_EQ(GameState.MemoFound[14], 1);
  EXPECT_EQ(GameState.MemoFound[0], 1);
  EXPECT_EQ(GameState.SpellKnown[16], 1);
  // Command 19 loads its file into slot 30 and command 15 loads 40.wav into the same slot. The
  // second load replaces the first, which is why 40.wav is the name left there at the end.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"43.wav", "40.wav"}));
  // The two sounds, then the coins' gain.
  EXPECT_EQ(Played(), (std::vector<int>{30, 30, 27}));
  EXPECT_EQ(SoundSlot[30].FileName, "40.wav");
}

// Removing clears the object's Present field and its flag in the map state, and lifts its frame
// from (12, 0, 20) to (0, 50, 0). Object 6 has its flag set but was not placed, so it shows what
// happens to one that is already absent.
TEST_F(MapEvents_, RemoveObject) {
  Place(4, 3, 5);
  MapState.EventObjectFlags[4] = -1;
  MapState.EventObjectFlags[6] = -1;
  Script(0, {{8, "4"}, {8, "6"}});
  RunMapEvent(0);
  EXPECT_EQ(MapEvents[4].Present, 0);
  const rm::Vec3 p = FramePlace(4);
  EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{0.0f, 50.0f, 0.0f}));
  EXPECT_EQ(MapState.EventObjectFlags[4], 0);
  // Already absent: only the flag changes; its frame stays.
  EXPECT_EQ(MapState.EventObjectFlags[6], 0);
  EXPECT_EQ(FramePlace(6).y, 0.0f);
}

// The first argument "0" plays the move over 21 frames with 38.wav; "1" or an empty text puts the
// object on its new cell without presenting a frame. Direction 4 lifts it to 6 and sets it down on
// the same cell. Direction 7 moves nothing, yet the frames and the sound still come.
TEST_F(MapEvents_, MoveObject) {
  struct Case {
    const char* animated;
    int16_t direction;
    int16_t x, y;  // the record afterwards, from (5, 5)
    int32_t frames;
    bool sound;
  };
  const Case cases[] = {
      {"0", 0, 4, 5, 21, true}, {"0", 1, 5, 4, 21, true}, {"0", 2, 6, 5, 21, true},
      {"0", 3, 5, 6, 21, true}, {"0", 4, 5, 5, 21, true}, {"1", 2, 6, 5, 0, false},
      {"", 3, 5, 6, 0, false},  {"0", 7, 5, 5, 21, true},
  };
  for (const Case& c : cases) {
    // Places object 9 on (5, 5) again, because the case before has moved both its record and its
    // frame.
    Place(9, 5, 5);
    machine->Recorder().ClearCalls();
    float highest = 0;
    const int32_t before = Frames();
    machine->OnFrame = [&](int32_t, const gfx::Surface&) {
      // Samples the height in each presented frame, since the rise is over by the time RunMapEvent
      // returns.
      highest = std::max(highest, FramePlace(9).y);
    };
    Script(1, {{14, c.animated, "9", std::to_string(c.direction)}});
    RunMapEvent(1);
    machine->OnFrame = nullptr;
    SCOPED_TRACE(std::string(c.animated) + " direction " + std::to_string(c.direction));
    EXPECT_EQ(MapEvents[9].X, c.x);
    EXPECT_EQ(MapEvents[9].Y, c.y);
    EXPECT_EQ(Frames() - before, c.frames);
    EXPECT_EQ(Loaded() == std::vector<std::string>{"38.wav"}, c.sound);
    // The frame ends on the record's cell, on the floor.
    const rm::Vec3 p = FramePlace(9);
    EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{4.0f * c.x, 0.0f, 4.0f * c.y}));
    if (c.direction == 4) {
      EXPECT_FLOAT_EQ(highest, 6.0f);
    }
  }
}

// From each edge one step outwards. The argument "0" asks for the played move, so an unchanged
// frame count shows that the refusal comes before the animation starts.
TEST_F(MapEvents_, MoveObjectNeverLeavesTheGrid) {
  struct Case {
    int16_t x, y, direction;
  };
  for (const Case c : {Case{0, 5, 0}, Case{5, 0, 1}, Case{19, 5, 2}, Case{5, 19, 3}}) {
    Place(2, c.x, c.y);
    Script(1, {{14, "0", "2", std::to_string(c.direction)}, Mark(1)});
    GameState.EventVars = {};
    const int32_t before = Frames();
    RunMapEvent(1);
    EXPECT_EQ(MapEvents[2].X, c.x);
    EXPECT_EQ(MapEvents[2].Y, c.y);
    EXPECT_EQ(Frames(), before);
    EXPECT_EQ(Marked(), std::vector<int>{1}) << "the script goes on";
  }
}

// The damage is subtracted from the durability, and a result of 0 or less is game over: 10 - 10
// ends the game, 11 - 10 leaves 1. A negative damage repairs, 5 + 3 = 8. Results beyond 16 bits
// stop at the limit: -32000 - 32767 = -64767 is stored as -32768, so it does not wrap round to a
// positive value.
TEST_F(MapEvents_, TrapLowersTheWornArmour) {
  struct Case {
    int16_t durability;
    const char* damage;
    int16_t left;
    bool gameOver;
  };
  const Case cases[] = {
      {10, "10", 0, true},
      {11, "10", 1, false},
      {5, "-3", 8, false},
      {-32000, "32767", -32768, true},  // stored saturated
      {32000, "-32768", 32767, false},  // likewise upwards
  };
  for (const Case& c : cases) {
    // The game over of an earlier case leaves -1 here, which would count as the result of the next
    // one.
    QuitToTitle = 0;
    GameState.EventVars = {};
    GameState.EquippedArmour = 3;
    GameState.ArmourDurability[3] = c.durability;
    machine->Recorder().ClearCalls();
    Script(5, {{5, c.damage}, Mark(1)});
    RunMapEvent(5);
    SCOPED_TRACE(c.damage);
    EXPECT_EQ(GameState.ArmourDurability[3], c.left);
    EXPECT_EQ(QuitToTitle == -1, c.gameOver);
    EXPECT_EQ(Marked().empty(), c.gameOver) << "game over ends the script";
    EXPECT_EQ(Played().at(0), 19);
  }
  QuitToTitle = 0;
  // 99 means no armour and lies outside the 21 durabilities, so it must not be used as an index.
  // The trap still sounds, but no durability changes and the game goes on.
  GameState.EquippedArmour = 99;
  GameState.ArmourDurability = {};
  machine->Recorder().ClearCalls();
  // Record 5 still holds the script of the last case, so it is run again without being written
  // anew.
  RunMapEvent(5);
  EXPECT_EQ(Played(), std::vector<int>{19});
  EXPECT_EQ(GameState.ArmourDurability, (std::array<int16_t, 21>{}));
  EXPECT_EQ(QuitToTitle, 0);
}

TEST_F(MapEvents_, EscDuringAMessageStopsBeforeTheNextCommand) {
  // The key is already down when the script starts, so the message ends after its first frame. The
  // interpreter then has to look at QuitToTitle before it takes the next slot, or Mark would run.
  machine->SetKey(0x01, true);
  Script(7, {{13, "扉は固く閉ざされている。@"}, Mark(1)});
  RunMapEvent(7);
  EXPECT_EQ(QuitToTitle, -1);
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(Marked().empty());
}

TEST_F(MapEvents_, MessageClearsTheClicks) {
  // A left click, then a right press, arrive while the message is open. Both click flags must be 0
  // afterwards, or the click that closed the message would be taken for a new one by the next code
  // that reads them.
  machine->AddEvents({{0, headless::ScriptEvent::kButtonDown, 0, 0, {}},
                      {1, headless::ScriptEvent::kButtonUp, 0, 0, {}},
                      {2, headless::ScriptEvent::kButtonDown, 1, 0, {}}});
  Script(7, {{13, "ab@"}});
  RunMapEvent(7);
  EXPECT_EQ(LeftClicked, 0);
  EXPECT_EQ(RightClicked, 0);
}

// The decimal digits of the station code serve as separate switches. Map 021 sets the tens digit,
// 1 to 11 or 101 to 111; map 035 sets the hundreds digit, 11 to 111. A digit already set stays as
// it is, so leaving the same map twice adds nothing.
TEST_F(MapEvents_, LeavingForTheTownOpensStationDigits) {
  struct Case {
    const char* map;
    uint8_t before, after;
  };
  const Case cases[] = {{"021.map", 1, 11},   {"021.map", 11, 11},   {"021.map", 101, 111},
                        {"035.map", 11, 111}, {"035.map", 101, 101}, {"035.map", 1, 101},
                        {"000.map", 1, 1}};
  for (const Case& c : cases) {
    GameState.CurrentMapName = c.map;
    GameState.StationCode = c.before;
    GameState.EventVars = {};
    // Reset for each case, since the -1 of the case before would otherwise satisfy the check
    // below.
    LeaveMapFlag = 0;
    Script(0, {{0, "town.map"}, Mark(1)});
    RunMapEvent(0);
    EXPECT_EQ(GameState.StationCode, c.after) << c.map << " " << int(c.before);
    EXPECT_EQ(LeaveMapFlag, -1);
    EXPECT_TRUE(Marked().empty());
  }
}

// Unlike the way to the town, this loads the new map within the script, so LeaveMapFlag stays 0.
// The rest of the old script is still dropped: the Mark after the move does not run.
TEST_F(MapEvents_, GoingToAnotherMapMovesThePlayerAndCamera) {
  folder->CopySampleInstallation();
  LoadGameData();
  LoadObjectModels();
  GameState.PlayerFacing = 2;
  GameState.PlayerTileX = 1;
  // With every flag set, the one that command 8 clears stands out in the saved file, where flag 1
  // is 0 and flag 2 is still -1.
  MapState.EventObjectFlags.fill(-1);
  Place(1, 3, 3);
  Script(0, {{8, "1"}, {0, "012.map", "7", "12"}, Mark(1)});
  RunMapEvent(0);
  // The map left was saved under its own name before the new one loaded.
  const MapStateType saved =
      ParseMapState(ReadGameFile(MapStateGamePath("000.map")), MapStateGamePath("000.map"));
  EXPECT_EQ(saved.EventObjectFlags[1], 0);
  EXPECT_EQ(saved.EventObjectFlags[2], -1);
  EXPECT_EQ(GameState.CurrentMapName, "012.map");
  EXPECT_EQ(GameState.PlayerTileX, 7);
  EXPECT_EQ(GameState.PlayerTileY, 12);
  EXPECT_EQ(GameState.PlayerFacing, 2);
  // The camera is set straight to the new cell at 4 units each, 7 to 28 and 12 to 48, and does not
  // slide there.
  EXPECT_EQ(CameraPosX, 28.0f);
  EXPECT_EQ(CameraPosZ, 48.0f);
  const rm::Vec3 p = CameraFrame.GetPosition(SceneFrame);
  EXPECT_EQ((std::array{p.x, p.y, p.z}), (std::array{28.0f, 0.0f, 48.0f}));
  EXPECT_EQ(LeaveMapFlag, 0);
  EXPECT_TRUE(Marked().empty());
  EXPECT_EQ(Frames(), 12) << "the wipe out and the wipe in";
}

// Each refused argument ends the script with a message naming the map and record, and
// changes nothing outside the arrays (nor the next command's variable).
TEST_F(MapEvents_, RefusesArgumentsOutsideTheArrays) {
  struct Case {
    uint8_t event;
    ScriptLine bad;
  };
  // Mostly values just past either end of a range, such as variable 31, memo 15, spell 17 and
  // object 32. Going to a map needs both coordinates, so an empty one is refused, although the
  // town accepts none. Scene 13 is refused in records 31 and 32.
  const Case cases[] = {
      {0, {7, "31", "5"}},
      {0, {7, "-1", "5"}},
      {0, {7, "abc", "5"}},
      {0, {7, "3", "40000"}},
      {0, {9, "31", "0"}},
      {0, {17, "15"}},
      {0, {17, "-1"}},
      {0, {18, "17"}},
      {0, {1, "32", "0"}},
      {0, {1, "0", "36"}},
      {0, {8, "32"}},
      {0, {8, "-1"}},
      {0, {14, "0", "32", "2"}},
      {0, {14, "1", "-1", "2"}},
      {0, {0, "001.map", "20", "5"}},
      {0, {0, "001.map", "5", "-1"}},
      {0, {0, "001.map", "5", ""}},
      {0, {5, "x"}},
      {31, {16, "13"}},
      {32, {16, "13"}},
  };
  for (const Case& c : cases) {
    GameState = GameStateType{};
    GameState.EquippedArmour = 99;
    GameState.CurrentMapName = "021.map";
    const GameStateType before = GameState;
    MapEvents = {};
    // Different numbers in the records make a stray write or a mixed-up record show in the
    // comparison.
    for (int i = 0; i < 32; ++i) MapEvents[size_t(i)].WalkOver = int16_t(i);
    const auto eventsBefore = MapEvents;
    MapState = {};
    TickerLines = {};
    Script(c.event, {c.bad, Mark(1)});
    // Copied after Script, which itself changes the record, so that the comparison covers only
    // what the run did.
    const auto scripted = MapEvents;
    testing::internal::CaptureStderr();
    RunMapEvent(c.event);
    const std::string err = testing::internal::GetCapturedStderr();
    SCOPED_TRACE(std::to_string(c.bad.Code) + " \"" + c.bad.A1 + "\" \"" + c.bad.A2 + "\"");
    // This also proves that the script stopped, because the Mark after the refused command would
    // have set variable 1.
    EXPECT_EQ(GameState, before);
    EXPECT_EQ(MapEvents, scripted);
    EXPECT_EQ(MapState.EventObjectFlags, (std::array<int16_t, 32>{}));
    EXPECT_NE(err.find("021.map record " + std::to_string(c.event)), std::string::npos) << err;
    // The refusal goes to the player as well as to stderr: the first ticker line is switched on
    // and names the map.
    EXPECT_EQ(TickerLines[0].Active, -1);
    EXPECT_NE(TickerLines[0].Text.find("021.map"), std::string::npos);
    EXPECT_EQ(Frames(), 0);
    EXPECT_EQ(QuitToTitle, 0);
  }
  testing::internal::CaptureStderr();
  // Record 32 can still run a script, as the test of variables and memos does. 33 is refused with
  // a message instead of being read.
  RunMapEvent(33);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("record 33"), std::string::npos);
}

}  // namespace
