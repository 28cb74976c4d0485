// The notebook's journal tab, where the game is written to a page, and the return-to-title
// tab.
#include <string>

#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "town/journal_pages.h"
#include "town/notebook.h"
#include "world/journal.h"

namespace {

// Runs the notebook's journal tab and its return-to-title tab, each a frame loop that hands
// RunNotebook a region number as its answer. The journal tab leaves the writing and the overwrite
// question to the shared page functions and adds only its own background and the maps where saving
// is refused. Both tabs use region 5, for the first page and for the title button; this works
// because RunNotebook clears the regions before each tab.
constexpr uint8_t kFirstPageRegion = 5;
constexpr uint8_t kTitleButton = 5;
constexpr uint8_t kResumeButton = 6;

// Why the current map cannot be written to a page, or nothing.
const char* SaveRefusal(const std::string& map) {
  // A null result means that saving is allowed; callers use the pointer both as the message and as
  // the condition.
  if (map == "099.map") return "チュートリアルでセーブはできません。";
  if (map == "316.map" || map == "611.map") return "このマップでセーブはできません。";
  return nullptr;
}

}  // namespace

int16_t ShowJournalTab() {
  for (int page = 0; page < 4; ++page)
    SetHotspot(16, int16_t(56 + 32 * page), 160, 32, uint8_t(kFirstPageRegion + page));
  if (JournalIndex.CurrentJournalPage != 4)
    GlideCursorTo(88, int16_t(72 + 32 * JournalIndex.CurrentJournalPage));
  const char* refusal = SaveRefusal(GameState.CurrentMapName);

  while (QuitToTitle != -1) {
    PollMouse();
    DrawNotebookFrame(3);
    for (int page = 0; page < 4; ++page) DrawJournalPageRow(page, 0);
    if (RightClicked == 1) return 255;
    const uint8_t hovered = HoveredHotspot;
    const bool onPage = hovered >= kFirstPageRegion && hovered < kFirstPageRegion + 4;
    if (hovered == 255) {
      // The refusal takes the place of the prompt, while the rows still light up under the cursor.
      DrawTextWhite(4, 194, refusal ? refusal : "どこに日誌を書きますか？");
    } else if (onPage) {
      DrawJournalPageRow(hovered - kFirstPageRegion, 1);
    }
    if (LeftClicked == 1) {
      if (hovered < 5) return hovered;
      // On a refused map a click on a row does nothing, not even a sound.
      if (onPage && !refusal)
        WriteJournalPageOnClick(int16_t(hovered - kFirstPageRegion), ConfirmJournalOverwrite);
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  return 0;
}

int16_t ConfirmJournalOverwrite(int16_t page) {
  // Draws the whole notebook frame behind the question, and gives the rows a fixed text for
  // location code 2.
  return AskJournalOverwrite(
      page, [] { DrawNotebookFrame(3); }, "location:国立図書院跡");
}

int16_t ConfirmReturnToTitle() {
  SetHotspot(112, 96, 96, 16, kTitleButton);
  SetHotspot(112, 112, 96, 16, kResumeButton);
  // This point lies in the resume button, which covers y 112-128, so a click without moving
  // continues the game.
  GlideCursorTo(160, 120);

  while (QuitToTitle != -1) {
    PollMouse();
    DrawNotebookFrame(4);
    DrawWindow(112, 96, 96, 16, 0);
    DrawWindow(112, 112, 96, 16, 0);
    if (RightClicked == 1) return 255;
    const uint8_t hovered = HoveredHotspot;
    // The region number gives the box's top edge: 5 gives 96 and 6 gives 112.
    if (hovered == kTitleButton || hovered == kResumeButton)
      DrawWindow(112, int16_t(16 * hovered + 16), 96, 16, 1);
    if (hovered == 255 || hovered == kTitleButton || hovered == kResumeButton)
      DrawTextWhite(4, 194, "タイトルへ戻りますか？");
    // One return serves buttons and tabs alike: 5 and 6 are the answers RunNotebook checks for,
    // 0-4 switch tabs, and a click on nothing is ignored.
    if (LeftClicked == 1 && hovered != 255) return hovered;
    DrawTextWhite(116, 98, "タイトルへ");
    DrawTextWhite(116, 114, "ゲーム再開");
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  return 0;
}
