// A player who walks the maps: at rest it plans the shortest way over the loaded map to
// its goal with the game's own move and object tests, turns and steps with the arrow
// keys, clicks through the messages, takes what it finds, accepts the prompts and fights
// the battles that come its way.
#pragma once

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/exploration.h"
#include "dungeon/wandering_enemies.h"
#include "platform/gfx/surface.h"
#include "shell/game_state.h"
#include "sword_player.h"
#include "tutorial_fighter.h"
#include "world/map_files.h"

namespace driver_test {

class RoutePlayer : public SwordPlayer {
 public:
  struct Goal {
    enum Kind { kCell, kExamine, kStepOn, kNone } What = kNone;
    int X = 0, Y = 0, Facing = -1;  // kCell: the cell, and its facing (-1 any)
    int Object = -1;                // kExamine, kStepOn: the event object
  };

  // Walks towards the goal (asked again at each decision) until done() holds.
  void Pursue(const std::string& what, std::function<Goal()> goal, std::function<bool()> done) {
    auto still = std::make_shared<int>(0);
    Repeat(what, [this, what, goal, done, still] { return PlayFrame(what, goal(), done, *still); });
  }
  // Takes the stairs or exit of the current map whose script goes to `map`, until the
  // player explores there (the town: until its menu; "503.map": as its entry script's
  // confrontation begins).
  void TakeExitTo(const std::string& map) {
    Pursue(
        "the way to " + map, [map] { return ExitTo(map); },
        [map] {
          if (map == "town.map")
            return GameState.CurrentMapName == map && RegionAt(4, 16, 64, 64, 16);
          if (map == "503.map") return GameState.CurrentMapName == map;
          return GameState.CurrentMapName == map && AtRest() && Exploring();
        });
  }
  // Faces event object n and examines it, or steps onto it, as its trigger asks, until
  // done() holds.
  // The object is the one of the map where the walk began: on another map (the script
  // has moved the player on) the player waits for done().
  void UseObject(int n, std::function<bool()> done) {
    auto map = std::make_shared<std::string>();
    Pursue(
        "object " + std::to_string(n),
        [n, map] {
          if (map->empty()) *map = GameState.CurrentMapName;
          return *map == GameState.CurrentMapName ? ObjectGoal(n) : Goal{};
        },
        std::move(done));
  }

  // Walks into the wandering enemies of the given slots, one after the other, until none
  // of them is left on the map.
  void FightEnemies(const std::string& what, std::vector<int> slots) {
    Pursue(
        what,
        [slots] {
          Goal g;
          for (int i : slots) {
            const WanderingEnemy& e = MapEnemies[size_t(i)];
            if (e.Active != -1) continue;
            g = {Goal::kCell, e.X, e.Y, -1, -1};
            break;
          }
          return g;
        },
        [slots] {
          for (int i : slots)
            if (MapEnemies[size_t(i)].Active == -1) return false;
          return AtRest() && Exploring();
        });
  }
  // The goal of using object n of the loaded map.
  static Goal ObjectGoal(int n) {
    const MapEventRecord& r = MapEvents[size_t(n)];
    Goal g;
    g.Object = n;
    g.What = r.Trigger == 1 ? Goal::kStepOn : Goal::kExamine;
    g.X = r.X;
    g.Y = r.Y;
    return g;
  }
  // The present object whose script leaves for `map`; kNone when the map has none.
  static Goal ExitTo(const std::string& map) {
    for (size_t i = 0; i < 32; ++i) {
      const MapEventRecord& r = MapEvents[i];
      if (r.Present != -1) continue;
      for (size_t c = 0; c < r.Commands.size(); ++c)
        if (r.Commands[c] == 0 && r.Args(c, 0) == map) return ObjectGoal(int(i));
    }
    return {};
  }

  static bool AtRest() {
    const int f = GameState.PlayerFacing & 3;
    return CameraPosX == 4.0f * GameState.PlayerTileX &&
           CameraPosZ == 4.0f * GameState.PlayerTileY && CameraFacingX == 10 * kFacingX[f] &&
           CameraFacingZ == 10 * kFacingZ[f];
  }
  // A window over the bottom of the screen: a message, a prompt or a found item.
  bool WindowShown() const {
    const uint16_t light = gfx::ConvertRgb(gfx::Rgb(224, 224, 224));
    const uint16_t mid = gfx::ConvertRgb(gfx::Rgb(128, 128, 128));
    return Pixel(0, 192) == light && Pixel(10, 192) == light && Pixel(1, 193) == mid &&
           Pixel(10, 193) == mid;
  }

 private:
  struct State {
    int X, Y, F;
  };
  static int Index(const State& s) { return (s.Y * kMapSize + s.X) * 4 + s.F; }

  // Where action 0, 1, 5 or 6 takes the player from s, by the game's own move: the
  // player's cell and the camera are set to s for the test and put back after it.
  static State Moved(const State& s, uint8_t action) {
    GameStateType& g = GameState;
    const uint8_t x = g.PlayerTileX, y = g.PlayerTileY, f = g.PlayerFacing;
    const float cx = CameraPosX, cz = CameraPosZ;
    g.PlayerTileX = uint8_t(s.X);
    g.PlayerTileY = uint8_t(s.Y);
    g.PlayerFacing = uint8_t(s.F);
    CameraPosX = 4.0f * float(s.X);
    CameraPosZ = 4.0f * float(s.Y);
    TryMove(action);
    const State to{g.PlayerTileX, g.PlayerTileY, s.F};
    g.PlayerTileX = x;
    g.PlayerTileY = y;
    g.PlayerFacing = f;
    CameraPosX = cx;
    CameraPosZ = cz;
    return to;
  }
  // Where a step forward from s leads once the object examined from s, one that takes
  // itself off the map, is gone; s when there is none.
  static State PastChest(const State& s) {
    const int k = ExaminedFrom(s);
    if (k >= 32) return s;
    MapEventRecord& r = MapEvents[size_t(k)];
    bool removes = false;
    for (size_t c = 0; c < r.Commands.size(); ++c)
      removes = removes || (r.Commands[c] == 8 && r.Args(c, 0) == std::to_string(k));
    if (!removes) return s;
    r.Present = 0;
    const State t = Moved(s, kActionForward);
    r.Present = -1;
    return t;
  }
  // The object examined from s, by the game's own search.
  static int ExaminedFrom(const State& s) {
    GameStateType& g = GameState;
    const uint8_t x = g.PlayerTileX, y = g.PlayerTileY, f = g.PlayerFacing;
    g.PlayerTileX = uint8_t(s.X);
    g.PlayerTileY = uint8_t(s.Y);
    g.PlayerFacing = uint8_t(s.F);
    uint8_t mode = 0;
    const int found = FindObjectAt(mode);
    g.PlayerTileX = x;
    g.PlayerTileY = y;
    g.PlayerFacing = f;
    return found;
  }
  static bool Reached(const Goal& goal, const State& s) {
    switch (goal.What) {
      case Goal::kCell:
        return s.X == goal.X && s.Y == goal.Y && (goal.Facing < 0 || s.F == goal.Facing);
      case Goal::kStepOn:
        return s.X == goal.X && s.Y == goal.Y;
      case Goal::kExamine:
        return ExaminedFrom(s) == goal.Object;
      default:
        return false;
    }
  }
  // A step-on object other than the goal (a trap) is walked over only when no other way
  // is much shorter.
  static int EnterCost(const Goal& goal, int x, int y) {
    for (size_t i = 0; i < 32; ++i) {
      const MapEventRecord& r = MapEvents[i];
      if (r.Present == -1 && r.Trigger == 1 && r.X == x && r.Y == y && int(i) != goal.Object)
        return 40;
    }
    return 0;
  }

  struct Action {
    uint8_t Key = 0;
    bool Shift = false;
  };
  // The keys of the first action of a shortest way to the goal (frames: a step 9, a turn
  // 11, a chest in the way opened 60 more) into `first`: 1, or 0 when the player stands
  // at the goal, -1 when there is no way.
  static int Plan(const Goal& goal, Action& first) {
    const State start{GameState.PlayerTileX, GameState.PlayerTileY, GameState.PlayerFacing & 3};
    if (Reached(goal, start)) return 0;
    constexpr int kStates = kMapSize * kMapSize * 4;
    std::array<int, kStates> cost;
    std::array<Action, kStates> via;
    cost.fill(std::numeric_limits<int>::max());
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[size_t(Index(start))] = 0;
    open.push({0, Index(start)});
    struct Edge {
      uint8_t Move;
      Action First;
    };
    static constexpr Edge kEdges[] = {
        {kActionForward, {kKeyUp, false}},     {kActionBack, {kKeyDown, false}},
        {kActionStrafeLeft, {kKeyLeft, true}}, {kActionStrafeRight, {kKeyRight, true}},
        {kActionTurnLeft, {kKeyLeft, false}},  {kActionTurnRight, {kKeyRight, false}},
    };
    while (!open.empty()) {
      const auto [c, i] = open.top();
      open.pop();
      if (c != cost[size_t(i)]) continue;
      const State s{(i / 4) % kMapSize, i / 4 / kMapSize, i % 4};
      if (Reached(goal, s)) {
        first = via[size_t(i)];
        return 1;
      }
      for (const Edge& e : kEdges) {
        State t = s;
        int step = 11;
        bool opens = false;
        if (e.Move == kActionTurnLeft) {
          t.F = (s.F + 1) % 4;
        } else if (e.Move == kActionTurnRight) {
          t.F = (s.F + 3) % 4;
        } else {
          t = Moved(s, e.Move);
          step = 9 + EnterCost(goal, t.X, t.Y);
          if (t.X == s.X && t.Y == s.Y) {
            // A chest in the way is opened (and goes) first.
            if (e.Move != kActionForward) continue;
            t = PastChest(s);
            if (t.X == s.X && t.Y == s.Y) continue;
            step += 60;
            opens = true;
          }
        }
        const int j = Index(t);
        if (c + step >= cost[size_t(j)]) continue;
        cost[size_t(j)] = c + step;
        via[size_t(j)] = i != Index(start) ? via[size_t(i)]
                         : opens           ? Action{kKeyReturn, false}
                                           : e.First;
        open.push({c + step, j});
      }
    }
    return -1;
  }

  // The loaded map as text, for a failure: floors, objects (letters), the goal (*).
  static std::string MapText(const Goal& goal) {
    std::string out;
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        char c = MapCells(x, y, kFloorLayer) == kNoCell ? ' ' : '.';
        for (size_t i = 0; i < 32; ++i) {
          const MapEventRecord& r = MapEvents[i];
          if (r.Present == -1 && r.X == x && r.Y == y) {
            c = char('A' + i % 26);
            break;
          }
        }
        if (x == goal.X && y == goal.Y) c = '*';
        if (x == GameState.PlayerTileX && y == GameState.PlayerTileY) c = '@';
        out += c;
      }
      out += '\n';
    }
    return out;
  }

  void SetKeys(const Action& a, bool down) {
    machine->SetKey(a.Key, down);
    if (a.Shift) machine->SetKey(kKeyLeftShift, down);
  }

  // One frame of the walk; true once done() holds.
  bool PlayFrame(const std::string& what, const Goal& goal, const std::function<bool()>& done,
                 int& still) {
    if (InBattle()) {
      if (heldKey_.Key != 0) SetKeys(heldKey_, false);
      heldKey_ = {};
      clicking_ = false;
      fought_ = true;
      BattleFrame();
      return false;
    }
    if (fought_) {  // the battle's buttons let go
      fought_ = false;
      held_ = false;
      machine->SetButtons(false, false);
      return false;
    }
    if (heldKey_.Key != 0) {  // a key is held one frame
      SetKeys(heldKey_, false);
      heldKey_ = {};
      return false;
    }
    if (clicking_) {  // a click is one frame down, one up
      clicking_ = false;
      machine->SetButtons(false, false);
      return false;
    }
    if (done()) return true;
    if (OnTitle()) {
      ADD_FAILURE() << what << ": back at the title (a battle lost?)";
      machine->RequestClose();
      return true;
    }
    if (WindowShown()) {
      ClickThrough();
      return false;
    }
    if (!Exploring() || !AtRest() || GlideIndex != 255) return false;
    // Off every button of the map screen, where the clicks on windows land as well.
    if (!MouseToward(machine, 40, 220)) return false;
    const State now{GameState.PlayerTileX, GameState.PlayerTileY, GameState.PlayerFacing};
    if (now.X == lastState_.X && now.Y == lastState_.Y && now.F == lastState_.F) {
      if (++still > 200) {
        ADD_FAILURE() << what << ": stuck on " << GameState.CurrentMapName << " at " << now.X
                      << ", " << now.Y << " facing " << now.F;
        machine->RequestClose();
        return true;
      }
    } else {
      still = 0;
      lastState_ = now;
    }
    if (goal.What == Goal::kNone) {  // until a script's frames are over, or stuck
      if (still > 150) {
        ADD_FAILURE() << what << ": no such goal on " << GameState.CurrentMapName;
        machine->RequestClose();
        return true;
      }
      return false;
    }
    Action first;
    const int plan = Plan(goal, first);
    if (plan < 0) {
      ADD_FAILURE() << what << ": no way on " << GameState.CurrentMapName << " from " << now.X
                    << ", " << now.Y << "\n"
                    << MapText(goal);
      machine->RequestClose();
      return true;
    }
    if (plan == 0 && goal.What == Goal::kExamine) first = {kKeyReturn, false};
    if (first.Key == 0 || (first.Key == kKeyReturn && InputCooldown != 0)) return false;
    heldKey_ = first;
    SetKeys(first, true);
    return false;
  }

  // Clicks a message on, and the first choice of a prompt (taking a found item, the
  // crystal's warp): the click lands on the left of click region 30 while it is set.
  void ClickThrough() {
    if (GlideIndex != 255) return;
    const Hotspot& r = HotspotTable[30];
    const float y = r.Active == -1 ? float(r.Y + r.H / 2) : 220.0f;
    if (!MouseToward(machine, 40, y)) return;
    clicking_ = true;
    machine->SetButtons(true, false);
  }

  Action heldKey_;
  bool clicking_ = false;
  bool fought_ = false;
  State lastState_{-1, -1, -1};
};

}  // namespace driver_test
