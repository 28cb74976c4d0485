// The prologue of a new game and the ending with its report of the medals.
#include "town/opening.h"

#include <algorithm>
#include <array>

#include "common/paths.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "shell/flags.h"
#include "shell/frame_end.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "shell/wipes.h"
#include "town/facility_windows.h"
#include "town/notebook.h"
#include "town/staff_roll.h"
#include "world/journal.h"
#include "world/talk_text.h"

namespace {

void FillScreen(uint8_t r, uint8_t g, uint8_t b) { FillRect(r, g, b, 0, 0, 320, 240); }

void PlayChoiceSound() {
  LoadSound("43.wav", 30);
  PlaySound(30);
}

constexpr int kMedals = 6;
// The clear count shares the ReportMedals array and sits right behind the six medals, so one more
// medal would land on it.
constexpr int16_t kClearCount = 6;
constexpr int16_t kMostClears = 100;

void LoadPortrait(const char* file) { LoadPictureToSurface(3, file, 0, 0, 96, 128); }

// Creates slot 3 at the portrait size before loading; LoadPortrait alone relies on the slot
// already being there.
void NewPortraitSlot(const char* file) {
  CreatePictureSurface(3, 96, 128);
  LoadPortrait(file);
}

void Talk(std::initializer_list<int16_t> entries) {
  for (int16_t e : entries) ShowTalk(e);
}

void BlackSecond() {
  ClearScreen();
  PresentFrame();
  WaitMs(1000);
}

// The maps of each area that medal 0 asks for, 00 up to the last number.
struct AreaMaps {
  char Area;
  int Last;
};
// Last is included, so {'6', 0} asks for the single map "600" and {'0', 36} for 37 maps. The whole
// table names 173 maps.
constexpr std::array<AreaMaps, 12> kMedalMaps = {{{'0', 36},
                                                  {'1', 14},
                                                  {'2', 20},
                                                  {'3', 20},
                                                  {'4', 21},
                                                  {'5', 2},
                                                  {'6', 0},
                                                  {'9', 11},
                                                  {'a', 11},
                                                  {'b', 9},
                                                  {'c', 3},
                                                  {'d', 14}}};

// A map counts as entered when its state file exists in the working slot; the first missing file
// ends the search.
bool EveryListedMapEntered(const std::function<bool(const std::string&)>& fileExists) {
  for (const AreaMaps& a : kMedalMaps) {
    for (int n = 0; n <= a.Last; ++n) {
      // The number takes exactly two digits: area '0' with n = 7 gives "007", area '3' with n = 20
      // gives "320".
      const std::string name = std::string(1, a.Area) + char('0' + n / 10) + char('0' + n % 10);
      if (!fileExists(MapStateFile(name, kWorkingSlot))) return false;
    }
  }
  return true;
}

// State 3, which SellBagItem writes for sold equipment, does not count, so a piece sold before the
// ending earns no medal at that ending.
bool Kept(uint8_t itemState) { return itemState == 1 || itemState == 2; }

}  // namespace

ReportStrip MedalStrip(int medal) {
  // The strips leave a few rows between them, such as 73 and 74, which keep the picture of slot 7
  // whatever has been earned.
  static constexpr std::array<ReportStrip, kMedals> kStrips = {
      {{0, 73}, {75, 35}, {112, 35}, {147, 17}, {165, 35}, {200, 17}}};
  // at() throws std::out_of_range for a medal outside 0 to 5.
  return kStrips.at(size_t(medal));
}

void ReportMedalsAtEnding(GameStateType& s,
                          const std::function<bool(const std::string&)>& fileExists) {
  const bool spells = std::all_of(s.SpellKnown.begin(), s.SpellKnown.begin() + 16,
                                  [](uint8_t known) { return known == 1; });
  // The order here is the medal number, which also picks the strip in MedalStrip, so the two lists
  // have to be changed together.
  const std::array<bool, kMedals> earned = {EveryListedMapEntered(fileExists),
                                            Kept(s.ArmourState[10]),
                                            Kept(s.ShieldState[11]),
                                            s.EventVars[28] == 1,
                                            s.EventVars[29] == 1,
                                            spells};
  for (int m = 0; m < kMedals; ++m)
    if (earned[size_t(m)]) s.ReportMedals[size_t(m)] = 1;
  // The addition may reach 101 before the minimum brings it back: 99 becomes 100, and 100 stays
  // 100.
  s.ReportMedals[kClearCount] =
      std::min<int16_t>(int16_t(s.ReportMedals[kClearCount] + 1), kMostClears);
}

void PlayOpening() {
  if (QuitToTitle == -1) return;
  NewPortraitSlot("dummy_m.bmp");
  // The full-screen slot stays black for entries 97 and 95; op.bmp replaces it only after the
  // second black pause.
  FillRectOnSlot(1, 0, 0, 0, 0, 0, 320, 240);
  BlackSecond();
  Talk({97, 95});
  BlackSecond();

  LoadPictureToSurface(1, "op.bmp", 0, 0, 320, 240);
  WipeInFromSnapshot();
  Talk({80, 81});

  // op_m.bmp occupies the portrait slot only while entry 82 is told, from one animation to the
  // other; dummy_m.bmp goes back in before the memo.
  LoadPortrait("op_m.bmp");
  AnimateKeeperPicture(1);
  ShowTalk(82);
  AnimateKeeperPicture(0);

  LoadPortrait("dummy_m.bmp");
  PlaySound(29);
  ViewMemo(0);

  // The memo took slot 3 for its full-screen picture.
  NewPortraitSlot("op_m.bmp");
  AnimateKeeperPicture(1);
  Talk({83, 84, 85, 86, 87});
  AnimateKeeperPicture(0);

  LoadPortrait("dummy_m.bmp");
  Talk({88, 89});
  WipeOutFromSnapshot();
}

void ShowEndingReport() {
  NewPortraitSlot("dummy_m.bmp");
  FillRect(0, 0, 0, 0, 0, 320, 240);
  ShowTalk(90);
  struct Scene {
    const char* Picture;
    int16_t Entry;
  };
  // All three scenes share slot 1, so each one is wiped out before the next picture overwrites it.
  for (const Scene& scene :
       {Scene{"pic04.bmp", 91}, Scene{"pic05.bmp", 92}, Scene{"pic06.bmp", 93}}) {
    LoadPictureToSurface(1, scene.Picture, 0, 0, 320, 240);
    WipeInFromSnapshot();
    ShowTalk(scene.Entry);
    WipeOutFromSnapshot();
  }
  FillRectOnSlot(1, 0, 0, 0, 0, 0, 320, 240);
  Talk({94, 95, 96});

  // Has to come before the report loop, which reads ReportMedals, and outside it, because each
  // call counts one more clear.
  ReportMedalsAtEnding(GameState, [](const std::string& path) { return GameFileExists(path); });

  // Slots 7 and 8 get two full-screen pages of the same size, so a strip copied to its own rows
  // lines up with the page below it.
  for (int k = 0; k < 2; ++k) {
    CreatePictureSurface(uint8_t(7 + k), 320, 240);
    LoadPictureToSurface(uint8_t(7 + k), "report" + std::to_string(k) + ".bmp", 0, 0, 320, 240);
  }
  PlaySound(6);

  while (QuitToTitle != -1) {
    // The page from slot 7 is laid down anew each frame, and the earned strips from slot 8 go over
    // it.
    DrawPicture(7, 0, 0, 0, 0, 320, 240);
    auto uncover = [](ReportStrip r) { DrawPicture(8, 0, r.Top, 0, r.Top, 320, r.Rows); };
    for (int m = 0; m < kMedals; ++m)
      if (GameState.ReportMedals[size_t(m)] == 1) uncover(MedalStrip(m));
    // The footer starts at row 215 while the last medal's strip runs to 216; both come from the
    // same page, so the overlap shows no seam.
    uncover(kReportFooter);
    PollMouse();
    if (LeftClicked == 1 || RightClicked == 1) break;
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }

  WipeOutFrom3D();
  RunStaffRoll();
}

// Gives 0 both for a click on the first entry and when QuitToTitle ends the loop, so the caller
// has to look at QuitToTitle before playing anything.
uint8_t ChooseOpening() {
  static const char* const kLabels[2] = {"オープニングを見る", "オープニングを飛ばす"};
  ClearHotspots();
  SetHotspot(96, 96, 128, 16, 0);
  SetHotspot(96, 112, 128, 16, 1);
  // The middle of the first entry: 96 + 128 / 2 and 96 + 16 / 2.
  GlideCursorTo(160, 104);
  ResumeFlag = 0;
  PlaySound(0);

  while (QuitToTitle != -1) {
    PollMouse();
    FillScreen(0, 0, 0);
    for (int entry = 0; entry < 2; ++entry) {
      DrawWindow(96, int16_t(96 + 16 * entry), 128, 16, 0);
      DrawTextWhite(98, int16_t(98 + 16 * entry), kLabels[entry]);
    }
    const uint8_t hovered = HoveredHotspot;
    if (hovered <= 1) {
      // The hovered entry is drawn a second time over its plain version, at window level 1.
      DrawWindow(96, int16_t(96 + 16 * hovered), 128, 16, 1);
      DrawTextWhite(98, int16_t(98 + 16 * hovered), kLabels[hovered]);
      if (LeftClicked == 1) return hovered;
    }
    if (RightClicked == 1) {
      PlaySound(2);
      ResumeFlag = -1;  // the next title comes without its intro
      return 255;
    }
    DrawOverlay();
    PresentFrame();
    DoEvents();
  }
  return 0;
}

void StartNewGame() {
  const uint8_t choice = ChooseOpening();
  // Skipping leaves the music running; it is stopped only on the way into the prologue.
  if (choice == 1) {
    PlayChoiceSound();
    return;
  }
  // A cancelled choice is turned into a return to the title, so the next test covers both the
  // right click and a quit during the choice.
  if (choice == 255) QuitToTitle = -1;
  if (QuitToTitle == -1) return;
  PlayChoiceSound();
  StopMusic();
  PlayOpening();
}
