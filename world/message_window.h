#pragma once
// The message window at the bottom of the dungeon screen, over the live 3D view, its
// choice prompts, and the slide of an event object by one cell.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/rm/rm.h"

// Types the message out (one character a frame, "\" breaks the line, at most three lines,
// the last character an end mark never shown), then waits for a click, Return or Space.
// Portrait 1-5: the face at ((p - 1) x 96, 0) of picture slot 3 above the window; 6:
// picture slot 1 in place of the 3D view; 0 (or any other number): none.
void ShowMessage(const std::string& text, int16_t portrait);
// The question and two choices, taken by a left click, Return or Space over one of them
// (click regions 30 and 31, which stay set): 1 the first, 2 the second, 0 when QuitToTitle
// ended the prompt.
int16_t AskTwoChoices(const std::string& question, const std::string& first,
                      const std::string& second);
// The warp crystal's prompt: -1 to warp to the town; 0 not to, on a right click or when
// QuitToTitle ended it.
int16_t AskWarpCrystal();
// Slides event object 0-31 one cell in direction 0-3 (4 rises in place) over 21 frames
// with sound "38.wav", then moves its record; the frame stays where the last animation
// frame put it.
void SlideEventObject(int16_t object, int16_t direction);
// The slide's 21 frames with its sound: `frame` moved from cell (x, y) in direction 0-4
// (any other direction leaves it), each frame the plain 3D view presented.
void AnimateSlide(rm::Frame& frame, int16_t x, int16_t y, int16_t direction);

// Where the slide of an object from cell (x, y) puts its frame in animation frame k
// (0-20); none for a direction outside 0-4, whose frame is not moved.
struct ObjectPlace {
  float X = 0, Y = 0, Z = 0;
  bool operator==(const ObjectPlace&) const = default;
};
std::optional<ObjectPlace> SlidePlace(int16_t x, int16_t y, int16_t direction, int k);
// The cell one step in direction 0-3 from (x, y); any other direction stays. False (and
// nothing changed) when that cell lies outside the 20 x 20 grid: objects never leave it.
bool StepCell(int16_t& x, int16_t& y, int16_t direction);
