// The notebook's tab dispatcher and frame, the memo tab, the title list and the memo
// viewer.
#include "town/notebook.h"

#include <algorithm>

#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "town/clear_results.h"

namespace {

// Runs the notebook as a loop of tab screens: RunNotebook sets up the tab regions, calls the
// current tab's function and takes the result as the next tab or as the reason to leave. Regions
// 0-4 equal the tab numbers, so a hovered region can be returned directly. Regions from 5 up are
// reused with other meanings by the different screens, so they have to be set or switched off at
// each change. The memo tab opens the title list and the memo viewer as nested loops and continues
// when they return.
constexpr int kTabs = 5;
constexpr uint8_t kFirstEntryRegion = 5;
constexpr uint8_t kTitlesRegion = 30;
constexpr int kTitleEntries = 13;  // entry 12 is never earned
constexpr int kMemoGuide = 14;
constexpr int kGuidePages = 9;

struct TabHelp {
  const char* Line1;
  const char* Line2;
};
constexpr TabHelp kTabHelp[kTabs] = {
    {"ステータス", "現在の状態の確認、強化を行います。"}, {"魔導陣", "魔導陣の確認を行います。"},
    {"メモ", "今までに見つけた文書を参照します。"},       {"日誌", "現在の状態を記録します。"},
    {"タイトルへ戻る", "タイトル画面に戻ります。"},
};

void DrawSelectedTab(int tab) {
  DrawPicture(0, float(16 + 32 * tab), 16, float(32 * tab), 144, 32, 32);
}

// Six titles to a column: title 8 is in column 1, row 2, at (144, 80).
BoxPosition TitleIcon(int title) {
  return {int16_t(16 + 128 * (title / 6)), int16_t(48 + 16 * (title % 6))};
}

bool AnyTitleEarned() {
  return std::any_of(GameState.TitleState.begin(), GameState.TitleState.end(),
                     [](uint8_t s) { return s != 0; });
}

// State 0 is a title not earned; 1 and 2 are both shown, and a click in the title list switches
// between them.
bool TitleShown(int title) { return GameState.TitleState[size_t(title)] > 0; }

}  // namespace

void DrawNotebookFrame(int selected) {
  DrawPicture(1, 0, 0, 0, 0, 320, 240);
  DrawPicture(0, 16, 16, 0, 176, 160, 32);
  DrawSelectedTab(selected);
  DrawWindow(0, 192, 320, 48, 0);
  const uint8_t hovered = HoveredHotspot;
  // With nothing hovered the value is 255, which fails this test and leaves the message window to
  // the tab.
  if (hovered < kTabs) {
    DrawSelectedTab(hovered);
    DrawTextWhite(4, 194, kTabHelp[hovered].Line1);
    DrawTextWhite(4, 210, kTabHelp[hovered].Line2);
  }
}

void RunNotebook() {
  GlideCursorTo(32, 32);
  PlaySound(29);
  int16_t tab = 0;
  while (QuitToTitle != -1) {
    // Repeated for each tab, as the previous one leaves its own regions behind, such as the
    // journal rows 5-8.
    ClearHotspots();
    for (int i = 0; i < kTabs; ++i) SetHotspot(int16_t(16 + 32 * i), 16, 32, 32, uint8_t(i));
    int16_t next = 0;
    switch (tab) {
      case 0:
        next = ShowStatusTab();
        break;
      case 1:
        next = ShowMagicCircleTab();
        break;
      case 2:
        next = ShowMemoTab();
        break;
      case 3:
        next = ShowJournalTab();
        break;
      default:
        next = ConfirmReturnToTitle();
        // The answers 5 and 6 lie just past the tab numbers. After 5 the value still passes
        // through `tab`, but the loop condition ends the notebook before it is used.
        if (next == 5) QuitToTitle = -1;
        if (next == 6) {
          PlaySound(2);
          return;
        }
        break;
    }
    if (next == 255) {
      PlaySound(2);
      return;
    }
    // A field spell left the map: the bag and exploration close too, without a sound.
    if (LeaveMapFlag == -1) return;
    tab = next;
    PlaySound(0);
    DoEvents();
  }
}

std::vector<int16_t> FoundMemos(const GameStateType& state) {
  std::vector<int16_t> found;
  for (int16_t m = 0; m < int16_t(state.MemoFound.size()); ++m)
    if (state.MemoFound[size_t(m)] == 1) found.push_back(m);
  return found;
}

BoxPosition MemoEntryBox(int j) {
  // Entry 10 is in column 1, row 2, at (136, 88). Entry 14 ends at y 168, exactly where the title
  // list button begins.
  return {int16_t(16 + 120 * (j / 8)), int16_t(56 + 16 * (j % 8))};
}

std::string MemoPictureName(int16_t memo, int page) {
  // The page number is appended straight after the 14, so page 3 is "memo143.bmp". Other memos
  // ignore the page.
  if (memo == kMemoGuide) return "memo14" + std::to_string(page) + ".bmp";
  return "memo" + std::to_string(memo) + ".bmp";
}

int16_t ShowMemoTab() {
  std::vector<int16_t> memos;
  bool titlesShown = false;
  // Also run again after the title list, which switches the entry regions off and moves region 30
  // to its EXIT button.
  auto setRegions = [&] {
    memos = FoundMemos(GameState);
    titlesShown = AnyTitleEarned();
    for (size_t j = 0; j < memos.size(); ++j) {
      const BoxPosition box = MemoEntryBox(int(j));
      SetHotspot(box.X, box.Y, 120, 16, uint8_t(kFirstEntryRegion + j));
    }
    if (titlesShown)
      SetHotspot(136, 168, 120, 16, kTitlesRegion);
    else
      HotspotTable[kTitlesRegion].Active = 0;
  };
  auto drawEntry = [&](size_t j, uint8_t level) {
    const BoxPosition box = MemoEntryBox(int(j));
    DrawWindow(box.X, box.Y, 120, 16, level);
    DrawTextWhite(int16_t(box.X + 2), int16_t(box.Y + 2), MemoTable[size_t(memos[j])].Title);
  };
  setRegions();

  while (QuitToTitle != -1) {
    PollMouse();
    DrawNotebookFrame(2);
    for (size_t j = 0; j < memos.size(); ++j) drawEntry(j, 0);
    const uint8_t hovered = HoveredHotspot;
    // Wraps to a huge number for regions below 5, so `entry` may be used only when onEntry is
    // true.
    const size_t entry = size_t(hovered) - kFirstEntryRegion;
    const bool onEntry = hovered >= kFirstEntryRegion && entry < memos.size();
    if (hovered == 255) {
      DrawTextWhite(4, 194, "閲覧するメモを選択してください。");
    } else if (hovered == kTitlesRegion) {
      DrawTextWhite(4, 194, "今までに手に入れた称号の管理をします。");
    } else if (onEntry) {
      drawEntry(entry, 1);
      DrawTextWhite(4, 194, MemoTable[size_t(memos[entry])].Subtitle);
    }
    if (titlesShown) {
      DrawWindow(136, 168, 120, 16, hovered == kTitlesRegion ? 1 : 0);
      DrawTextWhite(138, 170, "称号一覧");
    }
    if (LeftClicked == 1) {
      if (hovered < kTabs) return hovered;
      if (hovered == kTitlesRegion) {
        PlaySound(29);
        ShowTitleList();
        setRegions();
        PollMouse();
      } else if (onEntry) {
        PlaySound(29);
        ViewMemo(memos[entry]);
        // Refreshes the click state: the right click that closed the memo would otherwise still be
        // seen below and close the notebook as well.
        PollMouse();
      }
    }
    if (RightClicked == 1) return 255;
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  // Reached only when quitting; the 0 opens no tab because RunNotebook's loop ends on the same
  // flag.
  return 0;
}

void ShowTitleList() {
  CreatePictureSurface(3, 320, 240);
  FillRectOnSlot(3, 0, 0, 0, 0, 0, 320, 240);
  // The list covers the tab strip, so the tabs must not react beneath it; they are switched on
  // again at the end.
  for (int i = 0; i < kTabs; ++i) HotspotTable[size_t(i)].Active = 0;
  // The memo entries' regions would otherwise stay live and, being tested first, cover
  // the title icons.
  for (int i = kFirstEntryRegion; i < kTitlesRegion; ++i) HotspotTable[size_t(i)].Active = 0;
  for (int i = 0; i < kTitleEntries; ++i) {
    if (!TitleShown(i)) continue;
    const BoxPosition icon = TitleIcon(i);
    SetHotspot(icon.X, icon.Y, 16, 16, uint8_t(kFirstEntryRegion + i));
  }
  SetHotspot(240, 16, 32, 16, kTitlesRegion);

  while (QuitToTitle != -1) {
    PollMouse();
    ClearScreen();
    for (int i = 0; i < kTitleEntries; ++i) {
      if (!TitleShown(i)) continue;
      const BoxPosition icon = TitleIcon(i);
      const int state = GameState.TitleState[size_t(i)];
      // State 1 takes the icon at source x 128, state 2 the one at 144.
      DrawPicture(0, icon.X, icon.Y, float(128 + 16 * (state - 1)), 80, 16, 16);
      if (i < 12) DrawTextWhite(int16_t(icon.X + 18), int16_t(icon.Y + 2), TitleName(i));
    }
    const uint8_t hovered = HoveredHotspot;
    // Signed on purpose: a region below 5 gives a negative number, which the next test rejects,
    // and 255 gives 250, which is too large.
    const int title = int(hovered) - kFirstEntryRegion;
    const bool onTitle = title >= 0 && title < 12 && TitleShown(title);
    if (onTitle) {
      DrawTextWhite(8, 194, TitleName(title));
      DrawTextWhite(8, 210, TitleBonusText(title));
    }
    if (hovered == kTitlesRegion) FillRect(96, 96, 96, 240, 16, 32, 16);
    DrawTextWhite(244, 18, "EXIT");
    if (LeftClicked == 1) {
      if (hovered == kTitlesRegion) break;
      if (onTitle) {
        uint8_t& state = GameState.TitleState[size_t(title)];
        // Swaps 1 and 2 and never yields 0, so an earned title cannot be lost here. The reference
        // writes directly into the game state.
        state = state == 1 ? 2 : 1;
      }
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }

  for (int i = 0; i < kTabs; ++i) HotspotTable[size_t(i)].Active = -1;
  // Switches off the icon regions, which share their numbers with the memo entries; ShowMemoTab
  // then sets its own again.
  for (int i = kFirstEntryRegion; i < kFirstEntryRegion + kTitleEntries; ++i)
    HotspotTable[size_t(i)].Active = 0;
}

void ViewMemo(int16_t memo) {
  int page = 0;
  CreatePictureSurface(3, 320, 240);
  LoadPictureToSurface(3, MemoPictureName(memo, page), 0, 0, 320, 240);
  while (QuitToTitle != -1) {
    PollMouse();
    ReadKeyboardState();
    DrawPicture(3, 0, 0, 0, 0, 320, 240);
    // This reads whether a key is down, not a fresh press, so a held key is seen frame after
    // frame; LockConfirmKeys follows each use of it.
    const bool key = KeyState[kKeyReturn] != 0 || KeyState[kKeySpace] != 0;
    if (memo == kMemoGuide) {
      if (LeftClicked == 1 || key) {
        // Page 8 is followed by page 0, so the guide never closes by paging on; only a right click
        // leaves it.
        page = (page + 1) % kGuidePages;
        LoadPictureToSurface(3, MemoPictureName(memo, page), 0, 0, 320, 240);
        PlaySound(29);
        LockConfirmKeys();
      }
      if (RightClicked == 1) {
        PlaySound(2);
        return;
      }
    } else if (LeftClicked == 1 || RightClicked == 1 || key) {
      PlaySound(2);
      LockConfirmKeys();
      return;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
}
