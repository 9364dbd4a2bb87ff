// The recorded-file frame's window-free pieces: luminance-encoding table files and the
// white-balance sample area of a drag over the view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pelmora/pkvdfiles/AwbSampleArea.h"
#include "pelmora/pkvdfiles/LutTableFile.h"
#include "pelmora/pkvdfiles/PkvdTexts.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

class LutTableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("luttable_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string Write(const std::string& name, const std::string& countLine, int lines, int bad = -1,
                    const std::string& badText = "") {
    const std::string path = (dir / name).string();
    std::ofstream out(path, std::ios::binary);
    out << countLine << "\n";
    for (int i = 0; i < lines; ++i) out << (i == bad ? badText : std::to_string(i * 16)) << "\n";
    return path;
  }
  fs::path dir;
};

TEST_F(LutTableFileTest, OnlyACountOf4096WithItsEntriesWithinRangeIsTaken) {
  const std::string countText = PkvdText(kIdsLutCountWrong);
  struct Case {
    const char* name;
    std::string count;
    int lines;
    int bad;
    std::string badText;
    bool taken;
    std::string error;  // start of the error text
  };
  const Case cases[] = {
      {"exact", "4096", 4096, -1, "", true, ""},
      {"short", "4096", 4095, -1, "", false, countText},
      // Lines after the table's last entry are not read.
      {"long", "4096", 4097, -1, "", true, ""},
      {"count-4095", "4095", 4096, -1, "", false, countText},
      {"count-4097", "4097", 4097, -1, "", false, countText},
      {"count-missing", "", 4096, -1, "", false, countText},
      {"negative", "4096", 4096, 10, "-1", false, "Failed to load the file.\nThe lut data of line 12 "},
      {"too-large", "4096", 4096, 4095, "65536", false, "Failed to load the file.\nThe lut data of line 4097 "},
      {"huge", "4096", 4096, 0, "99999999999999999999", false, "Failed to load the file.\nThe lut data of line 2 "},
      {"largest", "4096", 4096, 7, "65535", true, ""},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> values(kLutEntries, 7);
    const std::string error = ReadLutTableFile(Write(c.name, c.count, c.lines, c.bad, c.badText), values);
    EXPECT_EQ(error.empty(), c.taken) << c.name << ": " << error;
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name;
    if (c.taken) {
      EXPECT_EQ(values[1], 16) << c.name;
      EXPECT_EQ(values[4095], c.bad == 4095 ? 65535 : 4095 * 16) << c.name;
      if (c.bad >= 0) {
        EXPECT_EQ(values[static_cast<size_t>(c.bad)], 65535) << c.name;
      }
    } else {
      EXPECT_EQ(values[1], 7) << c.name << ": a refused file leaves the table alone";
    }
  }
  std::vector<uint16_t> values;
  EXPECT_NE(ReadLutTableFile((dir / "absent.txt").string(), values).find("absent.txt"), std::string::npos);
}

TEST_F(LutTableFileTest, SavedTableLoadsBack) {
  std::vector<uint16_t> table(kLutEntries);
  for (int i = 0; i < kLutEntries; ++i) table[static_cast<size_t>(i)] = static_cast<uint16_t>(65535 - i * 3);
  const std::string path = (dir / "saved.txt").string();
  ASSERT_EQ(WriteLutTableFile(path, table.data(), kLutEntries), "");
  std::ifstream in(path);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "4096");
  EXPECT_EQ(second, "65535");
  std::vector<uint16_t> back;
  ASSERT_EQ(ReadLutTableFile(path, back), "");
  EXPECT_EQ(back, table);
  EXPECT_FALSE(WriteLutTableFile((dir / "no" / "such.txt").string(), table.data(), kLutEntries).empty());
}

TEST(AwbSampleAreaTest, DragBecomesTheSensorArea) {
  struct Case {
    const char* what;
    AwbSampleInput in;
    bool sampled;
    AwbSampleRect out;
  };
  const Case cases[] = {
      {"plain drag", {.x0 = 30, .y0 = 20, .x1 = 10, .y1 = 5, .width = 640, .height = 480}, true, {10, 5, 30, 20}},
      {"click samples CWB_W x CWB_H further",
       {.x0 = 100, .y0 = 50, .x1 = 100, .y1 = 50, .clickWidth = 8, .clickHeight = 6, .width = 640, .height = 480},
       true,
       {100, 50, 108, 56}},
      {"click at the corner is clipped",
       {.x0 = 636, .y0 = 478, .x1 = 636, .y1 = 478, .clickWidth = 8, .clickHeight = 6, .width = 640, .height = 480},
       true,
       {636, 478, 639, 479}},
      {"rotation 90",
       {.x0 = 0, .y0 = 10, .x1 = 9, .y1 = 19, .width = 640, .height = 480, .rotation = 90},
       true,
       {10, 630, 19, 639}},
      {"rotation 180",
       {.x0 = 0, .y0 = 0, .x1 = 9, .y1 = 4, .width = 640, .height = 480, .rotation = 180},
       true,
       {630, 475, 639, 479}},
      {"rotation 270",
       {.x0 = 0, .y0 = 10, .x1 = 9, .y1 = 19, .width = 640, .height = 480, .rotation = 270},
       true,
       {460, 0, 469, 9}},
      {"top-bottom flip",
       {.x0 = 5, .y0 = 0, .x1 = 15, .y1 = 9, .width = 640, .height = 480, .flipTopBottom = true},
       true,
       {5, 470, 15, 479}},
      {"left-right flip",
       {.x0 = 0, .y0 = 0, .x1 = 9, .y1 = 9, .width = 640, .height = 480, .flipLeftRight = true},
       true,
       {630, 0, 639, 9}},
      {"cut-out at 50 %: doubled and shifted by twice the offset",
       {.x0 = 20, .y0 = 10, .x1 = 30, .y1 = 20, .width = 640, .height = 480, .cutOut = true, .zoomPercent = 50,
        .offsetX = 5, .offsetY = 3},
       true,
       {30, 14, 50, 34}},
      {"negative offsets are not subtracted",
       {.x0 = 20, .y0 = 10, .x1 = 30, .y1 = 20, .width = 640, .height = 480, .cutOut = true, .zoomPercent = 100,
        .offsetX = -5, .offsetY = -3},
       true,
       {20, 10, 30, 20}},
      {"wholly outside", {.x0 = 700, .y0 = 10, .x1 = 720, .y1 = 20, .width = 640, .height = 480}, false, {}},
      {"above and left", {.x0 = -30, .y0 = -20, .x1 = -10, .y1 = -5, .width = 640, .height = 480}, false, {}},
  };
  for (const Case& c : cases) {
    AwbSampleRect r{-1, -1, -1, -1};
    EXPECT_EQ(ComputeAwbSampleRect(c.in, r), c.sampled) << c.what;
    if (!c.sampled) continue;
    EXPECT_EQ(r.left, c.out.left) << c.what;
    EXPECT_EQ(r.top, c.out.top) << c.what;
    EXPECT_EQ(r.right, c.out.right) << c.what;
    EXPECT_EQ(r.bottom, c.out.bottom) << c.what;
  }
}

}  // namespace
}  // namespace pelmora
