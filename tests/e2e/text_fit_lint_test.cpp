// Renders every fixed text the game can show, at its longest real values and through the
// screens' own drawing code, and checks that its lit pixels stay inside the window the
// screen draws it in, off the window's rims (or inside the screen, for text without a
// window). Each overflow is reported by its text and its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/tutorial_battle.h"
#include "common/paths.h"
#include "common/record_io.h"
#include "dungeon/story_scenes.h"
#include "dungeon/tutorial_map.h"
#include "game/continue_screen.h"
#include "platform/gfx/surface.h"
#include "shell/data_tables.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/game_state.h"
#include "shell/journal_index.h"
#include "shell/talk_table.h"
#include "town/clear_results.h"
#include "town/journal_pages.h"
#include "town/notebook.h"
#include "town/shop.h"
#include "town/shop_common.h"
#include "world/areas.h"
#include "world/bag_grid.h"
#include "world/enemy_record.h"
#include "world/journal.h"
#include "world/map_files.h"
#include "world/talk_text.h"

namespace {
namespace fs = std::filesystem;

const fs::path kDat = fs::path(TOLVANE_BINARY_DIR) / "dat";
constexpr uint16_t kPaper = 0x1863;  // a colour no text or window of these screens uses
constexpr uint16_t kWhite = 0xFFFF;
constexpr int kScreenW = 320, kScreenH = 240;
// Kinds by item category: weapons, shields, armour, accessories, goods.
constexpr int16_t kKinds[] = {21, 16, 16, 21, 11};

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where lit pixels may lie, inclusive.
struct Area {
  int Left, Top, Right, Bottom;
  std::string Name;
};
// Inside a window as DrawWindow takes it, off both of its rims.
Area InWindow(int x, int y, int w, int h, const std::string& name) {
  return {x + 2, y + 2, x + w - 3, y + h - 3, name};
}
// The message window has the room to keep its lines a pixel clear of the rims too.
Area ClearOfRims(int x, int y, int w, int h, const std::string& name) {
  return {x + 3, y + 3, x + w - 4, y + h - 4, name};
}
Area OnScreen() { return {0, 0, kScreenW - 1, kScreenH - 1, "the screen"}; }

struct Lit {
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;
  bool Any() const { return Right >= 0; }
};

void ClearScreenTo(uint16_t paper) {
  std::fill(BackBuffer.Pixels.begin(), BackBuffer.Pixels.end(), paper);
}

// The extent of the text pixels in the back buffer (the whole 640 x 480, so that text
// drawn past the screen's edge counts too); ring also counts black text outlines.
Lit LitExtent(bool ring = false) {
  Lit l;
  for (int y = 0; y < BackBuffer.Height; ++y) {
    const uint16_t* row = BackBuffer.Row(y);
    for (int x = 0; x < BackBuffer.Width; ++x) {
      if (row[x] != kWhite && !(ring && row[x] == 0)) continue;
      l.Left = std::min(l.Left, x), l.Right = std::max(l.Right, x);
      l.Top = std::min(l.Top, y), l.Bottom = std::max(l.Bottom, y);
    }
  }
  return l;
}

// The screen's pixels in the 14 rows of a text line from y.
std::vector<uint16_t> LinePixels(int y) {
  std::vector<uint16_t> out;
  for (int yy = y; yy < y + 14; ++yy)
    out.insert(out.end(), BackBuffer.Row(yy), BackBuffer.Row(yy) + kScreenW);
  return out;
}

// Collects every overflow of a test and reports them together.
class Overflows {
 public:
  void Check(const Lit& l, const Area& a, const std::string& what) {
    ++checked_;
    if (!l.Any()) return;
    if (l.Left >= a.Left && l.Right <= a.Right && l.Top >= a.Top && l.Bottom <= a.Bottom) return;
    std::ostringstream o;
    o << "\"" << what << "\" lit x " << l.Left << "-" << l.Right << " y " << l.Top << "-"
      << l.Bottom << " outside " << a.Name << " (x " << a.Left << "-" << a.Right << " y " << a.Top
      << "-" << a.Bottom << ")";
    if (std::find(found_.begin(), found_.end(), o.str()) == found_.end()) found_.push_back(o.str());
  }
  ~Overflows() {
    EXPECT_GT(checked_, 0);
    std::string all;
    for (const std::string& f : found_) all += "\n  " + f;
    EXPECT_TRUE(found_.empty()) << found_.size() << " overflows:" << all;
  }

 private:
  int checked_ = 0;
  std::vector<std::string> found_;
};

class TextFitLint : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { SetProgramFolder(TOLVANE_BINARY_DIR); }
  static void TearDownTestSuite() { SetProgramFolder({}); }
  void SetUp() override {
    saved_ = GameState;
    for (gfx::Surface& s : PictureSlot) s = gfx::Surface();
  }
  void TearDown() override { GameState = saved_; }

  static std::vector<EnemyRecord> Enemies() {
    RecordReader io(Bytes(kDat / "dat" / "Data012.dlq"), "Data012.dlq");
    std::vector<EnemyRecord> out;
    while (!io.AtEnd()) io(out.emplace_back());
    return out;
  }

 private:
  GameStateType saved_;
};

TEST_F(TextFitLint, VictoryPanelHoldsEveryEnemyNameAndTheLongestTime) {
  Overflows o;
  const int32_t longestTime = 99 * 60000 + 59 * 1000 + 900;  // 99:59.9
  using P = VictoryPanelBox;
  const Area panel = InWindow(P::X, P::Y, P::Width, P::Height, "the results panel");
  for (const EnemyRecord& e : Enemies()) {
    // The largest reward: the accessory's double and the title's triple.
    const auto reward = int16_t(std::min<int32_t>(e.SkillPoints * 6, INT16_MAX));
    for (int stage = 0; stage < 4; ++stage) {
      const auto lines = VictoryPanelLines(stage, e.Name, longestTime, 9999, reward);
      ClearScreenTo(kPaper);
      DrawVictoryPanel(stage, lines, true);
      o.Check(LitExtent(), panel, lines[0] + " / " + lines[1]);
    }
  }
}

TEST_F(TextFitLint, JournalRowsHoldEveryLevelAndLocation) {
  Overflows o;
  const JournalIndexType saved = JournalIndex;
  std::vector<int16_t> locations = {255};
  for (int16_t c = 0; c <= 13; ++c) locations.push_back(c);
  for (int page = 0; page < 4; ++page) {
    const Area row = InWindow(16, 56 + 32 * page, 160, 32, "page row " + std::to_string(page));
    const Area box = InWindow(64, 40 + 48 * page, 192, 48, "continue box " + std::to_string(page));
    // Every level with the longest location, and every location with the longest level.
    std::vector<std::pair<int32_t, int16_t>> cases;
    for (int32_t level = 0; level <= 99; ++level) cases.push_back({level, 13});
    for (int16_t location : locations) cases.push_back({99, location});
    for (const auto& [level, location] : cases) {
      JournalIndex.JournalPageLevels[size_t(page)] = level;
      JournalIndex.JournalPageLocations[size_t(page)] = location;
      JournalIndex.JournalPageChapters[size_t(page)] = uint8_t(level % 8 == 7 ? 255 : level % 8);
      const std::string what =
          JournalPageRowLine(page, level) + " / " + JournalLocationText(location);
      for (uint8_t hover = 0; hover <= 1; ++hover) {
        ClearScreenTo(kPaper);
        DrawJournalPageRow(page, hover);
        o.Check(LitExtent(), row, what);
        ClearScreenTo(kPaper);
        DrawJournalPageRow(page, hover, "location:国立図書院跡");
        o.Check(LitExtent(), row, what);
      }
      ClearScreenTo(kPaper);
      DrawContinuePageTexts(page);
      o.Check(LitExtent(), box, what);
      // The location and the level share the box's last line: the location must end
      // before the level begins. A code outside the table shows no location.
      const int top = 40 + 48 * page + 34;
      const std::vector<uint16_t> both = LinePixels(top);
      JournalIndex.JournalPageLocations[size_t(page)] = 99;
      ClearScreenTo(kPaper);
      DrawContinuePageTexts(page);
      const std::vector<uint16_t> levelOnly = LinePixels(top);
      Lit place, levelLit;
      for (size_t i = 0; i < both.size(); ++i) {
        const int x = int(i % kScreenW), y = top + int(i / kScreenW);
        Lit& l = levelOnly[i] == kWhite ? levelLit : place;
        if (both[i] != kWhite && levelOnly[i] != kWhite) continue;
        l.Left = std::min(l.Left, x), l.Right = std::max(l.Right, x);
        l.Top = std::min(l.Top, y), l.Bottom = std::max(l.Bottom, y);
      }
      o.Check(place, {0, 0, levelLit.Left - 3, kScreenH, "the room left of level:"},
              JournalLocationText(location));
    }
  }
  JournalIndex = saved;
}

TEST_F(TextFitLint, ClearResultsHeadingEndsLeftOfExit) {
  Overflows o;
  // "EXIT" is a 32 x 16 region at (240, 16) with its label at (244, 18).
  const Area left = {0, 0, 240 - 3, kScreenH - 1, "the room left of EXIT"};
  for (int32_t hours : {0, 9, 10, 99}) {
    const std::string time = ClearTimeText(hours * 3600 + 59 * 60 + 59);
    ClearScreenTo(kPaper);
    DrawClearResultsHeading(time);
    o.Check(LitExtent(), left, time);
  }
}

TEST_F(TextFitLint, StatusWindowHoldsFourDigitSkillPoints) {
  Overflows o;
  const Area window = InWindow(16, 64, kStatusWindowWidth, 112, "the status window");
  for (int32_t points : {0, 9, 99, 999, 9999}) {
    for (const std::array<uint8_t, 4>& levels :
         {std::array<uint8_t, 4>{1, 1, 1, 1}, {99, 99, 99, 98}, {99, 99, 99, 99}, {10, 5, 5, 5}}) {
      GameState.SkillPoints = points;
      GameState.SkillLevel = levels;
      ClearScreenTo(kPaper);
      DrawStatusWindow();
      o.Check(LitExtent(), window, "スキルポイント：" + std::to_string(points));
    }
  }
}

TEST_F(TextFitLint, CoinBoxHoldsFiveDigitCoinsWithEveryCharge) {
  ReadConsumableTable();
  ReadWeaponTable();
  ReadShieldTable();
  ReadArmourTable();
  ReadAccessoryTable();
  Overflows o;
  const Area box = InWindow(224, 168, kCoinBoxWidth, 16, "the coin box");
  // The peddler's offers, the smith's upgrade and its dearest repair (a decayed armour of
  // 255 durability at 0), the tool shop's prices and what it pays.
  std::vector<std::pair<const char*, int32_t>> charges = {
      {" -", 1000}, {" -", 2000}, {" -", 3000}, {" -", 5000}, {" -", 5 * 255 + 100}};
  for (const ConsumableRecord& c : ConsumableTable) charges.push_back({" -", c.Price});
  for (int16_t category = 0; category <= 4; ++category) {
    for (int16_t kind = 0; kind < kKinds[category]; ++kind) {
      if (const auto price = SalePrice(int16_t(100 * category + kind))) {
        charges.push_back({" +", *price});
      }
    }
  }
  for (int32_t coins : {0, 9999, 99999}) {
    GameState.Coins = coins;
    ClearScreenTo(kPaper);
    DrawCoinBox(CoinText());
    o.Check(LitExtent(), box, CoinText());
    for (const auto& [sign, amount] : charges) {
      ClearScreenTo(kPaper);
      DrawCoinBox(CoinText(sign, amount));
      o.Check(LitExtent(), box, CoinText(sign, amount));
    }
  }
}

TEST_F(TextFitLint, TutorialBattleCaptionsStayOnTheScreen) {
  Overflows o;
  const uint8_t step = TutorialBattleStep;
  const int16_t timer = TutorialBattleStepTimer;
  const int16_t mode = TutorialBattleState.BattleInputMode;
  for (uint8_t s = 0; s <= 11; ++s) {
    for (int16_t t : {0, 119, 130, 249, 260}) {
      for (int16_t m : {0, 1}) {
        TutorialBattleStep = s;
        TutorialBattleStepTimer = t;
        TutorialBattleState.BattleInputMode = m;
        const std::vector<const char*> lines = AdvanceTutorialCaption();
        TutorialBattleStep = s;
        TutorialBattleStepTimer = t;
        std::string what;
        for (const char* l : lines) what += std::string(l) + " ";
        ClearScreenTo(kPaper);
        DrawTutorialCaption();
        o.Check(LitExtent(true), OnScreen(), what);
      }
    }
  }
  TutorialBattleStep = step;
  TutorialBattleStepTimer = timer;
  TutorialBattleState.BattleInputMode = mode;
}

// Every page the message window shows for the sample: the talk texts, the messages of
// every map's scripts, the story scenes', the tutorial's help and the found-item messages
// with every item's name, split as the window splits them.
TEST_F(TextFitLint, MessageWindowPagesKeepInsideTheWindow) {
  ReadTalkTable();
  ReadConsumableTable();
  ReadWeaponTable();
  ReadShieldTable();
  ReadArmourTable();
  ReadAccessoryTable();
  std::vector<std::string> texts(TalkTable.begin(), TalkTable.end());
  for (const std::string& t : StorySceneMessages()) texts.push_back(t);
  texts.push_back("銀貨を32767枚手に入れた。@");
  for (int16_t category = 0; category <= 4; ++category) {
    for (int16_t kind = 0; kind < kKinds[category]; ++kind) {
      const std::string& name = ItemName(int16_t(100 * category + kind));
      texts.push_back(name + "を手に入れた。@");
      texts.push_back("道具袋がいっぱいだった。\\" + name + "を元に戻した。@");
    }
  }
  for (const auto& e : fs::directory_iterator(kDat / "dat" / "map")) {
    if (e.path().extension() != ".map") continue;
    MapCellsType cells;
    std::array<MapEventRecord, kMapEventCount> events;
    ParseMapFile(Bytes(e.path()), e.path().string(), cells, events);
    for (const MapEventRecord& r : events) {
      for (size_t c = 0; c < r.Commands.size(); ++c) {
        if (r.Commands[c] == 13) texts.push_back(r.Args(c, 0));  // a message
      }
    }
  }
  for (uint8_t n = 0; n < 5; ++n) {
    for (int16_t arrows : {0, 1}) {
      for (const std::string& t : TutorialHelpTexts(n, arrows)) texts.push_back(t);
    }
  }
  Overflows o;
  const Area window = ClearOfRims(0, 192, 320, 48, "the message window");
  // The next-marker blinks at (302, 230), 16 x 8, over the third line's end.
  const Area beforeMarker = {0, 0, 302 - 2, kScreenH, "the room left of the next-marker"};
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    const TalkLines lines = SplitTalkText(text);
    TypedWindow typed(
        lines, [] {}, [] {});
    ClearScreenTo(kPaper);
    DrawWindow(0, 192, 320, 48, 0);
    typed.DrawAllLines();
    o.Check(LitExtent(), window, text);
    Lit third;
    for (int y = 230; y < 238; ++y) {
      for (int x = 0; x < kScreenW; ++x) {
        if (BackBuffer.Row(y)[x] != kWhite) continue;
        third.Left = std::min(third.Left, x), third.Right = std::max(third.Right, x);
        third.Top = std::min(third.Top, y), third.Bottom = std::max(third.Bottom, y);
      }
    }
    o.Check(third, beforeMarker, TalkLineText(lines[2]));
  }
}

// The battle sheet's digit strip holds 0-9 at (112 + 8d, 7), 8 x 9; anything else drawn
// for a damage number is a wrong sprite. A sheet whose digit cells are white and whose
// other pixels are red shows both.
TEST_F(TextFitLint, DamageNumbersShowOnlyDigitCellsUpToTheLargestHit) {
  constexpr uint16_t kRed = 0xF800;
  CreatePictureSurface(3, 416, 360);
  gfx::Surface& sheet = PictureSlot[3];
  std::fill(sheet.Pixels.begin(), sheet.Pixels.end(), kRed);
  for (int y = 7; y < 16; ++y) std::fill(sheet.Row(y) + 112, sheet.Row(y) + 112 + 80, kWhite);
  BattleStateType& b = Battle();
  for (DamageNumber& d : b.DamageNumbers) d.Active = 0;
  // Hits are signed 16-bit values; late sword hits pass 1000.
  for (int16_t value : {0, 7, 42, 999, 1000, 1400, 9999, 10000, 32767}) {
    SCOPED_TRACE(value);
    DamageNumber& d = b.DamageNumbers[0];
    d = DamageNumber{};
    d.Active = -1;
    d.Life = 16;
    d.X = 100;
    d.Y = 50;
    d.Value = value;
    ClearScreenTo(kPaper);
    DrawDamageNumbers();
    int red = 0;
    for (int y = 0; y < kScreenH; ++y)
      red += int(std::count(BackBuffer.Row(y), BackBuffer.Row(y) + kScreenW, kRed));
    EXPECT_EQ(red, 0) << "a sprite from outside the digit strip";
    const Lit l = LitExtent();
    const int shown = int(std::to_string(std::min<int>(value, kLargestDamageShown)).size());
    EXPECT_EQ(l.Right, 100 + 14 + 7);
    EXPECT_EQ(l.Left, 100 + 14 - 7 * (shown - 1)) << "one cell per digit";
    d.Active = 0;
  }
  PictureSlot[3] = gfx::Surface();
}

}  // namespace
