// White-balance presets, the white-balance sampler and the per-device tuning files.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jd_pkvd_fc/fc/AwbSample.h"
#include "jd_pkvd_fc/fc/F2JdFcParams.h"
#include "jd_pkvd_fc/fc/WBParam.h"

namespace jd_pkvd_fc {
namespace {

namespace fs = std::filesystem;

TEST(WhiteBalancePreset, GainsFromIntegers) {
  WBParam unity;
  EXPECT_DOUBLE_EQ(unity.GetR(), 1.0);
  EXPECT_DOUBLE_EQ(unity.scale, 65536.0);

  WBParam p(300, 150, 75, 150);
  EXPECT_DOUBLE_EQ(p.red, 2.0);
  EXPECT_DOUBLE_EQ(p.green, 1.0);
  EXPECT_DOUBLE_EQ(p.blue, 0.5);
  EXPECT_DOUBLE_EQ(p.scale, 150.0);

  p.Update(5, 6, 7, 0);
  EXPECT_DOUBLE_EQ(p.red, 1.0);
  EXPECT_DOUBLE_EQ(p.green, 1.0);
  EXPECT_DOUBLE_EQ(p.blue, 1.0);

  p.Update(0xFFFFFFFFu, 0, 0, 0x80000000u);  // unsigned 32-bit values
  EXPECT_NEAR(p.red, 2.0, 1e-9);
  p.SetB(0.25);
  EXPECT_DOUBLE_EQ(p.GetB(), 0.25);
}

// Three planes of w x h per set, filled per colour.
struct PlaneSet {
  PlaneSet(int w, int h) : width(w), height(h), data(3 * w * h, 0) {}
  int16_t& at(int colour, int row, int col) { return data[(colour * height + row) * width + col]; }
  int width;
  int height;
  std::vector<int16_t> data;
};

TEST(WhiteBalanceSample, GainsFromOnePixel) {
  PlaneSet first(3, 2);
  PlaneSet second(3, 2);
  first.at(0, 1, 2) = 100;   // red
  second.at(1, 1, 2) = 200;  // green comes from the second set
  first.at(2, 1, 2) = 50;    // blue
  first.at(1, 1, 2) = 999;   // the first set's green is not used
  AwbSample awb(1, 2, 3);
  ASSERT_TRUE(awb.Reset(3, 2, first.data.data(), second.data.data()));
  int16_t r, g, b;
  awb.GetGains(r, g, b);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(awb.x, -1);
  EXPECT_FALSE(awb.IsValid(3, 2));
  awb.SetPosition(2, 1);
  EXPECT_TRUE(awb.IsValid(3, 2));
  EXPECT_FALSE(awb.IsValid(2, 2));

  ASSERT_TRUE(awb.Sample(2, 1));
  awb.GetGains(r, g, b);
  EXPECT_EQ(r, 256);
  EXPECT_EQ(g, 128);
  EXPECT_EQ(b, 512);
}

TEST(WhiteBalanceSample, BlockIsCutAtThePlaneEdges) {
  PlaneSet first(4, 2);
  PlaneSet second(4, 2);
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) {
      first.at(0, row, col) = static_cast<int16_t>(col < 2 ? 1000 : (col == 2 ? 100 : 300));
      second.at(1, row, col) = 200;
      first.at(2, row, col) = static_cast<int16_t>(row == 0 ? 100 : 5000);
    }
  }
  AwbSample awb(0, 0, 0);
  awb.Reset(4, 2, first.data.data(), second.data.data());
  awb.SetRange(8, 1);
  ASSERT_TRUE(awb.Sample(2, 0));  // columns 2 and 3 only: red average 200
  int16_t r, g, b;
  awb.GetGains(r, g, b);
  EXPECT_EQ(r, 128);
  EXPECT_EQ(b, 256);
}

TEST(WhiteBalanceSample, NothingMeasuredLeavesGains) {
  PlaneSet first(2, 2);
  PlaneSet second(2, 2);
  second.at(1, 0, 0) = 100;
  first.at(2, 0, 0) = 10;  // red stays 0
  AwbSample awb(0, 0, 0);
  awb.Reset(2, 2, first.data.data(), second.data.data());
  awb.SetGains(11, 128, 33);
  const struct { int x; int y; int rw; int rh; } cases[] = {
      {0, 0, 1, 1},   // red average 0
      {2, 0, 1, 1},   // right of the planes
      {0, 2, 1, 1},   // below
      {-1, 0, 2, 2},  // left of the planes
      {0, -1, 2, 2},  // above
      {0, 0, 0, 1},   // empty range
  };
  for (const auto& c : cases) {
    awb.SetRange(static_cast<int16_t>(c.rw), static_cast<int16_t>(c.rh));
    EXPECT_FALSE(awb.Sample(c.x, c.y)) << c.x << "," << c.y;
    int16_t r, g, b;
    awb.GetGains(r, g, b);
    EXPECT_EQ(r, 11);
    EXPECT_EQ(b, 33);
  }
  AwbSample noPlanes(1, 1, 1);
  noPlanes.Reset(2, 2, nullptr, second.data.data());
  EXPECT_FALSE(noPlanes.Sample(0, 0));
}

TEST(WhiteBalanceSample, DarkColourGainSaturates) {
  PlaneSet first(1, 1);
  PlaneSet second(1, 1);
  first.at(0, 0, 0) = 1;
  second.at(1, 0, 0) = 4000;
  first.at(2, 0, 0) = 4000;
  AwbSample awb(0, 0, 0);
  awb.Reset(1, 1, first.data.data(), second.data.data());
  ASSERT_TRUE(awb.Sample(0, 0));
  int16_t r, g, b;
  awb.GetGains(r, g, b);
  EXPECT_EQ(r, 32767);  // 128 * 4000 does not fit: held at the largest gain
  EXPECT_EQ(b, 128);
}

class TuningFile : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tuning_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "module");
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  std::vector<std::string> folders() const {
    return {(root_ / "program").string(), (root_ / "module").string() + "/"};
  }

  fs::path root_;
};

void expectDefaults(const F2JdFcParams& p) {
  EXPECT_EQ(p.sensorOffsetX, 1);
  EXPECT_EQ(p.sensorOffsetY, 0);
  EXPECT_EQ(p.dbGain0, 10);
  EXPECT_EQ(p.dbGain6, 20);
  EXPECT_EQ(p.dbGain12, 40);
  EXPECT_EQ(p.dbGainCustom, 10);
  EXPECT_EQ(p.dbGainDenom, 10);
  EXPECT_EQ(p.inGainR, 100);
  EXPECT_EQ(p.inGainG, 100);
  EXPECT_EQ(p.inGainB, 100);
  EXPECT_EQ(p.inGainDenom, 100);
  EXPECT_EQ(p.yGainDenom, 64);
  EXPECT_EQ(p.yGain, 64);
  EXPECT_EQ(p.setupR, 15);
  EXPECT_EQ(p.setupG, 15);
  EXPECT_EQ(p.setupB, 15);
  EXPECT_EQ(p.setupY, 0);
  EXPECT_EQ(p.offsetPresetR, 0);
  EXPECT_EQ(p.offsetR, 0);
  EXPECT_EQ(p.crGain, 100);
  EXPECT_EQ(p.crClip, 0);
  EXPECT_EQ(p.cbGain, 100);
  EXPECT_EQ(p.cbClip, 0);
}

TEST_F(TuningFile, ConstructionValues) {
  F2JdFcParams p;
  EXPECT_EQ(p.dbGain0, 1);
  EXPECT_EQ(p.dbGain6, 2);
  EXPECT_EQ(p.dbGain12, 4);
  EXPECT_EQ(p.dbGainCustom, 1);
  EXPECT_EQ(p.dbGainDenom, 1);
  EXPECT_EQ(p.inGainDenom, 1);
  EXPECT_EQ(p.sensorOffsetX, 0);
  EXPECT_EQ(p.setupR, 0);
}

TEST_F(TuningFile, OneKeyAndDefaults) {
  write(root_ / "program" / "JdFcParam.jdr5", "[DbGain]\n6=25\n");
  F2JdFcParams p;
  ASSERT_TRUE(p.LoadFromFolders("jdr5", folders()));
  EXPECT_EQ(p.dbGain6, 25);
  p.dbGain6 = 20;
  expectDefaults(p);
}

TEST_F(TuningFile, EveryKeyFromTheModuleFolder) {
  write(root_ / "module" / "JdFcParam.vi  ",
        "[Sensor]\nOffs.X=0\nOffs.Y=1\n"
        "[DbGain]\n0=11\n6=22\n12=44\nD=11\n"
        "[InputGain]\nR=90\nG=95\nB=105\nD=101\n"
        "[YGain]\nD=32\nY=48\n"
        "[Setup]\nR=1\nG=2\nB=3\nY=4\n"
        "[Offset]\nR=-5\nG=6\nB=-7\n"
        "[CyGain]\nR=80\nB=120\n"
        "[CyClip]\nR=30\nB=40\n");
  F2JdFcParams p;
  ASSERT_TRUE(p.LoadFromFolders("vi  ", folders()));
  const std::vector<int32_t> got = {
      p.sensorOffsetX, p.sensorOffsetY, p.dbGain0, p.dbGain6, p.dbGain12, p.dbGainCustom,
      p.dbGainDenom, p.inGainR, p.inGainG, p.inGainB, p.inGainDenom, p.yGainDenom, p.yGain,
      p.setupR, p.setupG, p.setupB, p.setupY, p.offsetPresetR, p.offsetPresetG,
      p.offsetPresetB, p.offsetR, p.offsetG, p.offsetB, p.crGain, p.crClip, p.cbGain, p.cbClip};
  const std::vector<int32_t> expected = {0,  1,  11, 22, 44, 11, 11, 90, 95, 105, 101, 32, 48, 1,
                                         2,  3,  4,  -5, 6,  -7, -5, 6,  -7, 80,  30,  120, 40};
  EXPECT_EQ(got, expected);
}

TEST_F(TuningFile, ProgramFolderComesFirst) {
  write(root_ / "program" / "JdFcParam.KB7_", "[YGain]\nY=70\n");
  write(root_ / "module" / "JdFcParam.KB7_", "[YGain]\nY=80\n");
  F2JdFcParams p;
  ASSERT_TRUE(p.LoadFromFolders("KB7_", folders()));
  EXPECT_EQ(p.yGain, 70);
}

TEST_F(TuningFile, SensorOffsetsAreKeptAsThePhaseTheyName) {
  // Only the parity of an offset names a place in the colour-filter pattern; a row or column
  // number added to one of any size stays inside the int range.
  struct Case {
    const char* x;
    const char* y;
    int32_t phaseX, phaseY;
  };
  for (const Case c : {Case{"0", "2147483647", 0, 1}, Case{"-2147483648", "-1", 0, 1}, Case{"3", "4", 1, 0},
                       Case{"1", "0", 1, 0}}) {
    write(root_ / "program" / "JdFcParam.jdr5", std::string("[Sensor]\nOffs.X=") + c.x + "\nOffs.Y=" + c.y + "\n");
    F2JdFcParams p;
    ASSERT_TRUE(p.LoadFromFolders("jdr5", folders()));
    EXPECT_EQ(p.sensorOffsetX, c.phaseX) << c.x;
    EXPECT_EQ(p.sensorOffsetY, c.phaseY) << c.y;
  }
}

TEST_F(TuningFile, MissingFileGivesDefaults) {
  F2JdFcParams p;
  EXPECT_FALSE(p.LoadFromFolders("qva0", folders()));
  expectDefaults(p);
}

TEST_F(TuningFile, DeviceTypesThatCannotNameAFileGiveDefaults) {
  // Files that "sub/x" and "a.b" would reach if they were joined into a path.
  write(root_ / "program" / "JdFcParam.sub" / "x", "[DbGain]\n6=99\n");
  write(root_ / "program" / "JdFcParam.a.b", "[DbGain]\n6=99\n");
  for (const std::string type : {"sub/x", "a.b", "../x", "x\\y", "jd\n5", "jd\t5"}) {
    EXPECT_FALSE(F2JdFcParams::IsUsableDeviceType(type)) << type;
    F2JdFcParams p;
    p.dbGain6 = 1234;
    EXPECT_FALSE(p.LoadFromFolders(type, folders())) << type;
    expectDefaults(p);
  }
  for (const std::string type : {"jdr5", "vi  ", "ZR2 ", "KB7_", "qv1f"})
    EXPECT_TRUE(F2JdFcParams::IsUsableDeviceType(type)) << type;
}

}  // namespace
}  // namespace jd_pkvd_fc
