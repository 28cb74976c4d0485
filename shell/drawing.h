#pragma once
// Picture slots 0-10 and every 2D drawing service on the logical screen.
#include <array>
#include <cstdint>
#include <string>

#include "platform/gfx/surface.h"

extern std::array<gfx::Surface, 11> PictureSlot;
// True while the slot's last creation had a positive width and height; loading a bitmap does not
// change it.
extern std::array<bool, 11> PictureSlotUsed;
// The display mode's channel masks, which ConvertRgbToPixel reads.
extern gfx::PixelFormat DisplayFormat;

void CreatePictureSurface(uint8_t slot, int16_t width, int16_t height);
void LoadPictureToSurface(uint8_t slot, const std::string& fileName, double x, double y, double w,
                          double h);
void DrawPicture(uint8_t slot, float x, float y, float sx, float sy, float w, float h);
void DrawTextWhite(int16_t x, int16_t y, const std::string& text);
// At a size of the font other than 12 px (10 or 11): a narrower rendering.
void DrawTextWhiteSized(int16_t x, int16_t y, const std::string& text, int size);
void DrawTextGray(int16_t x, int16_t y, const std::string& text);
// The largest size of the font (12, 11 or 10 px) at which the text, drawn from x, ends
// left of right; 10 when none does. A text too long for its box is drawn narrower rather
// than past the box.
int FittedTextSize(int16_t x, const std::string& text, int16_t right);
void DrawTextWhiteFitted(int16_t x, int16_t y, const std::string& text, int16_t right);
// White text fitted to end left of right, ringed in black so that it reads over any
// picture.
void DrawTextWhiteOutlined(int16_t x, int16_t y, const std::string& text, int16_t right);
void DrawScreenLine(uint8_t r, uint8_t g, uint8_t b, float x1, float y1, float x2, float y2);
void DrawFrameRect(uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t w, int16_t h);
void FillRect(uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t w, int16_t h);
void FillRectOnSlot(uint8_t slot, uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t w,
                    int16_t h);
void DrawCircleOutline(uint8_t r, uint8_t g, uint8_t b, int16_t x, int16_t y, int16_t radius);
void DrawThickLineOnSlot(uint8_t slot, uint8_t r, uint8_t g, uint8_t b, float& x1, float& y1,
                         float& x2, float& y2);
uint16_t ConvertRgbToPixel(uint32_t colour);
void DrawWindow(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t level);
// The tops of the three text lines of the message window (0, 192, 320, 48). The third
// stands a pixel above the 16-pixel pitch so that its glyphs keep off the bottom border.
inline constexpr int16_t kMessageLineY[3] = {194, 210, 225};
