// The title's pure rules: the area names of the ticker and the intro's fade.
#include <gtest/gtest.h>

#include "game/title_screen.h"
#include "world/areas.h"

namespace {

// A code has to match as a whole: "T", "00" and "t " find nothing although "t" and "0" are known.
// Unknown and empty codes give an empty name.
TEST(LocationNameOf, ExactWholeCaseSensitiveCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "蛇の道"},
      {"1", "賢王の霊廟"},
      {"2", "王立図書院跡"},
      {"3", "神殿"},
      {"4", "封印の聖域"},
      {"5", "？？？"},
      {"6", "魔導研究所"},
      {"t", "錆びついた街"},
      {"9", "居住区跡"},
      {"a", "炭鉱跡"},
      {"b", "炭鉱跡 下層"},  // an ordinary space
      {"c", "地下水脈"},
      {"d", "地下水脈 下層"},
      {"T", ""},
      {"7", ""},
      {"8", ""},
      {"", ""},
      {"00", ""},
      {"t ", ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(LocationNameOf(code), name) << code;
}

TEST(TitleIntro, TextFadesInHoldsAndFadesOut) {
  // The grey rises by 25 a frame after frame 5, so frame 7 gives 50, and is held at 255 from 16 to
  // 35. It then falls by 25 a frame: 230 at 36, 5 at 45, and 0 rather than -20 at 46.
  const std::pair<int, int> cases[] = {
      {0, 0},    {5, 0},    {6, 25},  {7, 50}, {15, 250}, {16, 255},
      {35, 255}, {36, 230}, {44, 30}, {45, 5}, {46, 0},   {50, 0},
  };
  for (const auto& [frame, grey] : cases) EXPECT_EQ(TitleIntroGrey(frame), grey) << frame;
}

}  // namespace
