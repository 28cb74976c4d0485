#pragma once
// The settings dialog Form1 without its display: what each control holds, and the
// form's handlers. The GTK window only mirrors these values, so everything the dialog
// decides can be exercised without a display.
#include <cstdint>
#include <functional>
#include <string>

struct ScrollBarType {
  int16_t Min;
  int16_t Max;
  int16_t SmallChange;
  int16_t LargeChange;
  int16_t Value;
};

// The controls at their design values, which are also those of a newly created file.
struct SettingsFormType {
  bool optScreen[2] = {true, false};
  int16_t chkMouse = 0;  // check boxes: 0 not ticked, 1 ticked
  int16_t chkFog = 0;
  int16_t chkMove = 0;
  int16_t chkDialog = 1;
  ScrollBarType scrDepth{10, 25, 1, 1, 25};
  ScrollBarType scrMusic{0, 100, 2, 10, 100};
  ScrollBarType scrSE{0, 50, 1, 5, 50};
  std::string lblDepth = "25(最大)";
  std::string lblMusic = "100%(推奨)";
  std::string lblSE = "100%(推奨)";
};

extern SettingsFormType Form1;

// What the handlers need from the window around them.
struct SettingsFormHostType {
  std::function<bool(const std::string& text)> AskYesNo;  // true for Yes
  std::function<void(const std::string& text)> ShowError;
  std::function<void()> EndProgram;
};

inline constexpr const char* kSaveQuestion = "設定を保存しますか？";
inline constexpr const char* kSettingsTitle = "tolvane setting";

std::string DepthCaption(int value);
std::string MusicCaption(int value);
std::string EffectCaption(int value);

void scrDepth_Change();
void scrMusic_Change();
void scrSE_Change();

// Moves a scroll bar as the player or the form does: a value outside the bar's range
// becomes the nearest end, and only a real change runs the bar's change handler.
void SetScrollBarValue(ScrollBarType& bar, int value, void (*change)());

void ShowSettingsInControls();
void ReadSettingsFromControls();

// Reads "\dat\config.dat" into the controls, or creates it from the design values.
// Returns false (with the reason) when a missing file could not be created; the dialog
// still opens.
bool Form_Load(std::string* error = nullptr);
// "保存して終了": asks, and on Yes writes the controls and ends. A failed write is
// shown and the dialog stays open, the old file untouched.
void Command1_Click(const SettingsFormHostType& host);
// "保存せずに終了" and the close box.
void Command2_Click(const SettingsFormHostType& host);
