// The notebook's magic-circle notes: one known spell a page with its figure, along which a
// highlight runs in drawing order, and the button that casts a spell outside battle.
#include "battle/field_magic.h"
#include "common/numbers.h"
#include "shell/data_tables.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "town/notebook.h"

namespace {

// Shows the known spells one a page and animates the order in which a figure is drawn. The spell
// list is packed once on entry; in each frame the current page's points become line segments in a
// base grey, with a highlight chosen by a running counter. The arrow regions are active only where
// a neighbouring page exists, and the page changes rely on that instead of checking bounds. The
// cast button hands over to the map magic, which may end the notebook through LeaveMapFlag.
constexpr uint8_t kNone = 255;
constexpr uint8_t kPreviousRegion = 5;
constexpr uint8_t kNextRegion = 6;
constexpr uint8_t kCastRegion = 7;
constexpr int kLastPage = 16;

// Points are numbered row by row in a 3 by 3 field: point 5 lies at x 128, y 120, the middle of
// its grid cell.
float PointX(int16_t j) { return float(64 + 32 * Mod(j, 3)); }
float PointY(int16_t j) { return float(88 + 32 * IntDiv(j, 3)); }

void DrawGrid() {
  DrawScreenLine(64, 64, 64, 80, 72, 80, 168);
  DrawScreenLine(64, 64, 64, 112, 72, 112, 168);
  DrawScreenLine(64, 64, 64, 48, 104, 144, 104);
  DrawScreenLine(64, 64, 64, 48, 136, 144, 136);
}

void DrawCastButton(uint8_t level) {
  DrawWindow(192, 160, 80, 16, level);
  DrawTextWhite(196, 162, "魔導陣を描く");
}

}  // namespace

std::array<uint8_t, 17> SpellPages(const GameStateType& state) {
  std::array<uint8_t, 17> pages;
  pages.fill(kNone);
  size_t n = 0;
  // Packs the known spells to the front: with 2 and 5 known the result starts 2, 5, 255.
  for (uint8_t s = 0; s < 17; ++s)
    if (state.SpellKnown[s] == 1) pages[n++] = s;
  return pages;
}

SpellFigure SpellFigureOf(const std::array<int16_t, 8>& strokes) {
  SpellFigure f;
  f.A.fill(kNone);
  f.B.fill(kNone);
  // Stops at k = 6 so that strokes[k + 1] stays within the eight entries. Points 0, 4, 8 give the
  // segments 0-4 and 4-8, and a third that ends in 255 and is skipped when drawn. That third one
  // still counts for the period, which ends at 30.
  for (size_t k = 0; k < 7 && strokes[k] != kNone; ++k) {
    f.A[k] = strokes[k];
    f.B[k] = strokes[k + 1];
    f.Period = 5 * int32_t(k) + 20;
  }
  return f;
}

// The highlight moves on by one stroke in five frames. Stroke 0 is white for h 10-14, then fades
// through 144 and 112 and is back at the base 96 from h 25; stroke 1 runs five frames behind it.
int32_t StrokeHighlightGrey(int32_t h, int32_t k) {
  const int32_t d = h / 5 - k;
  if (d == 2) return 255;
  if (d == 3) return 144;
  if (d == 4) return 112;
  if (d >= 5) return 96;
  return -1;
}

int16_t ShowMagicCircleTab() {
  const std::array<uint8_t, 17> pages = SpellPages(GameState);
  SetHotspot(24, 152, 16, 16, kPreviousRegion);
  // Off until the loop finds a neighbouring page and draws the arrow.
  HotspotTable[kPreviousRegion].Active = 0;
  SetHotspot(152, 152, 16, 16, kNextRegion);
  HotspotTable[kNextRegion].Active = 0;
  SetHotspot(192, 160, 80, 16, kCastRegion);
  int p = 0;
  int32_t h = 0;
  // With no spell known the counter stays put; its period is never 0.
  int32_t m = 1;
  // The bound is tested first, since page 16 has no entry after it to read.
  auto hasNext = [&] { return p < kLastPage && pages[size_t(p + 1)] != kNone; };

  while (QuitToTitle != -1) {
    const uint8_t spell = pages[size_t(p)];
    SpellFigure figure;
    if (spell != kNone) {
      figure = SpellFigureOf(SpellTable[spell].Strokes);
      m = figure.Period;
    }
    PollMouse();
    DrawNotebookFrame(1);
    DrawWindow(16, 64, 160, 112, 0);
    DrawGrid();
    if (spell != kNone) {
      for (int k = 0; k < 7; ++k) {
        const int16_t a = figure.A[size_t(k)], b = figure.B[size_t(k)];
        if (a == kNone || b == kNone) continue;
        // The base line goes first so that the highlight lies over it.
        DrawScreenLine(96, 96, 96, PointX(a), PointY(a), PointX(b), PointY(b));
        const int32_t grey = StrokeHighlightGrey(h, k);
        if (grey >= 0) {
          DrawScreenLine(uint8_t(grey), uint8_t(grey), uint8_t(grey), PointX(a), PointY(a),
                         PointX(b), PointY(b));
        }
      }
      h = (h + 1) % m;
      DrawTextWhite(20, 67, SpellTable[spell].Name);
      if (p > 0) {
        DrawPicture(0, 24, 152, 128, 64, 16, 16);
        HotspotTable[kPreviousRegion].Active = -1;
      }
      if (hasNext()) {
        DrawPicture(0, 152, 152, 144, 64, 16, 16);
        HotspotTable[kNextRegion].Active = -1;
      }
    }
    DrawCastButton(0);
    if (RightClicked == 1) return 255;

    const uint8_t hovered = HoveredHotspot;
    if (hovered == 255) {
      if (spell == kNone) {
        DrawTextWhite(4, 194, "魔導陣のメモがありません。");
      } else {
        DrawTextWhite(4, 194, SpellTable[spell].Name);
        DrawTextWhite(4, 210, SpellTable[spell].Description);
      }
    } else if (hovered == kPreviousRegion) {
      DrawTextWhite(4, 194, "前のページ");
      DrawTextWhite(4, 210, "< " + SpellTable[pages[size_t(p - 1)]].Name);
    } else if (hovered == kNextRegion) {
      DrawTextWhite(4, 194, "次のページ");
      DrawTextWhite(4, 210, "> " + SpellTable[pages[size_t(p + 1)]].Name);
    } else if (hovered == kCastRegion) {
      DrawCastButton(1);
    }

    if (LeftClicked == 1) {
      if (hovered == kPreviousRegion) {
        --p;
        PlaySound(29);
        h = 0;
        // Must be done before the next poll: on page 0 a live region would let the hover text read
        // the entry before the first.
        HotspotTable[kPreviousRegion].Active = p > 0 ? -1 : 0;
      } else if (hovered == kNextRegion) {
        ++p;
        PlaySound(29);
        h = 0;
        HotspotTable[kNextRegion].Active = hasNext() ? -1 : 0;
      } else if (hovered == kCastRegion) {
        // At story stage 0 the button lights up but a click does nothing.
        if (GameState.StoryStage != 0) {
          PlaySound(1);
          CastSpellOnMap();
          // The 0 selects no tab here, because the dispatcher tests LeaveMapFlag before it uses
          // the result.
          if (LeaveMapFlag == -1) return 0;
        }
      } else {
        // A tab, or no region at all: the latter closes the notebook like a right click.
        return hovered;
      }
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  return 0;
}
