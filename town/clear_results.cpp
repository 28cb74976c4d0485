// The clear results screen and the awarding of the titles.
#include "town/clear_results.h"

#include <array>

#include "common/numbers.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/frame_end.h"
#include "shell/input.h"

namespace {

constexpr int kTitles = 12;
// Title regions use the title number, 0 to 11, as their id, so this one has to lie above them.
constexpr uint8_t kExitRegion = 30;

struct TitleText {
  std::string Name;
  std::string Bonus;
};
const std::array<TitleText, kTitles> kTitleTexts = {{
    {"アサシン", "特典：逃走速度３倍"},
    {"ハンター", "特典：スキルポイント３倍"},
    {"ウォーリアー", "特典：追加効果常時発生"},
    {"バトルマニア", "特典：攻撃力２倍"},
    {"インフィニティ", "特典：魔力∞"},
    {"オーラシールド", "特典：盾範囲増加"},
    {"ソードマン", "特典：チャージ速度２倍"},
    {"ブレイバー", "特典：エンカウントなし"},
    {"マーチャント", "特典：消費アイテム全種類99個"},
    {"インビジブル", "特典：クリティカル率３倍"},
    {"バリアント", "特典：ダメージ半減"},
    {"コレクター", "特典：コイン99999枚"},
}};

// Titles 0 and 1, and 9 and 10, exclude each other and share one place.
int16_t TitleRegionY(int title) {
  if (title <= 1) return 32;
  // Each title stands beside the statistic it is judged by, on the rows drawn at 32 + 16 * i.
  // Title 4, won by never using the sword, lies at 16 * 4 + 16 = 80, the row of sword uses with i
  // = 3.
  if (title <= 8) return int16_t(16 * title + 16);
  if (title <= 10) return 160;
  return 176;
}

// Judges by the statistics alone and ignores TitleState. Titles 0 and 1 ask for at most 5 and at
// least 500 kills, and 9 and 10 for no damage and at least 30000, so neither pair can be earned
// together.
bool TitleEarned(int title, const GameStateType& s, int32_t collection) {
  switch (title) {
    case 0:
      return s.KillCount <= 5;
    case 1:
      return s.KillCount >= 500;
    case 2:
      return s.MaxDamage >= 200;
    case 3:
      return s.ExperienceTotal >= 30000;
    case 4:
      return s.SwordUseCount == 0;
    case 5:
      return s.ShieldUseCount == 0;
    case 6:
      return s.MagicUseCount == 0;
    case 7:
      return s.EscapeCount == 0;
    case 8:
      return s.ItemUseCount == 0;
    case 9:
      return s.DamageTakenTotal == 0;
    case 10:
      return s.DamageTakenTotal >= 30000;
    case 11:
      return collection == 80;
    default:
      return false;
  }
}

struct StatisticRow {
  const char* Label;
  std::string Value;
};

}  // namespace

// A title outside 0 to 11 makes at() throw; a negative one turns into a huge index and throws too.
const std::string& TitleName(int title) { return kTitleTexts.at(size_t(title)).Name; }
const std::string& TitleBonusText(int title) { return kTitleTexts.at(size_t(title)).Bonus; }

int32_t CollectionCount(const GameStateType& state) {
  int32_t count = 0;
  // Each comparison adds 0 or 1, so a stock of 40 counts like a stock of 1. For equipment any
  // state but 0 counts, including 3, that of a sold kind.
  for (int k = 0; k <= 10; ++k) count += state.ConsumableStock[size_t(k)] > 0;
  for (int k = 0; k <= 20; ++k) {
    count += state.WeaponState[size_t(k)] != 0;
    count += state.AccessoryState[size_t(k)] != 0;
  }
  for (int k = 0; k <= 15; ++k) {
    count += state.ArmourState[size_t(k)] != 0;
    count += state.ShieldState[size_t(k)] != 0;
  }
  return count;
}

std::string ClearTimeText(int32_t seconds) {
  const int32_t hours = IntDiv(seconds, 3600);
  // 14823 seconds give 4 hours, 423 left over, thus 7 minutes, and 3 seconds: "4:07.03". Hours are
  // not padded.
  const int32_t minutes = IntDiv(Mod(seconds, 3600), 60);
  const int32_t rest = Mod(seconds, 60);
  return std::to_string(hours) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes) +
         (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

void DrawClearResultsHeading(const std::string& clearTime) {
  // One blank where three stood: with three, a two-digit hour ran under "EXIT".
  DrawTextWhite(32, 16, "クリア結果　クリアタイム：" + clearTime);
}

void AwardTitles(GameStateType& state) {
  const int32_t collection = CollectionCount(state);
  for (int t = 0; t < kTitles; ++t) {
    // This has to come before the award, or a title just earned would drop to 2 at once. A held
    // title whose condition no longer holds stays at 2 and is not lost.
    if (state.TitleState[size_t(t)] != 0) state.TitleState[size_t(t)] = 2;
  }
  for (int t = 0; t < kTitles; ++t) {
    if (TitleEarned(t, state, collection)) state.TitleState[size_t(t)] = 1;
  }
}

void ShowClearResults() {
  FillRectOnSlot(1, 0, 0, 0, 0, 0, 320, 240);
  ClearHotspots();
  SetHotspot(240, 16, 32, 16, kExitRegion);

  // A reference, not a copy, so the title states read below are those that AwardTitles has just
  // written.
  const GameStateType& s = GameState;
  const std::string collection = std::to_string(CollectionCount(s)) + "/95";
  const std::string clearTime = ClearTimeText(s.PlayTimeSeconds);
  AwardTitles(GameState);
  for (int t = 0; t < kTitles; ++t) {
    // Only newly earned titles get a region and a mark. Two titles that share a place cannot both
    // be in state 1, since AwardTitles moves every older one to 2, so their regions do not
    // collide.
    if (s.TitleState[size_t(t)] == 1) SetHotspot(48, TitleRegionY(t), 16, 16, uint8_t(t));
  }

  // The values are turned into text once, before the loop, and do not change while the screen is
  // shown. The order of the rows must match TitleRegionY, or the marks would stand beside the
  // wrong statistic.
  const std::array<StatisticRow, 10> rows = {{
      {"討伐数", std::to_string(s.KillCount)},
      {"最大ダメージ", std::to_string(s.MaxDamage)},
      {"累計経験値", std::to_string(s.ExperienceTotal)},
      {"剣使用回数", std::to_string(s.SwordUseCount)},
      {"盾使用回数", std::to_string(s.ShieldUseCount)},
      {"魔導使用回数", std::to_string(s.MagicUseCount)},
      {"逃走回数", std::to_string(s.EscapeCount)},
      {"アイテム使用回数", std::to_string(s.ItemUseCount)},
      {"累計被ダメージ", std::to_string(s.DamageTakenTotal)},
      {"アイテムコレクション", collection},
  }};

  // Esc does not leave this screen: only "EXIT" does.
  for (;;) {
    PollMouse();
    ClearScreen();
    DrawClearResultsHeading(clearTime);
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto y = int16_t(32 + 16 * i);
      DrawTextWhite(64, y, rows[i].Label);
      DrawTextWhite(180, y, "：" + rows[i].Value);
    }
    for (int t = 0; t < kTitles; ++t) {
      if (s.TitleState[size_t(t)] == 1)
        DrawPicture(0, 48, float(TitleRegionY(t) - 2), 112, 80, 16, 16);
    }
    const uint8_t h = HoveredHotspot;
    // A hovered title's id is its index into the names and bonus texts. The test against kTitles
    // keeps other region values away from at().
    if (h < kTitles) {
      DrawTextWhite(8, 194, TitleName(h));
      DrawTextWhite(8, 210, TitleBonusText(h));
    } else if (h == kExitRegion) {
      FillRect(96, 96, 96, 240, 16, 32, 16);
    }
    // Drawn after the highlight, so the word stays on top of it.
    DrawTextWhite(244, 18, "EXIT");
    if (LeftClicked == 1 && h == kExitRegion) return;
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
}
