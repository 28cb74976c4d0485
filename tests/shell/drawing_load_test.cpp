/*
 * Checks how part of a bitmap file is copied into a picture slot, with clipping and a missing
 * file. The fixture points the program folder at a temporary one holding a small picture whose
 * colours encode each pixel's position, so a wrong offset shows as a wrong colour. A test creates
 * its slot before loading, because the load copies into the surface that is already there.
 */
#include <gtest/gtest.h>

#include "common/data_error.h"
#include "common/paths.h"
#include "shell/display.h"
#include "shell/drawing.h"
#include "support/bmp_writer.h"

namespace {

using test_support::RgbTriple;

class LoadPictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = ProgramFolder();
    SetProgramFolder(folder_.Path());
    // 6 x 4: red grows with x, blue with y.
    test_support::WriteBytes(folder_.Path() / "dat" / "pic" / "Sheet.bmp",
                             test_support::Bmp24(6, 4, [](int32_t x, int32_t y) {
                               return RgbTriple{uint8_t(x * 40), 0, uint8_t(y * 60)};
                             }));
  }
  // The program folder is global, so the earlier one must be put back for the tests that follow in
  // the same process.
  void TearDown() override { SetProgramFolder(previous_); }
  // With x up to 5 and y up to 3 the products reach 200 and 180, so neither overflows a byte.
  static uint16_t Expected(int32_t x, int32_t y) {
    return gfx::ConvertRgb(gfx::Rgb(uint8_t(x * 40), 0, uint8_t(y * 60)));
  }

  test_support::TempFolder folder_;
  std::filesystem::path previous_;
};

TEST_F(LoadPictureTest, CopiesTheTopLeftOfThePictureToThePlaceGiven) {
  CreatePictureSurface(3, 10, 10);
  // The name differs in case from the file written, so the lookup must ignore case. The width of 4
  // from column 2 covers columns 2 to 5, and the height of 2 covers rows 3 and 4.
  LoadPictureToSurface(3, "sheet.BMP", 2.5, 3, 4, 2.5);  // 2.5 halves to 2
  const gfx::Surface& s = PictureSlot[3];
  for (int32_t y = 0; y < 10; ++y) {
    for (int32_t x = 0; x < 10; ++x) {
      const bool covered = x >= 2 && x < 6 && y >= 3 && y < 5;
      EXPECT_EQ(s.Row(y)[x], covered ? Expected(x - 2, y - 3) : 0) << x << "," << y;
    }
  }
}

TEST_F(LoadPictureTest, ASlotOrPictureTooSmallCopiesWhatFits) {
  CreatePictureSurface(3, 4, 3);
  // The request is larger than the 6 by 4 picture and the 4 by 3 slot; from (1, 1) only 3 by 2
  // pixels fit.
  LoadPictureToSurface(3, "Sheet.bmp", 1, 1, 320, 240);
  const gfx::Surface& s = PictureSlot[3];
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 4; ++x)
      EXPECT_EQ(s.Row(y)[x], (x >= 1 && y >= 1) ? Expected(x - 1, y - 1) : 0) << x << "," << y;
  CreatePictureSurface(9, 0, 0);
  LoadPictureToSurface(9, "Sheet.bmp", 0, 0, 6, 4);  // no surface: nothing to copy into
  EXPECT_TRUE(PictureSlot[9].Pixels.empty());
}

TEST_F(LoadPictureTest, AMissingPictureIsReportedByName) {
  CreatePictureSurface(3, 4, 4);
  try {
    LoadPictureToSurface(3, "title.bmp", 0, 0, 4, 4);
    FAIL() << "no error";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("title.bmp"), std::string::npos) << e.what();
  }
}

}  // namespace
