#pragma once
// Event scripts run on the headless backend over a small scene: 32 object frames under
// the scene root, no armour worn, the current map "000.map".
#include <initializer_list>
#include <string>
#include <vector>

#include "dungeon/map_events.h"
#include "shell/data_tables.h"
#include "shell/gauges.h"
#include "shell/headless_game.h"
#include "shell/view3d.h"
#include "support/bmp_writer.h"
#include "world/map_files.h"
#include "world/map_state.h"

namespace test_support {

struct ScriptLine {
  ScriptLine(int16_t code, std::string a1 = "", std::string a2 = "", std::string a3 = "")
      : Code(code), A1(std::move(a1)), A2(std::move(a2)), A3(std::move(a3)) {}
  int16_t Code;
  std::string A1, A2, A3;
};

class MapEventsScreen : public HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    folder->Write("pic/gameover.bmp", Bmp24(208, 288, [](int32_t, int32_t) {
                    return RgbTriple{200, 200, 200};
                  }));
    for (const char* sound : {"34", "38", "40"})
      folder->Write(std::string("sound/") + sound + ".wav", Wav());
    for (int i = 0; i < 30; ++i) LoadSound(std::to_string(i) + ".wav", uint8_t(i));
    machine->Recorder().ClearCalls();
    ArmourTable = SampleArmour();
    GameState.EquippedArmour = 99;
    BlinkCounter = BlinkDirection = 0;  // the gauges' pale and deep blink
    GameState.CurrentMapName = "000.map";
    MapEvents = {};
    MapState = {};
    for (auto& f : EventObjectFrames) f = RMEngine.CreateFrame(SceneFrame);
  }

  // Writes the commands into record `event` from slot 0; the other slots stay empty.
  static void Script(uint8_t event, std::initializer_list<ScriptLine> lines) {
    MapEventRecord& r = MapEvents[event];
    r.Commands = {};
    r.Args = {};
    size_t c = 0;
    for (const ScriptLine& l : lines) {
      r.Commands[c] = l.Code;
      r.Args(c, 0) = l.A1;
      r.Args(c, 1) = l.A2;
      r.Args(c, 2) = l.A3;
      ++c;
    }
  }
  // An object standing at (x, y), present.
  static void Place(size_t object, int16_t x, int16_t y) {
    MapEvents[object].X = x;
    MapEvents[object].Y = y;
    MapEvents[object].Present = -1;
    EventObjectFrames[object].SetPosition(SceneFrame, 4.0f * x, 0, 4.0f * y);
  }
  static rm::Vec3 FramePlace(size_t object) {
    return EventObjectFrames[object].GetPosition(SceneFrame);
  }

  int32_t Frames() const { return machine->PresentedFrames(); }
  // The slots played, in order.
  std::vector<int> Played() {
    std::vector<int> out;
    for (const auto& c : machine->Recorder().Calls())
      if (c.What == audio::AudioCall::kPlaySound) out.push_back(c.Slot);
    return out;
  }
  // The sound files loaded, in order.
  std::vector<std::string> Loaded() {
    std::vector<std::string> out;
    for (const auto& c : machine->Recorder().Calls())
      if (c.What == audio::AudioCall::kLoadSound) out.push_back(c.File);
    return out;
  }
};

}  // namespace test_support
