#pragma once
// The tutorial map that the first trip to the snake road runs first: the exploration loop
// with help messages at fixed cells, help pictures, a pulsing pointer at the examine
// button, the tutorial battle for enemy 0, and object 1 as the end.
#include <cstdint>
#include <string>
#include <vector>

// Frames during which the tutorial map ignores mouse actions and examining.
extern int16_t TutorialInputCooldown;
// The help message shown next (0-4); 5 once all are shown.
extern uint8_t TutorialMapStep;
// -1 once object 1 has been examined; never set back (the map runs once a program run).
extern int16_t TutorialDone;

// Runs until TutorialDone, LeaveMapFlag or QuitToTitle is -1.
void RunTutorialMap();
// InitExploration with every enemy facing -z, then the help pictures into slot 8.
void TutorialMapInitExploration();
// The help pictures of the current TutorialMapStep.
void DrawTutorialHint();
// Enemy 0 only: standing on its cell starts the tutorial battle; its cool-down.
void TutorialMapUpdateEnemyAI();
// The enemies bob in place.
void TutorialMapAnimateEnemies();
// The camera's step, then the battles of the enemies on the player's cell.
void TutorialMapAnimateCamera();
// The keys held, performed through TutorialMapDoMoveAction.
void TutorialMapPollKeyboard();
// Action 0-6 with the tutorial's rules: step-on scripts after each move tried from rest,
// object 1 ends the map when examined.
void TutorialMapDoMoveAction(uint8_t& action);
// Mode 1: the step-on object under the player; mode 0: the object ahead to examine (a
// kind-31 object on the player's own cell is not one). The index, or 255.
uint8_t TutorialMapFindObjectAt(uint8_t& mode);
// The message window of the tutorial map: no portrait, its box 240 high.
void ShowTutorialMessage(const std::string& text);

// The pure rules, shared with the tests.
// The row of column 9 on which help message 0-4 appears.
uint8_t TutorialHelpRow(uint8_t number);
// Whether help message 0-4 is shown with the player on (x, y) at the given step: only on
// its own cell, and only when it is the next one.
bool HelpMessageDue(uint8_t number, int x, int y, uint8_t step);
// The texts of help message 0-4, in order, for the ShowArrows setting.
std::vector<std::string> TutorialHelpTexts(uint8_t number, int16_t showArrows);
