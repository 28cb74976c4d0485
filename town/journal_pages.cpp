// The screen after the ending that writes clear data, with its overwrite question.
#include "town/journal_pages.h"

#include <array>
#include <cstdio>
#include <string>

#include "common/numbers.h"
#include "common/paths.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "world/journal.h"
#include "world/save_folder.h"

namespace {

// Draws the four journal rows, writes the clicked page and asks first when a different, filled
// page would be lost. Control goes from the screen loop to WriteJournalPageOnClick, which calls
// the confirm function it was given, and that runs AskJournalOverwrite as a nested frame loop. The
// question's background is passed in as a function too, so the notebook tab can use the same path.
// Regions 5-8 stand for pages 0-3, regions 9 and 10 for the two answers.
constexpr uint8_t kEmptyChapter = 255;

void WritePage(int16_t page) {
  // Sound slot 30 is shared: the bag loads "34.wav" into it, so the right sound is loaded again
  // before it is played.
  LoadSound("37.wav", 30);
  PlaySound(30);
  SaveJournalPage(page);
}

}  // namespace

void RunClearJournalScreen() {
  ClearHotspots();
  for (int page = 0; page < 4; ++page)
    SetHotspot(16, int16_t(56 + 32 * page), 160, 32, uint8_t(5 + page));
  // The value 4 matches no row, so the cursor stays where it is. Page 2 sends it to y 136, the
  // middle of the row from 120 to 152.
  if (JournalIndex.CurrentJournalPage != 4)
    GlideCursorTo(88, int16_t(72 + 32 * JournalIndex.CurrentJournalPage));

  while (QuitToTitle != -1) {
    PollMouse();
    DrawPicture(1, 0, 0, 0, 0, 320, 240);
    for (int page = 0; page < 4; ++page) DrawJournalPageRow(page, 0);
    DrawWindow(0, 192, 320, 48, 0);
    if (RightClicked == 1) return;
    // Copied once per frame, because a click handled below may reset HoveredHotspot.
    const uint8_t hovered = HoveredHotspot;
    if (hovered < 5 || hovered > 8) {
      DrawTextWhite(4, 194, "どこに日誌を書きますか？");
    } else {
      const int16_t page = int16_t(hovered - 5);
      DrawJournalPageRow(page, 1);
      if (LeftClicked == 1) WriteJournalPageOnClick(page, ConfirmClearJournalOverwrite);
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
}

int16_t ConfirmClearJournalOverwrite(int16_t page) {
  return AskJournalOverwrite(page, [] { DrawPicture(1, 0, 0, 0, 0, 320, 240); });
}

std::string JournalPageRowLine(int page, int32_t level) {
  // Ten blanks, not twelve: with twelve a two-digit level ran past the 160-pixel box.
  return std::to_string(page + 1) + "/4page          level:" + std::to_string(level);
}

void DrawJournalPageRow(int page, uint8_t level, const char* code2Location) {
  const int16_t y = int16_t(56 + 32 * page);
  DrawWindow(16, y, 160, 32, level);
  DrawTextWhite(20, int16_t(y + 2), JournalPageRowLine(page, JournalIndex.JournalPageLevels[page]));
  DrawTextWhite(20, int16_t(y + 18), JournalPageLocationText(page, code2Location));
}

void WriteJournalPageOnClick(int16_t page, const std::function<int16_t(int16_t)>& confirm) {
  // The two cases that need no question: the page already in use, and one whose chapter holds the
  // empty mark.
  if (page == JournalIndex.CurrentJournalPage ||
      JournalIndex.JournalPageChapters[size_t(page)] == kEmptyChapter) {
    WritePage(page);
    return;
  }
  if (confirm(page) == -1)
    WritePage(page);
  else
    PlaySound(2);
  // The question ends with region 9 or 10 still hovered, and AskJournalOverwrite restores regions
  // 0-8 only, so its two answer regions have to be switched off here.
  HoveredHotspot = 255;
  HotspotTable[9].Active = 0;
  HotspotTable[10].Active = 0;
}

int16_t AskJournalOverwrite(int16_t page, const std::function<void()>& drawBehind,
                            const char* code2Location) {
  const int16_t x = CInt(double(CursorX) - 32.0);
  // The cursor starts on the cancel button: at (100, 100) the overwrite box covers y 76-92 and the
  // cancel box y 92-108.
  const int16_t y = CInt(double(CursorY) - 24.0);
  std::array<int16_t, 9> wasActive{};
  for (size_t i = 0; i < wasActive.size(); ++i) {
    // The old states are kept rather than assumed, since the screens that ask have different
    // regions active.
    wasActive[i] = HotspotTable[i].Active;
    HotspotTable[i].Active = 0;
  }
  SetHotspot(x, y, 64, 16, 9);
  SetHotspot(x, int16_t(y + 16), 64, 16, 10);
  PlaySound(0);

  // Any way out other than the overwrite button, quitting included, leaves this at 0.
  int16_t result = 0;
  while (QuitToTitle != -1) {
    PollMouse();
    drawBehind();
    for (int k = 0; k < 4; ++k) DrawJournalPageRow(k, k == page ? 1 : 0, code2Location);
    DrawWindow(0, 192, 320, 48, 0);
    DrawTextWhite(4, 194, "違うページに上書きしようとしています。");
    DrawTextWhite(4, 210, "上書きセーブしますか？");
    DrawWindow(x, y, 64, 16, 0);
    DrawWindow(x, int16_t(y + 16), 64, 16, 0);
    if (HoveredHotspot == 9) DrawWindow(x, y, 64, 16, 1);
    if (HoveredHotspot == 10) DrawWindow(x, int16_t(y + 16), 64, 16, 1);
    DrawTextWhite(int16_t(x + 4), int16_t(y + 2), "上書き");
    DrawTextWhite(int16_t(x + 4), int16_t(y + 18), "キャンセル");
    if (RightClicked == 1 || (LeftClicked == 1 && HoveredHotspot == 10)) break;
    if (LeftClicked == 1 && HoveredHotspot == 9) {
      result = -1;
      break;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }

  // Must run on every exit, or the calling screen's rows and tabs would no longer react.
  for (size_t i = 0; i < wasActive.size(); ++i) HotspotTable[i].Active = wasActive[i];
  return result;
}
