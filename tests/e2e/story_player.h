// A player of the story's late route: besides walking and fighting, the chores between
// the fights (gear from the chests put on, what no longer fits the bag thrown away, the
// skill points spent, the armour mended), and the route itself from the station's
// temple passage to the clear data and a second round started from it.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dungeon/exploration.h"
#include "dungeon/wandering_enemies.h"
#include "game/station.h"
#include "route_player.h"
#include "shell/data_tables.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "story_pages.h"
#include "support/golden_png.h"
#include "town/notebook.h"
#include "town/smith.h"
#include "world/bag_grid.h"
#include "world/map_files.h"

namespace driver_test {

class StoryPlayer : public RoutePlayer {
 public:
  // A chore's steps share one of these: set by its first step, the rest are skipped.
  using Skip = std::shared_ptr<bool>;

  static bool InTown() {
    return RegionAt(4, 16, 64, 64, 16) && GameState.CurrentMapName == "town.map";
  }
  static bool BagShown() { return RegionAt(0, 16, 48, 32, 16) && RegionAt(1, 48, 48, 32, 16); }
  // On the map at rest, with neither the bag nor the notebook over it (they leave the
  // map's buttons behind).
  static bool ExploringAtRest() {
    return Exploring() && AtRest() && GlideIndex == 255 && !BagShown() &&
           !RegionAt(0, 16, 16, 32, 32);
  }
  // Back where the bag was opened from: the map at rest, or the town menu.
  static bool BackFromTheBag() {
    return GameState.CurrentMapName == "town.map" ? InTown() && GlideIndex == 255
                                                  : ExploringAtRest();
  }

  // The head cell of the first item with this code in the usable bag.
  static std::optional<BagCell> InBag(int16_t code) {
    const GameStateType& g = GameState;
    for (int r = 0; r <= g.BagExtent; ++r)
      for (int c = 0; c <= g.BagExtent; ++c)
        if (g.BagGrid(c, r) == code) return BagCell{c, r};
    return std::nullopt;
  }
  static std::pair<float, float> CellCentre(const BagCell& c) {
    return {float(16 + 16 * c.Column + 8), float(64 + 16 * c.Row + 8)};
  }
  static bool Equipped(int16_t code) {
    const GameStateType& g = GameState;
    const int16_t kind = ItemKind(code);
    switch (ItemCategory(code)) {
      case kWeaponCategory:
        return g.EquippedWeapon == kind;
      case kShieldCategory:
        return g.EquippedShield == kind;
      case kArmourCategory:
        return g.EquippedArmour == kind;
      case kAccessoryCategory:
        return g.EquippedAccessory == kind;
      default:
        return false;
    }
  }
  static bool ArmourWorn() {
    const GameStateType& g = GameState;
    return g.EquippedArmour < ArmourTable.size() &&
           g.ArmourDurability[g.EquippedArmour] < ArmourTable[g.EquippedArmour].MaxDurability;
  }
  // What a player would throw away to make room for `code`: gear of the same kind not
  // worn first, then any other gear not worn, then the worn gear that `code` replaces.
  static std::optional<int16_t> Unwanted(int16_t code) {
    const GameStateType& g = GameState;
    std::optional<int16_t> same, other, replaced;
    for (int r = 0; r <= g.BagExtent; ++r) {
      for (int c = 0; c <= g.BagExtent; ++c) {
        const int16_t v = g.BagGrid(c, r);
        const int16_t cat = ItemCategory(v);
        if (v < 0 || v == code || cat > kArmourCategory) continue;
        if (Equipped(v)) {
          if (cat == ItemCategory(code) && !replaced) replaced = v;
        } else if (cat == ItemCategory(code)) {
          if (!same) same = v;
        } else if (!other) {
          other = v;
        }
      }
    }
    return same ? same : other ? other : replaced;
  }

  // --- the player's primitives; a skipped chore passes them by ---
  void Step(const std::string& what, Skip skip, std::function<bool()> act) {
    Repeat(what, [skip, act] { return (skip && *skip) || act(); });
  }
  void MouseTo(Skip skip, std::function<std::pair<float, float>()> where) {
    Step("the mouse", skip, [this, where] {
      if (GlideIndex != 255) return false;
      const auto [x, y] = where();
      return MouseToward(machine, x, y);
    });
  }
  void Button(Skip skip, bool right) {
    Step("press", skip, [this, right] {
      machine->SetButtons(!right, right);
      return true;
    });
    Step("release", skip, [this] {
      machine->SetButtons(false, false);
      return true;
    });
  }
  void Until(Skip skip, const std::string& what, std::function<bool()> ready) {
    Step(what, skip, std::move(ready));
  }
  // Clicks, a press or a release a frame, until ready holds with the button up.
  void ClickingUntil(Skip skip, const std::string& what, std::function<bool()> ready,
                     bool right = false) {
    auto down = std::make_shared<bool>(false);
    Step("click until " + what, skip, [this, ready, down, right] {
      if (!*down && ready()) return true;
      *down = !*down;
      machine->SetButtons(!right && *down, right && *down);
      return false;
    });
  }
  Skip Decide(const std::string& what, std::function<bool()> skipIt) {
    auto skip = std::make_shared<bool>(false);
    Repeat(what, [skip, skipIt] {
      *skip = skipIt();
      return true;
    });
    return skip;
  }

  // --- chores ---
  void OpenBag(Skip skip) {
    MouseTo(skip, [] { return std::pair{200.0f, 120.0f}; });
    ClickingUntil(skip, "the bag", BagShown, true);
  }
  void CloseBag(Skip skip) { ClickingUntil(skip, "the bag closed", BackFromTheBag, true); }
  // The item clicked in the bag's use mode, and the dialog's one button under the cursor.
  void UseInBag(Skip skip, int16_t code, std::function<bool()> done) {
    MouseTo(skip, [code] { return CellCentre(InBag(code).value_or(BagCell{0, 0})); });
    Button(skip, false);
    Until(skip, "the dialog's button", [] { return HotspotTable[2].Active == -1; });
    Button(skip, false);
    Until(skip, "used", std::move(done));
  }
  // Puts on the item from the bag, unless it is worn already.
  void Equip(int16_t code) {
    Skip skip = Decide("equip " + std::to_string(code), [code] {
      EXPECT_TRUE(InBag(code)) << code << " is not in the bag";
      return Equipped(code) || !InBag(code);
    });
    OpenBag(skip);
    UseInBag(skip, code, [code] { return Equipped(code); });
    CloseBag(skip);
  }
  // Uses a consumable that needs no armour chosen, when `wanted` holds.
  void UseWhen(int16_t code, std::function<bool()> wanted) {
    Skip skip =
        Decide("use " + std::to_string(code), [code, wanted] { return !InBag(code) || !wanted(); });
    OpenBag(skip);
    UseInBag(skip, code, [code] { return !InBag(code); });
    CloseBag(skip);
  }
  // Throws away, in the bag's sort mode, what is unwanted once there is no room for code.
  void MakeRoomFor(int16_t code) {
    auto unwanted = std::make_shared<int16_t>(-1);
    Skip skip = Decide("room for " + std::to_string(code), [code, unwanted] {
      if (FirstFitInBag(code)) return true;
      *unwanted = Unwanted(code).value_or(-1);
      return *unwanted < 0;
    });
    OpenBag(skip);
    MouseTo(skip, [] { return std::pair{64.0f, 56.0f}; });  // "整頓"
    Button(skip, false);
    MouseTo(skip, [unwanted] { return CellCentre(InBag(*unwanted).value_or(BagCell{0, 0})); });
    Button(skip, false);
    MouseTo(skip, [] { return std::pair{120.0f, 150.0f}; });  // off the grid: throw away
    Button(skip, false);
    Until(skip, "the discard button", [] { return HotspotTable[2].Active == -1; });
    Button(skip, false);
    Until(skip, "thrown away", [unwanted] { return !InBag(*unwanted); });
    CloseBag(skip);
  }
  // Takes the gear from chest `object` of the loaded map: before it, room is made (the
  // worn gear it replaces thrown away only there, as the last resort).
  void TakeFromChest(int object, int16_t code) {
    Pursue(
        "to chest " + std::to_string(object), [object] { return ObjectGoal(object); },
        [object] {
          uint8_t mode = 0;
          return ExploringAtRest() && FindObjectAt(mode) == object;
        });
    for (int k = 0; k < 3; ++k) MakeRoomFor(code);
    UseObject(object,
              [object] { return MapEvents[size_t(object)].Present == 0 && ExploringAtRest(); });
    Then("taken", [code] { EXPECT_TRUE(InBag(code)) << code; });
  }
  // Spends the skill points in the notebook's status tab: the sword up to `sword`, the
  // reduction up to `reduction`, then the sword as far as they go.
  void SpendSkillPoints(int sword, int reduction) {
    const auto short_of = [](int skill, int level) {
      const uint8_t at = GameState.SkillLevel[size_t(skill)];
      return at >= level || at >= 99 || GameState.SkillPoints < SkillCost(at);
    };
    Skip skip = Decide("skill points", [short_of] { return short_of(0, 99) && short_of(3, 99); });
    OpenBag(skip);
    MouseTo(skip, [] { return CellCentre({3, 3}); });  // the notebook
    Button(skip, false);
    Until(skip, "the status tab",
          [] { return RegionAt(5, 116, 80, 96, 16) && RegionAt(0, 16, 16, 32, 32); });
    MouseTo(skip, [] { return std::pair{150.0f, 88.0f}; });
    ClickingUntil(skip, "the sword", [short_of, sword] { return short_of(0, sword); });
    MouseTo(skip, [] { return std::pair{150.0f, 136.0f}; });
    ClickingUntil(skip, "the reduction", [short_of, reduction] { return short_of(3, reduction); });
    MouseTo(skip, [] { return std::pair{150.0f, 88.0f}; });
    ClickingUntil(skip, "the sword again", [short_of] { return short_of(0, 99); });
    ClickingUntil(skip, "the notebook closed", BackFromTheBag, true);
  }
  // A repair the smith would do and the coins pay for.
  static bool RepairWanted() {
    for (const RepairRow& row : RepairList())
      if (row.Cost <= GameState.Coins) return true;
    return false;
  }
  // In town: the worn armour mended at the smith, through whatever the smith says first.
  void RepairAtTheSmith() {
    Skip skip = Decide("the smith", [] { return !RepairWanted(); });
    auto down = std::make_shared<bool>(false);
    Step("the repair", skip, [this, down] {
      if (*down) {  // a click is one frame down, one up
        *down = false;
        machine->SetButtons(false, false);
        return false;
      }
      if (GlideIndex != 255) return false;
      const bool worn = RepairWanted();
      if (!worn && InTown()) return true;
      const Hotspot& row = HotspotTable[0];
      const bool menu = RegionAt(0, 128, 96, 72, 16) && RegionAt(1, 128, 112, 72, 16);
      bool right = false;
      if (menu && worn) {
        if (!MouseToward(machine, 164, 104)) return false;
      } else if (menu) {
        right = true;
      } else if (row.Active == -1 && row.X == 144 && row.W == 160 && worn) {
        if (!MouseToward(machine, 224, float(row.Y + 8))) return false;
      } else if (worn && !MouseToward(machine, 240, 168)) {  // the smith's door, or a talk
        return false;
      }
      *down = true;
      machine->SetButtons(!right, right);
      return false;
    });
  }

  // The bot's frame, except that a full charge held on a foe that stays covered (the
  // heart behind the mind, the queen behind a soldier) is let go, to aim again.
  void PatientBattleFrame() {
    const BattleStateType& b = Battle();
    fullFor_ = b.BattleInputMode == 1 && b.ChargeValue >= b.ChargeMax ? fullFor_ + 1 : 0;
    if (fullFor_ > 30) {
      fullFor_ = 0;
      held_ = false;
      machine->SetButtons(false, false);
      return;
    }
    BattleFrame();
  }
  // Walks to (x, y) facing `facing`, steps forward onto the boss's object (examining it
  // there when it is not a step-on one) and fights it until done() holds.
  void StepOntoTheBoss(int x, int y, int facing, std::function<bool()> done) {
    Pursue(
        "before the boss",
        [x, y, facing] {
          Goal g;
          g.What = Goal::kCell;
          g.X = x;
          g.Y = y;
          g.Facing = facing;
          return g;
        },
        [x, y, facing] {
          return GameState.PlayerTileX == x && GameState.PlayerTileY == y &&
                 GameState.PlayerFacing == facing && ExploringAtRest();
        });
    Press(kKeyUp);
    auto examining = std::make_shared<bool>(false);
    Repeat("the boss", [this, done, examining] {
      if (InBattle()) {
        PatientBattleFrame();
        return false;
      }
      if (held_) {
        held_ = false;
        machine->SetButtons(false, false);
        return false;
      }
      if (*examining) {
        *examining = false;
        machine->SetKey(kKeyReturn, false);
        return false;
      }
      uint8_t examine = 0;
      if (!done() && ExploringAtRest() && InputCooldown == 0 && FindObjectAt(examine) != 255) {
        *examining = true;
        machine->SetKey(kKeyReturn, true);
        return false;
      }
      if (OnTitle()) {
        ADD_FAILURE() << "back at the title: the boss battle was lost";
        machine->RequestClose();
        return true;
      }
      return done();
    });
  }

  // From the town menu to the station, once its cursor has glided onto the first
  // destination.
  void OpenTheStation() {
    MoveTo(48, 72);
    ClickUntil("station", [] { return RegionAt(0, 16, 16, 112, 16); });
    // A click counts once the cursor has glided to rest.
    WaitFor("the glide", [] { return GlideIndex != 255; });
    WaitFor("glide", [] { return GlideIndex == 255; });
  }

  // --- pages ---
  GameStateType SavedPage(int page) const { return ReadSavedPage(*folder, page); }
  void ContinueFrom(int page) {
    WaitFor("title", OnTitle);
    ClickAt(40, 205);
    WaitFor("pages", OnContinueScreen);
    ClickAt(160, float(64 + 48 * page));
  }
  // From the map or the town: the notebook's journal tab, page written; ends on the tab.
  void SaveOnPage(int page) {
    OpenBag(nullptr);
    MouseTo(nullptr, [] { return CellCentre({3, 3}); });
    Button(nullptr, false);
    WaitFor("the notebook", [] { return RegionAt(0, 16, 16, 32, 32); });
    ClickAt(128, 32);
    WaitFor("the journal tab", [] { return RegionAt(8, 16, 152, 160, 32); });
    ClickAt(88, float(72 + 32 * page));
    AnswerOverwrite();
    WaitFor("written", [page] { return JournalIndex.CurrentJournalPage == page; });
  }
  // Yes to the question of writing over another page, when it is asked.
  void AnswerOverwrite() {
    auto asked = std::make_shared<bool>(false);
    Step("overwrite?", nullptr, [this, asked] {
      const Hotspot& yes = HotspotTable[9];
      if (!*asked && !(yes.Active == -1 && HotspotTable[10].Active == -1)) return true;
      if (!*asked) {
        if (!MouseToward(machine, float(yes.X + 32), float(yes.Y + 8))) return false;
        *asked = true;
        machine->SetButtons(true, false);
        return false;
      }
      machine->SetButtons(false, false);
      return true;
    });
  }
  // Waits the given frames, then compares the frame.
  void GoldenAfter(int frames, const std::string& file) {
    auto from = std::make_shared<int32_t>(0);
    Then("", [this, from] { *from = Frame(); });
    WaitFor("settled", [this, from, frames] { return Frame() >= *from + frames; });
    Then("frame " + file, [this, file] { golden::ExpectMatchesGolden(Picture(), "e2e/" + file); });
  }

  // --- the late route ---
  // Continued from the town page `fromPage`: the armour mended, the station's temple
  // passage to the deep vaults, the secret stairs up to the temple's court, its two
  // guardians, the garden's queen, the shrine's four guardians and the obelisk, the void
  // and the final confrontation won; the ending report, the staff roll and the clear
  // results, the clear data written on `clearPage`. Ends on the title; the frame of the
  // page written is compared with "e2e/" + frames + "_clear_page.png".
  void LateSegmentFromTheStation(int fromPage, int clearPage, const std::string& frames) {
    auto clears = std::make_shared<int16_t>(0);
    ContinueFrom(fromPage);
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    Then("the page's progress", [clears] {
      EXPECT_EQ(GameState.StationCode, 111);
      EXPECT_GE(GameState.StoryStage, 4);
      *clears = GameState.ReportMedals[6];
    });
    RepairAtTheSmith();
    OpenTheStation();
    Until(nullptr, "the cursor on the first destination", [] {
      return GlideIndex == 255 && CursorX == 74 && CursorY == 24 && RegionAt(2, 16, 48, 112, 16);
    });
    Then("three destinations", [] { EXPECT_EQ(StationEntries(GameState.StationCode).size(), 3u); });
    MouseTo(nullptr, [] { return std::pair{64.0f, 56.0f}; });  // "神殿の秘密通路"
    Button(nullptr, false);
    WaitFor("the deep vaults",
            [] { return GameState.CurrentMapName == "035.map" && ExploringAtRest(); });
    Then("on the passage's arrival", [] {
      EXPECT_EQ(GameState.PlayerTileX, 10);
      EXPECT_EQ(GameState.PlayerTileY, 3);
    });
    UseObject(15, [] { return GameState.CurrentMapName == "300.map" && ExploringAtRest(); });

    // The temple's open court: the sword on the porch before its guardian.
    TakeFromChest(9, 15);
    Equip(15);
    SpendSkillPoints(20, 8);
    StepOntoTheBoss(9, 10, 1, [] { return MapEvents[6].Present == 0 && ExploringAtRest(); });
    Then("the court's guardian down", [] { EXPECT_EQ(GameState.CurrentMapName, "300.map"); });
    TakeFromChest(10, 213);
    Equip(213);
    SpendSkillPoints(24, 8);
    StepOntoTheBoss(9, 4, 1, [] { return MapEvents[7].Present == 0 && ExploringAtRest(); });
    UseObject(8, [] { return GameState.CurrentMapName == "402.map" && ExploringAtRest(); });

    // The night garden: the queen on the path, the charm, the glyph to the shrine.
    StepOntoTheBoss(9, 13, 1, [] { return MapEvents[3].Present == 0 && ExploringAtRest(); });
    TakeFromChest(5, 307);
    Equip(307);
    SpendSkillPoints(28, 10);
    UseObject(4, [] { return GameState.CurrentMapName == "421.map" && ExploringAtRest(); });

    // The inner shrine: the elixir, the four guardians hunted down, the obelisk.
    TakeFromChest(3, 407);
    Pursue(
        "the four guardians",
        [] {
          Goal g;
          int best = 1000;
          for (int e = 0; e < 4; ++e) {
            const WanderingEnemy& w = MapEnemies[size_t(e)];
            const int d =
                std::abs(w.X - GameState.PlayerTileX) + std::abs(w.Y - GameState.PlayerTileY);
            if (w.Active != -1 || d >= best) continue;
            best = d;
            g.What = Goal::kCell;
            g.X = w.X;
            g.Y = w.Y;
          }
          return g;
        },
        [] {
          for (int e = 0; e < 4; ++e)
            if (MapEnemies[size_t(e)].Active != 0) return false;
          return ExploringAtRest();
        });
    SpendSkillPoints(32, 12);
    UseWhen(407, ArmourWorn);
    UseObject(1, [] {
      return GameState.CurrentMapName == "500.map" && GameState.StoryStage == 5 &&
             ExploringAtRest();
    });
    Then("the void", [] {
      EXPECT_EQ(GameState.StoryStage, 5);
      EXPECT_EQ(GameState.PlayerTileX, 10);
      EXPECT_EQ(GameState.PlayerTileY, 18);
    });

    // The gate of light: the final confrontation runs on arrival.
    TheEndFromTheVoid(clearPage, frames, clears);
    Then("the late gear on the clear page", [this, clearPage] {
      const GameStateType g = SavedPage(clearPage);
      EXPECT_EQ(g.EquippedWeapon, 15);
      EXPECT_EQ(g.EquippedArmour, 13);
      EXPECT_EQ(g.EquippedAccessory, 7);
      for (int16_t code : {int16_t(15), int16_t(213), int16_t(307)})
        EXPECT_EQ(std::count(g.BagGrid.Items.begin(), g.BagGrid.Items.end(), code), 1) << code;
      EXPECT_EQ(g.WeaponState[15], 2);
      EXPECT_EQ(g.ArmourState[13], 2);
    });
  }

  // Continued from a page on the void (500.map): the rest as the late route's end.
  void FinalSegmentFromTheVoid(int fromPage, int clearPage, const std::string& frames) {
    auto clears = std::make_shared<int16_t>(0);
    ContinueFrom(fromPage);
    WaitFor("the void", [] { return GameState.CurrentMapName == "500.map" && ExploringAtRest(); });
    Then("the page's progress", [clears] {
      EXPECT_EQ(GameState.StoryStage, 5);
      *clears = GameState.ReportMedals[6];
    });
    TheEndFromTheVoid(clearPage, frames, clears);
  }

  // On the void: the gate of light, the final confrontation won, the ending report, the
  // staff roll, the clear results and the clear data written on `clearPage`, its frame
  // compared with "e2e/" + frames + "_clear_page.png"; ends on the title. `clears` holds
  // the clear count before.
  void TheEndFromTheVoid(int clearPage, const std::string& frames,
                         std::shared_ptr<int16_t> clears) {
    UseObject(0, [] { return GameState.CurrentMapName == "503.map"; });
    Repeat("the final confrontation", [this, clears] {
      if (InBattle()) {
        PatientBattleFrame();
        return false;
      }
      if (GameState.CurrentMapName == "421.map") {
        ADD_FAILURE() << "the final confrontation was lost";
        machine->RequestClose();
        return true;
      }
      if (GameState.ReportMedals[6] > *clears && !held_) return true;  // the report is up
      held_ = !held_;  // the words before and after the battle
      machine->SetButtons(held_, false);
      return false;
    });
    auto phase = std::make_shared<int>(0);
    Repeat("the report and the staff roll", [this, phase] {
      if (RegionAt(30, 240, 16, 32, 16) && GameState.StoryStage == 6) {
        machine->SetButtons(false, false);
        return true;
      }
      // Right clicks hurry the roll on, a left click ends it.
      const int p = (*phase)++ % 4;
      machine->SetButtons(p == 2, p == 0);
      return false;
    });
    ClickAt(250, 20);  // "EXIT"
    WaitFor("the clear journal",
            [] { return RegionAt(8, 16, 152, 160, 32) && GameState.StoryStage == 6; });
    ClickAt(88, float(72 + 32 * clearPage));
    AnswerOverwrite();
    WaitFor("the clear data written", [this, clearPage] {
      return JournalIndex.JournalPageChapters[size_t(clearPage)] == 6 &&
             SavedPage(clearPage).StoryStage == 6;
    });
    GoldenAfter(3, frames + "_clear_page.png");
    Click(true);
    WaitFor("the title", OnTitle);
    Then("the clear page read back", [this, clearPage, clears] {
      const GameStateType g = SavedPage(clearPage);
      EXPECT_EQ(g.CurrentMapName, "800.map");
      EXPECT_EQ(g.StoryStage, 6);
      EXPECT_EQ(g.ReportMedals[6], *clears + 1);
      EXPECT_EQ(std::count(g.BagGrid.Items.begin(), g.BagGrid.Items.end(), kNotebookCode), 1);
    });
  }

  // Continued from the clear data on `clearPage`: the second round starts, the opening
  // passed by, in the town with the starting gear and what a cleared game keeps; saved
  // on `page` there, its frame compared with "e2e/" + frames + "_second_round.png".
  void SecondRoundFromTheClearPage(int clearPage, int page, const std::string& frames) {
    auto cleared = std::make_shared<GameStateType>();
    Then("the clear data", [this, clearPage, cleared] { *cleared = SavedPage(clearPage); });
    ContinueFrom(clearPage);
    WaitFor("the opening's choice", OnOpeningChoice);
    ClickAt(160, 120);
    WaitFor("town", [] { return InTown() && GlideIndex == 255; });
    SaveOnPage(page);
    Then("the second round read back", [this, page, cleared] {
      const GameStateType g = SavedPage(page);
      const GameStateType& c = *cleared;
      EXPECT_EQ(g.CurrentMapName, "town.map");
      EXPECT_EQ(g.StoryStage, 0);
      EXPECT_EQ(g.StationCode, 1);
      EXPECT_EQ(g.Coins, 500);
      EXPECT_EQ(g.SkillLevel, (std::array<uint8_t, 4>{1, 1, 1, 1}));
      EXPECT_EQ(g.SkillPoints, 0);
      EXPECT_EQ(g.KillCount, 0);
      EXPECT_EQ(g.EquippedWeapon, 1);
      EXPECT_EQ(g.EquippedArmour, 0);
      EXPECT_EQ(g.ArmourDurability[0], ArmourTable[0].MaxDurability);
      EXPECT_EQ(g.CursorShape, (c.CursorShape + 1) % 6);
      EXPECT_EQ(g.ReportMedals[6], c.ReportMedals[6]);  // the clear count stays
      // The script variables start over with a new game's presets.
      for (size_t i = 0; i < g.EventVars.size(); ++i) {
        const bool to1010 = i == 13 || i == 15 || i == 21 || i == 23;
        const bool to10101 = i == 12 || i == 14 || i == 16 || i == 20 || i == 22 || i == 24;
        EXPECT_EQ(g.EventVars[i], to10101 ? 10101 : to1010 ? 1010 : 0) << "variable " << i;
      }
      for (int m = 0; m < 6; ++m)
        EXPECT_EQ(g.ReportMedals[size_t(m)] != 0, c.ReportMedals[size_t(m)] != 0) << m;
      for (size_t t = 0; t < g.TitleState.size(); ++t)
        EXPECT_EQ(g.TitleState[t], c.TitleState[t] != 0 ? 1 : 0) << "title " << t;
      // The starting bag, with the reward sword when the last medal was earned.
      const auto count = [&g](int16_t code) {
        return std::count(g.BagGrid.Items.begin(), g.BagGrid.Items.end(), code);
      };
      for (int16_t code : {int16_t(1), int16_t(100), int16_t(200), kNotebookCode})
        EXPECT_EQ(count(code), 1) << code;
      EXPECT_EQ(count(0), c.ReportMedals[5] == 1 ? 1 : 0);
      EXPECT_EQ(count(15), 0);
      EXPECT_EQ(g.WeaponState[15], 0);
    });
    GoldenAfter(3, frames + "_second_round.png");
  }

 private:
  int fullFor_ = 0;
};

}  // namespace driver_test
