// The continue screen of the title.
#include "game/continue_screen.h"

#include <cstdio>
#include <optional>
#include <string>

#include "common/paths.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/journal_index.h"
#include "shell/sound.h"
#include "town/opening.h"
#include "world/journal.h"
#include "world/journal_index_load.h"
#include "world/new_game.h"
#include "world/save_folder.h"

namespace {

constexpr uint8_t kEmptyChapter = 255;

std::string LevelText(int page) {
  return "level:" + std::to_string(JournalIndex.JournalPageLevels[page]);
}

// Reads, checks and mirrors the page's map states into the working slot; nothing when
// the page cannot be played, with the player told why on the ticker: a damaged page file
// or map state cannot be read, a working slot that cannot be written is no fault of the
// page.
std::optional<GameStateType> TakePage(int page) {
  const int16_t slot = int16_t(page);
  std::string reason;
  const char* ticker = kJournalDamagedText;
  std::optional<GameStateType> state;
  // Each step runs only if the one before succeeded, and the map states are checked before the
  // copy, so a problem found there leaves the working slot alone. The ticker text changes only for
  // the two writing steps. A failure after the read must reset state, which is already filled by
  // then.
  if (!SettleStagedPage(slot, &reason)) {
    ticker = kJournalWriteFailedText;
  } else if ((state = ReadJournalPage(page, &reason))) {
    if (auto problem = MapStateSlotProblem(slot)) {
      reason = *problem;
      state.reset();
    } else if (!CopyMapStates(kWorkingSlot, slot, &reason)) {
      ticker = kJournalWriteFailedText;
      state.reset();
    }
  }
  if (!state) {
    std::fprintf(stderr, "tolvane: the journal page cannot be loaded: %s\n", reason.c_str());
    ShowTickerMessage(ticker);
  }
  return state;
}

}  // namespace

void DrawContinuePageTexts(int page) {
  const int16_t y = int16_t(40 + 48 * page);
  DrawTextWhite(66, int16_t(y + 2), std::to_string(page + 1) + "/4 page");
  DrawTextWhite(96, int16_t(y + 18), JournalChapterText(JournalIndex.JournalPageChapters[page]));
  DrawTextWhite(70, int16_t(y + 34), JournalPageLocationText(page));
  DrawTextWhite(kContinueLevelX, int16_t(y + 34), LevelText(page));
}

uint8_t RunContinueScreen() {
  // The driver sets this flag to -1 after a cancel. Left standing, it would make TownPass resume a
  // dungeon map even for a page saved in town.
  ResumeFlag = 0;
  ClearHotspots();
  for (int page = 0; page < 4; ++page)
    SetHotspot(64, int16_t(40 + 48 * page), 192, 48, uint8_t(page));

  if (GameFileExists(kJournalIndexFile)) {
    ReadJournalIndexFile();
    // A value of 4 means no current page, so the cursor stays put. Otherwise it glides into that
    // page's box: page 2 gives y 152, within the box from 136 to 184.
    if (JournalIndex.CurrentJournalPage != 4)
      GlideCursorTo(160, int16_t(56 + 48 * JournalIndex.CurrentJournalPage));
  } else {
    SetJournalIndexFromPages();
    WriteJournalIndexFile();
  }
  PlaySound(0);

  int chosen = -1;
  std::optional<GameStateType> loaded;
  while (QuitToTitle != -1) {
    PollMouse();
    FillRect(0, 0, 0, 0, 0, 320, 240);
    const uint8_t hovered = HoveredHotspot;
    for (int page = 0; page < 4; ++page)
      DrawWindow(64, int16_t(40 + 48 * page), 192, 48, page == hovered ? 1 : 0);
    for (int page = 0; page < 4; ++page) DrawContinuePageTexts(page);
    // The range test must come before the chapter lookup, since the hovered value can lie outside
    // the four pages and would index past them.
    if (LeftClicked == 1 && hovered <= 3 &&
        JournalIndex.JournalPageChapters[hovered] != kEmptyChapter) {
      loaded = TakePage(hovered);
      // A page that fails to load keeps the loop running, so the player can read the ticker and
      // choose another.
      if (loaded) {
        LoadSound("42.wav", 30);
        PlaySound(30);
        chosen = hovered;
        break;
      }
    }
    if (RightClicked == 1) {
      PlaySound(2);
      break;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  // Cancelling and quitting both end here, before GameState is touched.
  if (chosen < 0) return 255;

  JournalIndex.CurrentJournalPage = uint8_t(chosen);
  // With this set, the station's first destination skips the tutorial map.
  TutorialSeen = 1;
  GameState = *loaded;
  // This has to follow the assignment, because it works from the state just loaded.
  ApplyUpgradesToTables(GameState);
  // TownPass sees -1 and enters the saved map before it shows the town menu.
  if (GameState.CurrentMapName != "town.map") ResumeFlag = -1;
  // These entries are overwritten after the load, so what the page held in 12 to 16 does not carry
  // over.
  for (int i : {12, 14, 16}) GameState.EventVars[i] = 10101;
  for (int i : {13, 15}) GameState.EventVars[i] = 1010;
  if (GameState.StoryStage == 6) {
    InitNewGamePlus();
    StartNewGame();
  }
  return 0;
}
