// The notebook over the sample installation: its tabs and exits, raising skills, memos and
// the title list, writing journal pages and paging the magic-circle notes.
#include <filesystem>

#include "driver_run.h"
#include "platform/gfx/surface.h"
#include "shell/data_tables.h"
#include "support/golden_png.h"
#include "support/savable_state.h"
#include "town/journal_pages.h"
#include "town/notebook.h"
#include "world/journal.h"
#include "world/new_game.h"

namespace driver_test {
namespace {

using audio::AudioCall;

// Queues player input and checks first, then runs the notebook against them: WaitFor, Then,
// ClickAt and the like add steps, and Open, called after them, starts the screen in which they
// take effect. Values passed from one step to a later one therefore sit behind shared pointers.
// Checks read the presented frame, the hotspot table, the recorded audio calls and the global
// GameState, which some steps also change while the notebook is open. NotebookJournal adds the
// save files on disk, and NotebookNotes groups the tests of the magic-circle pages.
class NotebookRun : public DriverRun {
 public:
  // A new game in the given map with the picture of the town behind the notebook.
  void Open(const std::string& map, std::function<void(GameStateType&)> adjust,
            std::function<void()> after = {}) {
    // The adjustment follows InitNewGame so that it changes the new game's values, and precedes
    // RunNotebook so that the notebook opens with them. The cursor starts away from the tabs,
    // which gives the opening glide a way to go. The after callback runs once the notebook has
    // returned.
    RunScreen([&] {
      InitNewGame();
      GameState.CurrentMapName = map;
      if (adjust) adjust(GameState);
      LoadPictureToSurface(1, "town.bmp", 0, 0, 320, 240);
      CursorX = 200;
      CursorY = 150;
      RunNotebook();
      if (after) after();
    });
  }
  std::vector<int> Sounds() const {
    std::vector<int> slots;
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kPlaySound))
      slots.push_back(c.Slot);
    return slots;
  }
  int SoundCount(int slot) const {
    int n = 0;
    for (int s : Sounds()) n += s == slot;
    return n;
  }
  bool Loaded(int slot, const std::string& file) const {
    for (const AudioCall& c : machine->Recorder().CallsOf(AudioCall::kLoadSound))
      if (c.Slot == slot && c.File == file) return true;
    return false;
  }
  // Clicks the centre of tab t. The tabs are 32 x 32 boxes side by side from (16, 16), so tab 2
  // starts at x 80 and is hit at x 96.
  void Tab(int t) { ClickAt(float(32 + 32 * t), 32); }
  // A 16 x 16 cell of the interface sheet drawn at (x, y) of the presented frame, its
  // transparent pixels aside.
  bool ShowsCell(int x, int y, int sx, int sy) const {
    // Transparent source pixels are skipped because the background may show there; a cell without
    // an opaque pixel would match anywhere.
    const gfx::Surface& sheet = PictureSlot[0];
    for (int j = 0; j < 16; ++j)
      for (int i = 0; i < 16; ++i) {
        const uint16_t p = sheet.Row(sy + j)[sx + i];
        if (p != TransparentColour && Pixel(x + i, y + j) != p) return false;
      }
    return true;
  }

  // The message window of the presented frame holds exactly these lines.
  bool ShowsMessage(const std::string& line1, const std::string& line2 = "") const {
    // The expected window is drawn into the back buffer with the game's own routines and compared
    // with the presented frame. The buffer is then put back, because the notebook is still running
    // while a step checks.
    const gfx::Surface kept = BackBuffer;
    DrawWindow(0, 192, 320, 48, 0);
    DrawTextWhite(4, 194, line1);
    DrawTextWhite(4, 210, line2);
    bool same = true;
    for (int y = 192; y < 240 && same; ++y)
      for (int x = 0; x < 320 && same; ++x) same = Pixel(x, y) == BackBuffer.Row(y)[x];
    BackBuffer = kept;
    return same;
  }

  // The tabs reuse region numbers, so a tab is recognised by where a region lies, not by its
  // number alone. Region 5 is the sword row at (116, 80) here and memo 0 at (16, 56) on the memo
  // tab.
  static bool OnStatusTab() { return RegionAt(5, 116, 80, 96, 16) && RegionAt(0, 16, 16, 32, 32); }
  static bool OnNotesTab() { return RegionAt(7, 192, 160, 80, 16); }
  static bool OnMemoTab() { return RegionAt(5, 16, 56, 120, 16) && RegionAt(2, 80, 16, 32, 32); }
  static bool OnJournalTab() { return RegionAt(8, 16, 152, 160, 32); }
  static bool OnReturnTab() { return RegionAt(6, 112, 112, 96, 16); }
  // Region 30 is also the titles button of the memo tab, at (136, 168), so the position tells the
  // two apart. In the list the tabs are off as well.
  static bool OnTitleList() { return RegionAt(30, 240, 16, 32, 16) && HotspotTable[0].Active == 0; }
};

TEST_F(NotebookRun, ExitsAndTheirSounds) {
  struct Case {
    const char* What;
    std::function<void(NotebookRun&)> Leave;
    std::vector<int> Sounds;  // from the opening sound 29 on
    int16_t Quit;
  };
  const Case cases[] = {
      {"right click", [](NotebookRun& t) { t.Click(true); }, {29, 2}, 0},
      {"Esc", [](NotebookRun& t) { t.Press(kKeyEsc); }, {29}, -1},
      {"resume",
       [](NotebookRun& t) {
         t.Tab(4);
         t.WaitFor("return tab", OnReturnTab);
         t.ClickAt(160, 120);
       },
       {29, 0, 2},
       0},
      {"to the title",
       [](NotebookRun& t) {
         t.Tab(4);
         t.WaitFor("return tab", OnReturnTab);
         // Region 6 covers y 112 to 127 and resumes the game when clicked at y 120; y 104 falls in
         // the row above it, which leads to the title.
         t.ClickAt(160, 104);
       },
       {29, 0},  // no sound once the title is on its way
       -1},
      {"a left click on empty space of the notes",
       [](NotebookRun& t) {
         t.Tab(1);
         t.WaitFor("notes", OnNotesTab);
         t.ClickAt(300, 100);
       },
       {29, 0, 2},
       0},
      {"a right click on the memos after a tab change",
       [](NotebookRun& t) {
         t.Tab(2);
         t.WaitFor("memos", OnMemoTab);
         t.Click(true);
       },
       {29, 0, 2},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // The whole sound record is compared below, so each case needs a set-up in which nothing has
    // been played yet.
    SetUp();
    WaitFor("status tab", OnStatusTab);
    // The notebook opens with the cursor gliding onto the first tab.
    Then("glide", [] { EXPECT_NE(GlideIndex, 255); });
    WaitFor("glide ends", [] { return GlideIndex == 255; });
    Then("on the first tab", [] {
      EXPECT_EQ(CursorX, 32.0f);
      EXPECT_EQ(CursorY, 32.0f);
    });
    c.Leave(*this);
    // Runs the steps queued above and returns when the notebook has been left. QuitToTitle tells
    // the kinds of exit apart: 0 goes back to the game, -1 on to the title.
    Open("000.map", nullptr, [&] {
      EXPECT_EQ(Sounds(), c.Sounds);
      EXPECT_EQ(QuitToTitle, c.Quit);
    });
    TearDown();
  }
}

TEST_F(NotebookRun, SkillsAreRaisedWithExactlyTheirCost) {
  auto row = [](int skill) { return float(88 + 16 * skill); };
  WaitFor("status tab", OnStatusTab);
  // Levels and points are set with the status tab already open, so the click has to go by the
  // current values. Raising magic from 4 to 5 takes the 8 points exactly and adds 2 magic points.
  Then("magic 4 with 8 points, reduction 98 with 157", [] {
    GameState.SkillLevel = {99, 1, 4, 98};
    GameState.SkillPoints = 8;
    GameState.MagicPoints = 10;
  });
  ClickAt(150, row(2));
  WaitFor("a frame", [] { return true; });
  Then("raised", [this] {
    EXPECT_EQ(GameState.SkillLevel[2], 5);
    EXPECT_EQ(GameState.SkillPoints, 0);
    EXPECT_EQ(GameState.MagicPoints, 12);
    EXPECT_EQ(SoundCount(3), 1);
    GameState.SkillPoints = 157;
  });
  // Both clicks must be refused: 98 to 99 costs 158 with 157 at hand, and 99 is the last level.
  // Sound 3 staying at one play shows that a refused click does not sound it.
  ClickAt(150, row(3));
  ClickAt(150, row(0));  // at 99
  WaitFor("a frame", [] { return true; });
  Then("one point short and the last level: nothing", [this] {
    EXPECT_EQ(GameState.SkillLevel, (std::array<uint8_t, 4>{99, 1, 5, 98}));
    EXPECT_EQ(GameState.SkillPoints, 157);
    EXPECT_EQ(SoundCount(3), 1);
    GameState.SkillPoints = 158;
  });
  ClickAt(150, row(3));
  WaitFor("a frame", [] { return true; });
  Then("98 to 99 for 158", [this] {
    EXPECT_EQ(GameState.SkillLevel[3], 99);
    EXPECT_EQ(GameState.SkillPoints, 0);
    EXPECT_EQ(GameState.MagicPoints, 12);  // only the magic skill adds points
  });
  ClickAt(300, 100);  // empty space: nothing
  WaitFor("a frame", [] { return true; });
  Then("still there", [] { EXPECT_TRUE(OnStatusTab()); });
  Click(true);
  Open("000.map", nullptr);
}

TEST_F(NotebookRun, StatusChartAndTheRaisePointer) {
  // Filled by the step that first sees the pointer and read by the later waits. Captured as a
  // plain number, it would keep the 0 it had when the steps were queued.
  auto hoveredSince = std::make_shared<int32_t>(0);
  WaitFor("status tab", OnStatusTab);
  Then("levels 10, 5, 5, 5", [] {
    GameState.SkillLevel = {10, 5, 5, 5};
    GameState.SkillPoints = 1000;
  });
  MoveTo(300, 100);
  WaitFor("a frame", [] { return true; });
  Then("golden", [this] { golden::ExpectMatchesGolden(Picture(), "e2e/notebook_status.png"); });
  MoveTo(150, 88);
  WaitFor("on the sword row", [] { return HoveredHotspot == 5; });
  Then("resting", [this, hoveredSince] {
    *hoveredSince = Frame();
    EXPECT_TRUE(ShowsCell(192, 78, 64, 208));
    EXPECT_FALSE(ShowsCell(192, 78, 80, 208));
  });
  // The pointer's cells lie 16 pixels apart on the sheet: source x 80 is one cell past the resting
  // one at 64, and x 144, expected at k 18, is five past it.
  WaitFor("k 10", [this, hoveredSince] { return Frame() == *hoveredSince + 10; });
  Then("moving", [this] { EXPECT_TRUE(ShowsCell(192, 78, 80, 208)); });
  WaitFor("k 18", [this, hoveredSince] { return Frame() == *hoveredSince + 18; });
  Then("last cell", [this] { EXPECT_TRUE(ShowsCell(192, 78, 144, 208)); });
  MoveTo(300, 100);
  WaitFor("off the rows", [] { return HoveredHotspot == 255; });
  MoveTo(150, 88);
  WaitFor("back on the row", [] { return HoveredHotspot == 5; });
  Then("resting again", [this] { EXPECT_TRUE(ShowsCell(192, 78, 64, 208)); });
  Click();
  WaitFor("the sparkle's first frame", [] { return GameState.SkillLevel[0] == 11; });
  Then("sparkle", [this] { EXPECT_TRUE(ShowsCell(172, 74, 0, 128)); });
  Click(true);
  Open("000.map", nullptr);
}

TEST_F(NotebookRun, MemoListTitlesAndTheShadowedIcon) {
  Tab(2);
  WaitFor("memos", OnMemoTab);
  Then("a new game: memos 0 and 14 in the first column, no titles button", [] {
    EXPECT_TRUE(RegionAt(6, 16, 72, 120, 16));
    EXPECT_EQ(HotspotTable[7].Active, 0);
    EXPECT_EQ(HotspotTable[30].Active, 0);
    GameState.TitleState[1] = 1;
  });
  // The title was granted with the memo tab already open, so the tab is left and opened again
  // before the titles button is expected.
  Tab(0);
  WaitFor("status", OnStatusTab);
  Tab(2);
  WaitFor("memos", OnMemoTab);
  Then("titles button", [] { EXPECT_TRUE(RegionAt(30, 136, 168, 120, 16)); });
  MoveTo(150, 176);
  WaitFor("a frame", [] { return true; });
  Then("its help", [this] { EXPECT_TRUE(ShowsMessage("今までに手に入れた称号の管理をします。")); });
  MoveTo(40, 64);
  WaitFor("a frame", [] { return true; });
  Then("memo 0's subtitle", [this] { EXPECT_TRUE(ShowsMessage(MemoTable[0].Subtitle)); });
  ClickAt(150, 176);
  WaitFor("title list", OnTitleList);
  Then("only title 1, nothing of the memos", [] {
    EXPECT_TRUE(RegionAt(6, 16, 64, 16, 16));
    // Region 5 above all has to be off: memo 0's box covers y 56 to 71 and the icon of title 1 y
    // 64 to 79, so the coming click at y 66 lies in both. Region 6, memo 14 a moment ago, is the
    // icon now.
    for (int i : {5, 7, 17, 18, 19}) EXPECT_EQ(HotspotTable[size_t(i)].Active, 0) << i;
  });
  // Memo 0's box reaches over the top of title 1's icon.
  ClickAt(20, 66);
  WaitFor("a frame", [] { return true; });
  Then("switched on", [] { EXPECT_EQ(GameState.TitleState[1], 2); });
  MoveTo(31, 79);  // still on the icon, the cursor below it
  WaitFor("a frame", [] { return true; });
  Then("golden", [this] { golden::ExpectMatchesGolden(Picture(), "e2e/notebook_titles.png"); });
  Click();
  WaitFor("a frame", [] { return true; });
  Then("back to 1", [] { EXPECT_EQ(GameState.TitleState[1], 1); });
  ClickAt(250, 20);
  WaitFor("memos again", OnMemoTab);
  Then("the memo regions and the tabs answer again", [] {
    EXPECT_TRUE(RegionAt(6, 16, 72, 120, 16));
    EXPECT_TRUE(RegionAt(4, 144, 16, 32, 32));
    EXPECT_TRUE(RegionAt(30, 136, 168, 120, 16));
  });
  // Memos 1 to 7 join 0 and 14, making nine. The first column takes eight, regions 5 to 12 from y
  // 56 on, so the ninth is region 13 at x 136.
  Then("nine memos", [] {
    for (int m : {1, 2, 3, 4, 5, 6, 7}) GameState.MemoFound[size_t(m)] = 1;
  });
  Tab(0);
  WaitFor("status", OnStatusTab);
  Tab(2);
  WaitFor("memos", OnMemoTab);
  MoveTo(300, 100);
  WaitFor("a frame", [] { return true; });
  Then("the ninth at the top of the second column", [this] {
    EXPECT_TRUE(RegionAt(13, 136, 56, 120, 16));
    golden::ExpectMatchesGolden(Picture(), "e2e/notebook_memos.png");
  });
  Click(true);
  Open("000.map", nullptr);
}

TEST_F(NotebookRun, MemoPagesAndHowMemosClose) {
  auto shows = [this](const std::string& file) {
    return gfx::LoadBmp(folder->Dat("pic/" + file)).Pixels == PictureSlot[3].Pixels;
  };
  auto page = [shows](int p) { return shows("memo14" + std::to_string(p) + ".bmp"); };
  auto since = std::make_shared<int32_t>(0);
  // Needed before a key press; the mouse clicks below turn pages without it. The frame is noted
  // when the step runs, and the wait ends seven frames later.
  auto settle = [this, since] {
    // The confirming keys stay locked for five frames after a page is turned.
    Then("mark", [this, since] { *since = Frame(); });
    WaitFor("keys unlocked", [this, since] { return Frame() > *since + 6; });
  };
  Tab(2);
  WaitFor("memos", OnMemoTab);
  ClickAt(40, 80);  // memo 14
  WaitFor("page 0", [page] { return page(0); });
  // Page 4 is reached with Return and the others by mouse, so one pass covers both ways. After
  // page 8 a further click goes back to page 0 instead of closing the memo.
  for (int p = 1; p <= 8; ++p) {
    if (p == 4) {
      settle();
      Press(kKeyReturn);
    } else {
      Click();
    }
    WaitFor("page " + std::to_string(p), [page, p] { return page(p); });
  }
  Click();
  WaitFor("page 8 to 0", [page] { return page(0); });
  // One for opening the notebook, one for opening the memo and nine for the page turns, the return
  // from 8 to 0 included.
  Then("a page sound each", [this] { EXPECT_EQ(SoundCount(29), 1 + 1 + 9); });
  Click(true);
  WaitFor("closed with sound 2", [this] { return SoundCount(2) == 1; });
  ClickAt(40, 64);  // memo 0
  WaitFor("memo 0", [shows] { return shows("memo0.bmp"); });
  settle();
  Press(kKeySpace);
  WaitFor("closed by Space", [this] { return SoundCount(2) == 2; });
  Then("back on the memos", [] { EXPECT_TRUE(OnMemoTab()); });
  Click(true);
  Open("000.map", nullptr);
}

class NotebookJournal : public NotebookRun {
 public:
  std::string Page(int p) const { return ReadFile("save/save0" + std::to_string(p) + ".dlq"); }
  // Middle of a page's row; the rows are 32 high from y 56. Page 3 gives 168, inside region 8 at y
  // 152 to 183.
  static float RowY(int p) { return float(72 + 32 * p); }
};

TEST_F(NotebookJournal, EmptyPagesAtOnceAnotherAfterTheQuestion) {
  Tab(3);
  WaitFor("journal", OnJournalTab);
  // Pages run from 0 to 3, so 4 means that none is current, and the cursor has no row to glide to.
  Then("no page yet: no glide", [] {
    EXPECT_EQ(GlideIndex, 255);
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 4);
  });
  ClickAt(300, 100);  // empty space: nothing
  ClickAt(88, RowY(0));
  WaitFor("a frame", [] { return true; });
  Then("written at once", [this] {
    EXPECT_TRUE(Loaded(30, "37.wav"));
    EXPECT_EQ(SoundCount(30), 1);
    EXPECT_FALSE(Page(0).empty());
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 0);
    EXPECT_EQ(JournalIndex.JournalPageLocations[0], 0);
    // The coins are changed after each of the first two writes, so page 1 is saved with 1234 and a
    // later write with 4321. Reading a page back then shows which state went into it.
    GameState.Coins = 1234;
  });
  ClickAt(88, RowY(1));  // another empty page
  WaitFor("a frame", [] { return true; });
  Then("written at once too", [this] {
    EXPECT_EQ(SoundCount(30), 2);
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
    GameState.Coins = 4321;
  });
  // Page 0 is neither empty nor the current one; the question opens at the row's left edge.
  ClickAt(16, RowY(0));
  // The question opens 32 left of the click and 24 above it: (16, 72) gives (-16, 48), partly off
  // the screen. Region 9 overwrites; region 10, 16 lower, cancels.
  WaitFor("question", [] { return RegionAt(9, -16, 48, 64, 16) && RegionAt(10, -16, 64, 64, 16); });
  // The buttons lie over page 0's row, so the regions beneath have to be off; otherwise one click
  // could mean both an answer and a page.
  Then("over the rows, the tabs and pages dead", [this] {
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(HotspotTable[size_t(i)].Active, 0) << i;
    golden::ExpectMatchesGolden(Picture(), "e2e/notebook_overwrite.png");
  });
  auto before = std::make_shared<std::string>();
  Then("page 0 as written", [this, before] { *before = Page(0); });
  ClickAt(20, 72);  // "キャンセル"
  WaitFor("journal", [] { return OnJournalTab() && HotspotTable[9].Active == 0; });
  Then("cancelled: sound 2, nothing written", [this, before] {
    EXPECT_EQ(Sounds().back(), 2);
    EXPECT_EQ(SoundCount(30), 2);
    EXPECT_EQ(Page(0), *before);
    EXPECT_EQ(HotspotTable[10].Active, 0);
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 1);
  });
  // With the click at x 30, region 9 covers x -2 to 61 and y 48 to 63, so the answer at (20, 52)
  // falls on it.
  ClickAt(30, RowY(0));
  WaitFor("question", [] { return HotspotTable[9].Active == -1; });
  ClickAt(20, 52);  // "上書き"
  WaitFor("journal", [] { return OnJournalTab() && HotspotTable[9].Active == 0; });
  // The 4321 coins, set after page 1 was saved, prove that the running game was written. The
  // overwritten page also becomes the current one, which is why the next click on it asks nothing.
  Then("overwritten", [this, before] {
    EXPECT_EQ(SoundCount(30), 3);
    EXPECT_NE(Page(0), *before);
    const std::string page = Page(0);
    EXPECT_EQ(ParseGameState(std::vector<uint8_t>(page.begin(), page.end()), "page").Coins, 4321);
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 0);
  });
  ClickAt(88, RowY(0));  // the current page: no question
  WaitFor("a frame", [] { return true; });
  Then("at once", [this] {
    EXPECT_EQ(SoundCount(30), 4);
    EXPECT_EQ(HotspotTable[9].Active, 0);
  });
  Click(true);
  Open("000.map", nullptr);
}

TEST_F(NotebookJournal, TheQuestionNamesTheLibraryItsOwnWay) {
  // Rows 74-88 of page 0's box, left of where the question's buttons open.
  auto rowShows = [this](uint8_t level, const char* code2) {
    // Draws, compares and restores in the manner of ShowsMessage. The comparison stops at x 127
    // because the click at x 160 puts the question's left edge at 160 - 32 = 128.
    const gfx::Surface kept = BackBuffer;
    DrawJournalPageRow(0, level, code2);
    bool same = true;
    for (int y = 74; y < 88 && same; ++y)
      for (int x = 16; x < 128 && same; ++x) same = Pixel(x, y) == BackBuffer.Row(y)[x];
    BackBuffer = kept;
    return same;
  };
  Tab(3);
  WaitFor("journal", OnJournalTab);
  // The index is set directly, with no save file behind it. Page 0 counts as used and is not the
  // current page, which is what brings up the question.
  Then("page 0 used in the library, page 1 current", [] {
    JournalIndex.JournalPageChapters[0] = 2;
    JournalIndex.JournalPageLocations[0] = 2;
    JournalIndex.JournalPageChapters[1] = 1;
    JournalIndex.CurrentJournalPage = 1;
  });
  MoveTo(250, 150);
  WaitFor("a frame", [] { return true; });
  Then("the tab's own text", [rowShows] { EXPECT_TRUE(rowShows(0, nullptr)); });
  ClickAt(160, 80);
  WaitFor("question", [] { return RegionAt(9, 128, 56, 64, 16); });
  // The second check makes sure that the given location text is what matched, and not just
  // whatever level 1 draws without it.
  Then("the question's", [rowShows] {
    EXPECT_TRUE(rowShows(1, "location:国立図書院跡"));
    EXPECT_FALSE(rowShows(1, nullptr));
  });
  Click(true);
  WaitFor("journal", [] { return OnJournalTab() && HotspotTable[9].Active == 0; });
  Then("a right click cancels like キャンセル", [this] {
    EXPECT_EQ(Sounds().back(), 2);
    EXPECT_FALSE(Loaded(30, "37.wav"));
  });
  Click(true);
  Open("000.map", nullptr);
}

TEST_F(NotebookJournal, RefusedMapsWriteNothing) {
  struct Case {
    const char* Map;
    bool Written;
    const char* Message;
  };
  const std::string tutorial = "チュートリアルでセーブはできません。";
  const std::string refused = "このマップでセーブはできません。";
  const std::string ask = "どこに日誌を書きますか？";
  for (const Case& c :
       {Case{"099.map", false, tutorial.c_str()}, Case{"316.map", false, refused.c_str()},
        Case{"611.map", false, refused.c_str()}, Case{"town.map", true, ask.c_str()},
        Case{"315.map", true, ask.c_str()}}) {
    SCOPED_TRACE(c.Map);
    SetUp();
    Tab(3);
    WaitFor("journal", OnJournalTab);
    MoveTo(250, 150);
    WaitFor("a frame", [] { return true; });
    Then("why", [this, c] { EXPECT_TRUE(ShowsMessage(c.Message)); });
    ClickAt(88, RowY(2));
    WaitFor("a frame", [] { return true; });
    // A refusal leaves no trace: the writing sound is not loaded, there is no file, and the
    // current page stays 4, meaning none.
    Then("written or not", [this, c] {
      EXPECT_EQ(Loaded(30, "37.wav"), c.Written);
      EXPECT_EQ(Page(2).empty(), !c.Written);
      EXPECT_EQ(JournalIndex.CurrentJournalPage, c.Written ? 2 : 4);
    });
    Click(true);
    Open(c.Map, nullptr);
    TearDown();
  }
}

TEST_F(NotebookJournal, AFailedWriteIsReportedAndTheRowsStay) {
  std::filesystem::create_directories(folder->Dat("save/save03.dlq"));  // cannot be replaced
  Tab(3);
  WaitFor("journal", OnJournalTab);
  // The page is made current with the tab open, so the tab is left and entered again to bring
  // about the glide.
  Then("page 2 current", [] { JournalIndex.CurrentJournalPage = 2; });
  Tab(0);
  WaitFor("status", OnStatusTab);
  Tab(3);
  WaitFor("journal", OnJournalTab);
  Then("the cursor glides onto the current page", [] { EXPECT_NE(GlideIndex, 255); });
  WaitFor("glide ends", [] { return GlideIndex == 255; });
  Then("at its middle", [] {
    EXPECT_EQ(CursorX, 88.0f);
    EXPECT_EQ(CursorY, 136.0f);
  });
  ClickAt(88, RowY(3));  // empty: written at once, and fails
  WaitFor("a frame", [] { return true; });
  // A failed write must not enter the index: page 3 keeps 255, the mark of an empty page, and page
  // 2 stays current. The player learns of it from the ticker.
  Then("reported", [] {
    EXPECT_EQ(TickerLines[0].Text, kJournalWriteFailedText);
    EXPECT_EQ(JournalIndex.JournalPageChapters[3], 255);
    EXPECT_EQ(JournalIndex.CurrentJournalPage, 2);
  });
  Click(true);
  Open("000.map", nullptr);
}

class NotebookNotes : public NotebookRun {};

TEST_F(NotebookNotes, PagesArrowsAndTheCastButton) {
  WaitFor("status", OnStatusTab);
  Tab(1);
  WaitFor("notes", OnNotesTab);
  // Spells 3 and 16, granted in Open below, make two pages. Region 5 turns back and region 6
  // forward, and an arrow with nowhere to lead is switched off.
  Then("page 0: no previous arrow", [] {
    EXPECT_EQ(HotspotTable[5].Active, 0);
    EXPECT_TRUE(RegionAt(6, 152, 152, 16, 16));
  });
  ClickAt(160, 160);
  WaitFor("page 1", [] { return HotspotTable[5].Active == -1; });
  Then("the last known spell: no next arrow", [this] {
    EXPECT_EQ(HotspotTable[6].Active, 0);
    EXPECT_EQ(SoundCount(29), 2);
  });
  ClickAt(200, 168);  // cast at stage 0: nothing
  WaitFor("a frame", [] { return true; });
  Then("inert", [this] {
    EXPECT_EQ(SoundCount(1), 0);
    EXPECT_TRUE(OnNotesTab());
    GameState.StoryStage = 1;
  });
  Click();
  WaitFor("casting", [this] { return SoundCount(1) == 1; });
  Click();  // a left click ends the drawing at once
  WaitFor("the notes again", OnNotesTab);
  Then("cast once the story has begun; the tab goes on", [this] {
    EXPECT_EQ(SoundCount(1), 1);
    EXPECT_EQ(LeaveMapFlag, 0);
  });
  ClickAt(32, 160);
  WaitFor("page 0", [] { return HotspotTable[5].Active == 0; });
  MoveTo(160, 160);
  WaitFor("next hovered", [] { return HoveredHotspot == 6; });
  Then("golden: \"> \" and the next name",
       [this] { golden::ExpectMatchesGolden(Picture(), "e2e/notebook_notes_next.png"); });
  Click(true);
  Open("000.map", [](GameStateType& g) {
    g.SpellKnown[3] = 1;
    g.SpellKnown[16] = 1;
  });
}

TEST_F(NotebookNotes, TheHighlightMidWay) {
  auto opened = std::make_shared<int32_t>(0);
  WaitFor("status", OnStatusTab);
  Tab(1);
  WaitFor("notes", OnNotesTab);
  Then("first frame", [this, opened] { *opened = Frame(); });
  // Four points, period 35: the first stroke white at counter 10-14.
  WaitFor("counter 12", [this, opened] { return Frame() == *opened + 12; });
  Then("golden", [this] { golden::ExpectMatchesGolden(Picture(), "e2e/notebook_notes.png"); });
  // 47 is 12 + 35, one full period later, so the highlight has to look just as it did before.
  WaitFor("counter 12 of the next period", [this, opened] { return Frame() == *opened + 47; });
  Then("the same picture",
       [this] { golden::ExpectMatchesGolden(Picture(), "e2e/notebook_notes.png"); });
  Click(true);
  Open("021.map", [](GameStateType& g) { g.SpellKnown[3] = 1; });
}

TEST_F(NotebookNotes, NoSpellKnown) {
  WaitFor("status", OnStatusTab);
  Tab(1);
  WaitFor("notes", OnNotesTab);
  MoveTo(300, 100);
  WaitFor("some frames", [this] { return Frame() > 80; });
  Then("no arrows", [this] {
    EXPECT_TRUE(ShowsMessage("魔導陣のメモがありません。"));
    EXPECT_EQ(HotspotTable[5].Active, 0);
    EXPECT_EQ(HotspotTable[6].Active, 0);
  });
  Click(true);
  Open("000.map", nullptr);
}

}  // namespace
}  // namespace driver_test
