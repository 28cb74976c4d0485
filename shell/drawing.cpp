// Picture slots and the 2D drawing services on the logical screen.
#include "shell/drawing.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/paths.h"
#include "shell/display.h"

// The two arrays share the slot number as index: CreatePictureSurface sets both entries together
// and ShutdownSystem clears both. A slot's surface stays empty until it is created. Slot 1 holds
// the picture that RedrawSnapshot puts back on the screen.
std::array<gfx::Surface, 11> PictureSlot;
std::array<bool, 11> PictureSlotUsed{};
gfx::PixelFormat DisplayFormat = gfx::kRgb565;

namespace {

constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;

// Only slots 0-10 exist; any other index draws and changes nothing.
gfx::Surface* Slot(uint8_t slot) {
  // The index is unsigned, so one upper bound is enough: 10 gives the last slot, 11 gives null.
  // Callers must test for null before using the result.
  return slot < PictureSlot.size() ? &PictureSlot[slot] : nullptr;
}

uint16_t Colour(uint8_t r, uint8_t g, uint8_t b) { return ConvertRgbToPixel(gfx::Rgb(r, g, b)); }

}  // namespace

// Creating a slot again replaces its surface, so the old pixels and line width are lost.
void CreatePictureSurface(uint8_t slot, int16_t width, int16_t height) {
  gfx::Surface* s = Slot(slot);
  if (s == nullptr) return;
  // A size the display could not make leaves the slot empty, so later blits draw nothing.
  const bool made = width > 0 && height > 0;
  *s = made ? gfx::Surface(width, height) : gfx::Surface();
  // The key belongs to the surface object, so it has to be set after the assignment above, which
  // replaces the whole object.
  s->ColourKey = TransparentColour;
  PictureSlotUsed[slot] = made;
}

void LoadPictureToSurface(uint8_t slot, const std::string& fileName, double x, double y, double w,
                          double h) {
  // The file is read before the slot is checked, so it is loaded even when the slot does not
  // exist.
  gfx::Surface picture = gfx::LoadBmp(GamePath("\\dat\\pic\\" + fileName));
  gfx::Surface* s = Slot(slot);
  if (s == nullptr) return;
  // Only what the file holds is copied, and only what fits the slot lands in it.
  gfx::Rect from{0, 0, std::min(CLng(w), picture.Width), std::min(CLng(h), picture.Height)};
  gfx::Blit(*s, CLng(x), CLng(y), picture, from, false);
}

// The part of the picture at (sx, sy) is trimmed here against 320 x 240, because the back buffer
// itself is 640 x 480 and would accept pixels beyond the logical screen.
void DrawPicture(uint8_t slot, float x, float y, float sx, float sy, float w, float h) {
  gfx::Surface* s = Slot(slot);
  if (s == nullptr) return;
  float right = sx + w;
  float bottom = sy + h;
  // With x = 300, w = 32 and sx = 0, the overhang is 12, so right drops from 32 to 20 and 20
  // columns are drawn.
  if (x >= 0 && x + w > kScreenWidth) right = right - (x + w - kScreenWidth);
  // With x = -8 and w = 32, the source starts 8 columns later and lands at 0. As right was worked
  // out from the old sx, 24 columns remain.
  if (x < 0) {
    sx = sx - x;
    x = 0;
  }
  if (y >= 0 && y + h > kScreenHeight) bottom = bottom - (y + h - kScreenHeight);
  if (y < 0) {
    sy = sy - y;
    y = 0;
  }
  gfx::Rect from{CLng(sx), CLng(sy), CLng(right), CLng(bottom)};
  gfx::Blit(BackBuffer, CLng(x), CLng(y), *s, from, true);
}

void DrawTextWhite(int16_t x, int16_t y, const std::string& text) {
  DrawTextWhiteSized(x, y, text, gfx::kTextSize);
}

void DrawTextWhiteSized(int16_t x, int16_t y, const std::string& text, int size) {
  if (text.empty()) return;
  gfx::DrawText(BackBuffer, x, y, text, Colour(255, 255, 255), size);
}

void DrawTextGray(int16_t x, int16_t y, const std::string& text) {
  if (text.empty()) return;
  gfx::DrawText(BackBuffer, x, y, text, Colour(128, 128, 128));
}

int FittedTextSize(int16_t x, const std::string& text, int16_t right) {
  // Sizes are tried downwards from the normal one. A text ending exactly at right is accepted, and
  // 10 is returned without being measured.
  int size = gfx::kTextSize;
  while (size > 10 && int32_t(x) + gfx::TextWidth(text, size) > right) --size;
  return size;
}

void DrawTextWhiteFitted(int16_t x, int16_t y, const std::string& text, int16_t right) {
  DrawTextWhiteSized(x, y, text, FittedTextSize(x, text, right));
}

void DrawTextWhiteOutlined(int16_t x, int16_t y, const std::string& text, int16_t right) {
  if (text.empty()) return;
  // Measured from x + 1 because the ring's rightmost copies are drawn there, so the ring has to
  // fit as well as the white text.
  const int size = FittedTextSize(int16_t(x + 1), text, right);
  const uint16_t ring = Colour(0, 0, 0);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx != 0 || dy != 0) gfx::DrawText(BackBuffer, x + dx, y + dy, text, ring, size);
    }
  }
  // The white text goes last, since the eight black copies around it overlap its strokes.
  gfx::DrawText(BackBuffer, x, y, text, Colour(255, 255, 255), size);
}

void DrawScreenLine(uint8_t r, uint8_t g, uint8_t b, float x1, float y1, float x2, float y2) {
  gfx::DrawLine(BackBuffer, CLng(x1), CLng(y1), CLng(x2), CLng(y2), Colour(r, g, b));
}

void DrawFrameRect(uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t w, int16_t h) {
  const uint16_t c = Colour(r, g, b);
  // The far lines lie at x + w and y + h themselves: x = 10 and w = 20 put the vertical lines at
  // columns 10 and 30.
  const int32_t right = int32_t(x) + w, bottom = int32_t(y) + h;
  gfx::DrawLine(BackBuffer, x, y, right, y, c);
  gfx::DrawLine(BackBuffer, x, y, x, bottom, c);
  gfx::DrawLine(BackBuffer, right, y, right, bottom, c);
  gfx::DrawLine(BackBuffer, x, bottom, right, bottom, c);
}

void FillRect(uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t w, int16_t h) {
  gfx::FillBox(BackBuffer, x, y, int32_t(x) + w, int32_t(y) + h, Colour(r, g, b));
}

void FillRectOnSlot(uint8_t slot, uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t w,
                    int16_t h) {
  gfx::Surface* s = Slot(slot);
  if (s == nullptr) return;
  gfx::FillBox(*s, x, y, int32_t(x) + w, int32_t(y) + h, Colour(r, g, b));
}

void DrawCircleOutline(uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t radius) {
  gfx::DrawCircle(BackBuffer, x, y, radius, Colour(r, g, b));
}

// The end points are references: the caller's variables are left clamped to 0-319 and 0-239, even
// when the slot does not exist.
void DrawThickLineOnSlot(uint8_t slot, uint8_t r, uint8_t g, uint8_t b, float& x1, float& y1,
                         float& x2, float& y2) {
  x1 = std::clamp(x1, 0.0f, float(kScreenWidth - 1));
  x2 = std::clamp(x2, 0.0f, float(kScreenWidth - 1));
  y1 = std::clamp(y1, 0.0f, float(kScreenHeight - 1));
  y2 = std::clamp(y2, 0.0f, float(kScreenHeight - 1));
  gfx::Surface* s = Slot(slot);
  if (s == nullptr) return;
  // The width is kept in the slot's surface, not passed with the line, so it remains after this
  // call. The back buffer has its own.
  s->LineWidth = 8;
  gfx::DrawLine(*s, CLng(x1), CLng(y1), CLng(x2), CLng(y2), Colour(r, g, b));
}

// The result depends on DisplayFormat at the time of the call, so InitDirectX sets the format
// before it works out TransparentColour.
uint16_t ConvertRgbToPixel(uint32_t colour) { return gfx::ConvertRgb(colour, DisplayFormat); }

void DrawWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t level) {
  const int32_t right = int32_t(x) + w, bottom = int32_t(y) + h;
  // Levels 0, 1 and 2 give greys 0, 96 and 192. Level 3 would give 288, which the cap holds at 255
  // instead of letting it wrap to 32 in a byte.
  const auto grey = uint8_t(std::min(level * 96, 255));
  // The inner box covers all of the outer one but its rim, so the outer fill never shows.
  gfx::OutlineBox(BackBuffer, x, y, right, bottom, Colour(224, 224, 224), 0, false);
  gfx::OutlineBox(BackBuffer, x + 1, y + 1, right - 1, bottom - 1, Colour(128, 128, 128),
                  Colour(grey, grey, grey), true);
}
