#pragma once
// The page-writing screens: the clear-journal screen after the ending, and the page rows
// and overwrite question that it shares with the notebook's journal tab.
#include <cstdint>
#include <functional>
#include <string>

// The page screen after the ending that writes clear data; returns on a right click.
void RunClearJournalScreen();
// -1 overwrite, 0 cancel.
int16_t ConfirmClearJournalOverwrite(int16_t page);

// What the page-writing screens share (the clear-journal screen and the notebook's
// journal tab). A page row: box 16, 56 + 32 x page, 160 x 32 with its level and location
// lines; code2Location, when given, stands for location code 2's text.
void DrawJournalPageRow(int page, uint8_t level, const char* code2Location = nullptr);
// A page row's first line: "2/4page", ten blanks, "level:12".
std::string JournalPageRowLine(int page, int32_t level);
// The overwrite question at the cursor (regions 9 and 10) over what drawBehind draws,
// with the page rows; regions 0-8 are inactive meanwhile. -1 overwrite, 0 cancel.
int16_t AskJournalOverwrite(int16_t page, const std::function<void()>& drawBehind,
                            const char* code2Location = nullptr);
// A left click on page row `page`: the current or an empty page is written at once with
// "37.wav", any other after `confirm` agreed (sound 2 when it did not); after a question
// nothing is hovered and regions 9 and 10 are inactive.
void WriteJournalPageOnClick(int16_t page, const std::function<int16_t(int16_t)>& confirm);
