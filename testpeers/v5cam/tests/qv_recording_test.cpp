// The QV stand-in's recordings developed as the program develops them: for every camera type the
// stand-in plays, the developed picture of a frame shows that frame's mark upright and whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "testpeers/shared/LiveMark.h"
#include "testpeers/v5cam/QvRecording.h"
#include "ulvolib/Utility/ulvoException.h"

namespace v5cam {
namespace {

// A developed 24-bit bitmap (rows bottom-up, no filler) seen from its top-left corner: the green
// of pixel (x, y).
struct Developed {
  std::vector<uint8_t> bits;
  int width = 0, height = 0;
  int At(int x, int y) const { return bits[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 3 + 1]; }
};

// The number the cells along row `row` of the picture spell (by default the counter cells along
// the top): a cell is light above the middle between the picture's darkest and lightest level
// (the mark's black and white).
uint32_t CountedNumber(const Developed& d, std::optional<int> row = std::nullopt) {
  const auto [lo, hi] = std::minmax_element(d.bits.begin(), d.bits.end());
  const int middle = (*lo + *hi) / 2;
  uint32_t number = 0;
  for (int cell = 0; cell < standin::kCells; ++cell) {
    const int x = cell * d.width / standin::kCells + d.width / standin::kCells / 2;
    number = number << 1 | (d.At(x, row.value_or(standin::CounterRows(d.height) / 2)) > middle ? 1u : 0u);
  }
  return number;
}

// Every camera type's recording (and each DE-5 head's: its P1V1 head reads out row after row,
// its B1S4 head a quadrant at a time), developed as the conversion engine develops it, shows the
// mark of its frames upright and whole, and the camera and head that recorded it.
TEST(QvRecording, EveryTypesPictureShowsItsFramesMarkUprightAndWhole) {
  const struct {
    const char* type;
    int width, height, bits;
    bool turned;  // the sensor lies turned a quarter
    uint8_t headKind = 0;
    uint32_t recorder = 0;
  } cases[] = {{"qv1 ", 64, 48, 8, false},   {"qv1f", 64, 48, 8, false},  {"qv3 ", 64, 48, 8, false},
               {"qv3 ", 320, 240, 10, false}, {"qv8 ", 64, 48, 8, true},  {"qv8f", 64, 48, 10, true},
               {"qv2 ", 64, 48, 8, false},   {"qv5 ", 64, 48, 8, false},  {"qv5f", 320, 240, 10, false},
               {"qv5 ", 64, 48, 8, false, 2, standin::RecorderNumber(6, 1)},
               {"qv5 ", 64, 48, 8, false, kB1S4HeadKind, standin::RecorderNumber(6, 5)},
               {"qv5f", 320, 240, 10, false, kB1S4HeadKind, standin::RecorderNumber(9, 1)}};
  const std::string path = ::testing::TempDir() + "/v5cam-developed.pkv";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                 std::to_string(c.bits) + " bits, head kind " + std::to_string(c.headKind));
    EXPECT_EQ(QvReadsOutInRasterOrder(c.type), c.type == std::string("qv2 ") || c.type[2] == '5');
    EXPECT_EQ(QvShowsTurned(c.type), c.turned);
    jd_pkvd_fc::testing::WriteFile(path, BuildQvFile(c.type, 30, c.width, c.height, c.bits, {c.recorder, c.headKind}));
    jd_pkvd_fc::FcRecording file(path);
    // A B1S4 head's recording names its quadrant order; no other recording has one.
    EXPECT_EQ(file.Source().orderWord, c.headKind == kB1S4HeadKind ? kB1S4OrderWord : 0);
    std::unique_ptr<jd_pkvd_fc::BaseFc> fc;
    try {
      fc = file.CreateConverter(1);
    } catch (const ulvo::ulvoException& e) {
      FAIL() << e.code << " " << e.message << " line " << e.line;
    }
    jd_pkvd_fc::BitmapInfoHeader header{};
    fc->GetBitmapInfo(header);
    Developed d;
    d.width = header.biWidth;
    d.height = header.biHeight;
    ASSERT_EQ(d.width, c.width);
    ASSERT_EQ(d.height, c.height);
    d.bits.resize(size_t(d.width) * size_t(d.height) * 3);
    for (const int frame : {0, 7, 28, 29}) {
      SCOPED_TRACE(frame);
      fc->SetCurrentFrame(0, frame);
      fc->SetImage(file.ReadFrame(0, frame));
      fc->conv(d.bits.data());
      EXPECT_EQ(CountedNumber(d), static_cast<uint32_t>(frame));
      if (c.recorder != 0) EXPECT_EQ(CountedNumber(d, standin::RecorderTop(d.height) + standin::RecorderRows(d.height) / 2), c.recorder);
      // Below the cells the ramp grows to the lower right: darker at the left under the
      // cells than at the lower right corner (a bar may lie on either column).
      const int row = standin::RecorderTop(d.height) + standin::RecorderRows(d.height) + 1;
      const int left = std::min(d.At(1, row), d.At(5, row));
      const int lowerRight = std::max(d.At(d.width - 2, d.height - 2), d.At(d.width - 6, d.height - 2));
      EXPECT_LT(left, lowerRight);
    }
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace v5cam
