#include "world/new_game.h"

#include "shell/data_tables.h"
#include "shell/flags.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "world/bag_grid.h"
#include "world/journal.h"

namespace {

void ClearStatistics(GameStateType& g) {
  g.KillCount = 0;
  g.MaxDamage = 0;
  g.DamageTakenTotal = 0;
  g.ExperienceTotal = 0;
  g.SwordUseCount = 0;
  g.ShieldUseCount = 0;
  g.MagicUseCount = 0;
  g.EscapeCount = 0;
  g.ItemUseCount = 0;
}

// The starting equipment, worn, with its durability full.
void WearStartingEquipment(GameStateType& g) {
  g.SkillLevel[2] = 1;
  g.MagicPoints = 2;
  g.ArmourState[0] = 2;
  g.ShieldState[0] = 2;
  g.WeaponState[1] = 2;
  g.EquippedAccessory = 99;
  g.EquippedArmour = 0;
  g.EquippedShield = 0;
  g.EquippedWeapon = 1;
  g.ArmourDurability[0] = ArmourTable[0].MaxDurability;
  g.ArmourDecay[0] = 0;
  g.StationCode = 1;
  g.StoryStage = 0;
}

// The map script's start values, so that the plate puzzle starts as in a first round.
void PresetEventVars(GameStateType& g) {
  for (int i : {12, 14, 16, 20, 22, 24}) g.EventVars[i] = 10101;
  for (int i : {13, 15, 21, 23}) g.EventVars[i] = 1010;
}

void EmptyBag(GameStateType& g) {
  g.Coins = 500;
  g.BagExtent = 3;
  g.BagGrid.Items.fill(-1);
}

void PutNotebookInCorner() {
  uint8_t column = 3, row = 3;
  PlaceInBag(column, row, kNotebookCode);
}

// What a new game and a second round both take away: the maps' saved states, every item
// owned, the effects running, the facilities, and the journal page to continue.
void ResetForNewRound(GameStateType& g) {
  DeleteMapStates(4);
  DeleteMapStates(5);
  for (int kind = 0; kind <= 15; ++kind) {
    g.ArmourState[kind] = 0;
    g.ShieldState[kind] = 0;
    g.ArmourDurability[kind] = ArmourTable[kind].MaxDurability;
    g.ArmourDecay[kind] = 0;
  }
  for (int kind = 0; kind <= 20; ++kind) {
    g.WeaponState[kind] = 0;
    g.AccessoryState[kind] = 0;
  }
  g.DragonBloodActive = 0;
  g.RepellentActive = 0;
  g.MagicSealed = 0;
  g.SkillPoints = 0;
  g.FacilityProgress.fill(0);
  JournalIndex.CurrentJournalPage = 4;
  ResumeFlag = 0;
}

// The bag a round starts with, its equipment worn; weapon kind 0 is a report medal's reward.
void PackStartingBag(GameStateType& g, bool medalWeapon) {
  EmptyBag(g);
  g.SpellKnown.fill(0);
  AddToBag(1);
  AddToBag(100);
  AddToBag(200);
  if (medalWeapon) AddToBag(0);
  PutNotebookInCorner();
  WearStartingEquipment(g);
}

}  // namespace

void InitNewGame() {
  GameStateType& g = GameState;
  // The tables again, without the upgrades a journal load added.
  ReadWeaponTable();
  ReadArmourTable();
  ResetForNewRound(g);
  for (int kind = 0; kind <= 15; ++kind) g.ArmourLevel[kind] = 0;
  for (int kind = 0; kind <= 20; ++kind) g.WeaponLevel[kind] = 0;
  g.CursorShape = 0;
  for (auto& area : g.VisitedRooms) area.Items.fill(0);
  ClearStatistics(g);
  g.TitleState.fill(0);
  g.WarpReturnMap = "";
  PackStartingBag(g, false);
  g.EventVars.fill(0);
  g.SkillLevel.fill(1);
  g.SpellKnown.fill(0);
  g.MemoFound.fill(0);
  g.ReportMedals.fill(0);
  PresetEventVars(g);
  g.MemoFound[14] = 1;
  g.MemoFound[0] = 1;
}

void InitNewGamePlus() {
  GameStateType& g = GameState;
  // The load has put the upgrades back into the armour table.
  ResetForNewRound(g);
  PackStartingBag(g, g.ReportMedals[5] == 1);
  g.WarpReturnMap = "";
  g.CurrentMapName = "town.map";
  ResumeFlag = 0;
  g.EventVars.fill(0);
  PresetEventVars(g);
  g.SkillLevel.fill(1);
  for (int area = 0; area <= 8; ++area) g.VisitedRooms[area].Items.fill(0);
  g.SpellKnown.fill(0);
  g.MemoFound.fill(0);
  ClearStatistics(g);
  for (auto& title : g.TitleState) {
    if (title != 0) title = 1;  // still earned, bonus off
  }
  for (int i = 0; i <= 10; ++i) {
    // Entry 6 is the clear count and is kept.
    if (i != 6 && g.ReportMedals[i] != 0) g.ReportMedals[i] = 1;
  }
  g.CursorShape = static_cast<uint8_t>((g.CursorShape + 1) % 6);
  g.MemoFound[14] = 1;
  g.MemoFound[0] = 1;
}
