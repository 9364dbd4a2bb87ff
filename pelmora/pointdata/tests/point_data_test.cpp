// Point-tracking data and its coordinates file: the two file layouts, the colour and
// reference-point columns, gaps in point numbers, the header check and the failure paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pelmora/pointdata/TotalFrameData.h"
#include "ulvolib/Utility/TimeStampUtil.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class PointDataTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("pointdata_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  fs::path dir_;
};

CPointData Point(int n, double x, double y, double x0, double y0, int status) {
  CPointData p;
  p.SetNumber(n);
  p.SetX(x);
  p.SetY(y);
  p.SetX0(x0);
  p.SetY0(y0);
  p.SetStatus(CPointData::kValid);  // a deleted point has had data
  p.SetStatus(status);
  return p;
}

constexpr const char* kHeader =
    "Frame No.,Time,X,Y,X0,Y0,Block No.,Point No.,Status,2026/03/16,14:30:05,cam1,640,480,"
    "1.50,2.50,R,G,B\n";

TEST(PointDataValues, FreshPointsStatusAndColour) {
  CPointData p;
  EXPECT_EQ(p.GetStatus(), -1);
  EXPECT_FALSE(p.HasColor());
  p.SetStatus(0);
  EXPECT_EQ(p.GetStatus(), -1) << "deleting a point without data keeps it without data";
  p.SetStatus(1);
  p.SetStatus(0);
  EXPECT_EQ(p.GetStatus(), 0);
  p.SetColor(0x00332211);
  int r = 0, g = 0, b = 0;
  p.GetColor(r, g, b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
  p.SetNumber(7);
  EXPECT_EQ(p.GetNumber(), 7);
  EXPECT_EQ(p.GetNumberText(), "7");

  CFrameData frame;
  CPointData out;
  EXPECT_FALSE(frame.GetPoint(3, out));
  frame.SetPoint(-1, p);
  EXPECT_EQ(frame.GetPointCount(), 0);
  frame.SetPoint(3, p);  // number text "7" under key 3
  EXPECT_FALSE(frame.GetPoint(3, out)) << "the stored number must match the key";
  EXPECT_EQ(out.GetNumberText(), "7");
  frame.InitPoints(5);
  EXPECT_EQ(frame.GetPointCount(), 5);
  EXPECT_TRUE(frame.GetPoint(0, out));
}

// Gaps, padding, deleted and fresh points, reference columns and colours, in one file that is
// read, written and read again.
TEST_F(PointDataTest, CurrentLayoutReadsPadsAndWritesBack) {
  const std::string file = Write(
      "pts.csv", std::string(kHeader) +
                     "5,0.005,10.00,20.00,1.00,2.00,1,0,1,,,,,,3.00,4.00,,,\n"
                     "5,0.005,11.00,21.00,1.00,2.00,1,2,0\n"
                     "7,0.007,12.00,22.00,0.00,0.00,2,1,1,,,,,,,,10,20,30\n");
  CTotalFrameData data;
  data.SetPath(file);
  ASSERT_TRUE(data.Load());
  EXPECT_EQ(data.GetImageName(), "cam1");
  EXPECT_EQ(data.GetWidthText(), "640");
  EXPECT_EQ(data.GetDateTimeText(), "2026/03/16,14:30:05");
  EXPECT_DOUBLE_EQ(data.defaultReference.x, 1.5);
  EXPECT_EQ(data.GetMaxPointCount(), 10);

  CFrameData f5;
  ASSERT_TRUE(data.GetFrame({0, 5}, f5));
  EXPECT_EQ(f5.GetPointCount(), 10);
  CPointData p;
  ASSERT_TRUE(f5.GetPoint(0, p));
  EXPECT_EQ(p.GetStatus(), 1);
  ASSERT_TRUE(f5.GetPoint(1, p));
  EXPECT_EQ(p.GetStatus(), -1) << "the gap is a fresh point";
  ASSERT_TRUE(f5.GetPoint(2, p));
  EXPECT_EQ(p.GetStatus(), -1) << "a point stored as deleted reads back as one without data";
  PointPair ref;
  EXPECT_TRUE(f5.GetReference(ref));
  EXPECT_DOUBLE_EQ(ref.x, 3.0);

  CFrameData f7;
  ASSERT_TRUE(data.GetFrame({1, 7}, f7));
  ASSERT_TRUE(f7.GetPoint(1, p));
  ASSERT_TRUE(p.HasColor());
  EXPECT_FALSE(f7.HasReference());
  EXPECT_DOUBLE_EQ(data.maxExtentX, 12.0);
  EXPECT_DOUBLE_EQ(data.maxExtentY, 23.0);

  ASSERT_TRUE(data.Save());
  const std::string written = ReadFile(file);
  EXPECT_NE(written.find("5,0.005,10.00,20.00,1.00,2.00,1,0,1,,,,,,3.00,4.00\n"), std::string::npos)
      << written;
  EXPECT_EQ(written.find("5,0.005,11.00,21.00"), std::string::npos);
  EXPECT_EQ(written.find(",1,1,-1"), std::string::npos) << "fresh points are not written";
  // A colour read from the file is written back; the frame without reference gets -1.00.
  EXPECT_NE(written.find("7,0.007,12.00,22.00,0.00,0.00,2,1,1,,,,,,-1.00,-1.00,10,20,30\n"),
            std::string::npos)
      << written;

  CTotalFrameData again;
  again.SetPath(file);
  ASSERT_TRUE(again.Load());
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(ReadFile(file), written) << "a second round trip changes nothing";
}

TEST_F(PointDataTest, SampledColoursFollowTheSaveRgbSwitch) {
  for (bool saveRgb : {false, true}) {
    CTotalFrameData data;
    data.SetPath((dir_ / "rgb.csv").string());
    data.SetImageName("cam");
    CFrameData frame;
    frame.SetPos({0, 1});
    frame.SetTimeText("0.001");
    frame.InitPoints(10);
    CPointData a = Point(0, 1, 2, 0, 0, 1);
    a.SetColor(0x00030201);
    a.SetColorSampled();
    CPointData b = Point(1, 3, 4, 0, 0, 1);
    b.SetColor(0x00060504);
    b.SetColorSampled();
    frame.SetPoint(0, a);
    frame.SetPoint(1, b);
    frame.SetPoint(2, Point(2, 5, 6, 0, 0, 0));
    data.SetFrame({0, 1}, frame);
    data.SetSaveSampledRgb(saveRgb);
    ASSERT_TRUE(data.Save());
    const std::string text = ReadFile(data.GetPath());
    EXPECT_EQ(text.find(",1,2,3") != std::string::npos, saveRgb) << text;
    EXPECT_NE(text.find("1,0.001,5.00,6.00,0.00,0.00,1,2,0\n"), std::string::npos) << text;
    // The second line keeps the colour in the same columns as the first.
    EXPECT_EQ(text.find(",1,1,1,,,,,,,,4,5,6\n") != std::string::npos, saveRgb) << text;
  }
}

TEST_F(PointDataTest, OlderLayoutIsBackedUpAndConverted) {
  const std::string file = Write("log.csv",
                                 "Frame No.,Time,X,Y,X0,Y0,2026/01/02,03:04:05,camA\n"
                                 "3,0.003,1.00,2.00,0.00,0.00\n"
                                 "3,0.003,5.00,6.00,1.00,1.00\n"
                                 "4,0.004,7.00,8.00,0.00,0.00\n");
  const std::string original = ReadFile(file);
  CTotalFrameData data;
  data.SetPath(file);
  ASSERT_TRUE(data.Load());
  CFrameData f3;
  ASSERT_TRUE(data.GetFrame({0, 3}, f3));
  CPointData p;
  ASSERT_TRUE(f3.GetPoint(1, p));
  EXPECT_DOUBLE_EQ(p.GetX(), 5.0) << "points numbered in line order";
  EXPECT_EQ(data.GetImageName(), "camA");

  int backups = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("log_", 0) == 0 && entry.path().extension() == ".csv") {
      ++backups;
      EXPECT_EQ(name.size(), std::string("log_20260316143005.csv").size()) << name;
      EXPECT_EQ(ReadFile(entry.path()), original);
    }
  }
  EXPECT_EQ(backups, 1);
  const std::string converted = ReadFile(file);
  EXPECT_EQ(converted.rfind("Frame No.,Time,X,Y,X0,Y0,Block No.,Point No.,Status,2026/01/02,03:04:05,camA,",
                            0),
            0u)
      << converted;
  EXPECT_NE(converted.find("3,0.003,5.00,6.00,1.00,1.00,1,1,1\n"), std::string::npos) << converted;
}

TEST_F(PointDataTest, OlderLayoutWithoutABackupIsLeftAsItIs) {
  const std::string file = Write("keep.csv", "Frame No.,Time,X,Y,X0,Y0,2026/01/02,03:04:05,camA\n"
                                             "3,0.003,1.00,2.00,0.00,0.00\n");
  const std::string original = ReadFile(file);
  // Every name a backup could take in the next seconds is already used.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now - 1; t <= now + 20; ++t) {
    Write("keep_" + ulvo::FormatLocalTimeStamp(ulvo::toLocalTime(t)) + ".csv", "taken");
  }
  CTotalFrameData data;
  data.SetPath(file);
  EXPECT_FALSE(data.Load());
  EXPECT_EQ(ReadFile(file), original) << "no backup, no conversion";
  CFrameData f3;
  EXPECT_TRUE(data.GetFrame({0, 3}, f3)) << "the points are still read";
}

TEST_F(PointDataTest, HeaderOnlyAndEdgeFiles) {
  CTotalFrameData data;
  data.SetPath(Write("header.csv", kHeader));
  ASSERT_TRUE(data.Load());
  ASSERT_EQ(data.Frames().size(), 1u);
  EXPECT_EQ(data.Frames().begin()->first, (FramePos{0, 0}));
  ASSERT_TRUE(data.Save());
  EXPECT_EQ(ReadFile(data.GetPath()), kHeader);

  // Consecutive commas make no empty field; a huge point number is not taken.
  CTotalFrameData odd;
  odd.SetPath(Write("odd.csv", std::string(kHeader) + "2,,0.002,,,1.00,2.00,0.00,0.00,1,0,1\n"
                                                     "2,0.002,1.00,2.00,0.00,0.00,1,2000000000,1\n"));
  ASSERT_TRUE(odd.Load());
  CFrameData f2;
  ASSERT_TRUE(odd.GetFrame({0, 2}, f2));
  EXPECT_EQ(f2.GetPointCount(), 10);
  CPointData p;
  ASSERT_TRUE(f2.GetPoint(0, p));
  EXPECT_DOUBLE_EQ(p.GetX(), 1.0);

  // A missing file is created empty; an unreadable one fails and keeps what was held.
  CTotalFrameData missing;
  missing.SetPath((dir_ / "new.csv").string());
  EXPECT_TRUE(missing.Load());
  EXPECT_TRUE(fs::exists(dir_ / "new.csv"));
  CTotalFrameData unreadable;
  unreadable.SetFrame({0, 9}, CFrameData{});
  unreadable.SetPath(dir_.string());
  EXPECT_FALSE(unreadable.Load());
  EXPECT_EQ(unreadable.Frames().size(), 1u);
  CTotalFrameData none;
  EXPECT_FALSE(none.Load());
  EXPECT_FALSE(none.Save());
}

TEST_F(PointDataTest, HeaderCheckCodes) {
  const std::string current = Write("c.csv", kHeader);
  const std::string older = Write("o.csv", "Frame No.,Time,X,Y,X0,Y0,2026/01/02,03:04:05,camA\n");
  const std::string empty = Write("e.csv", "");
  struct Case {
    std::string path, name;
    int w, h, code;
  } cases[] = {
      {current, "CAM1", 640, 480, 0},  {current, "other", 640, 480, -2},
      {current, "cam1", 320, 480, -3}, {current, "other", 1, 1, -1},
      {older, "cama", 1, 1, 0},        {older, "camB", 640, 480, -2},
      {empty, "x", 1, 1, 0},           {(dir_ / "absent.csv").string(), "x", 1, 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CTotalFrameData::CheckCsvHeader(c.path, c.name, c.w, c.h), c.code) << c.path << " " << c.name;
  }
  EXPECT_THROW(CTotalFrameData::CheckCsvHeader("", "x", 1, 1), CTotalFrameData::ErrInvalidArg);
  EXPECT_THROW(CTotalFrameData::CheckCsvHeader(current, "", 1, 1), CTotalFrameData::ErrInvalidArg);
  EXPECT_THROW(CTotalFrameData::CheckCsvHeader(dir_.string(), "x", 1, 1), CTotalFrameData::ErrCSVOpen);
}

TEST_F(PointDataTest, AppendedLayoutAndSample) {
  CFrameData frame;
  frame.SetPos({0, 12});
  frame.SetTimeText("0.012");
  frame.SetLineCounter(4);
  frame.SetPoint(0, Point(0, 1.5, 2.5, 0.5, 0.25, 1));
  frame.SetPoint(1, Point(1, 3, 4, 0, 0, 0));
  const std::string file = (dir_ / "append.csv").string();
  ASSERT_TRUE(frame.AppendToFile(file));
  EXPECT_EQ(ReadFile(file),
            "4, 12, 0, 0.012, 1.50, 2.50, 0.50, 0.25, 0x0000\n"
            "5, 12, 1, 0.012, 3.00, 4.00, 0.00, 0.00, 0x0000\n");
  EXPECT_EQ(frame.GetLineCounter(), 6);

  // One sample of the coordinates file for a person to open.
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    fs::create_directories(out);
    CTotalFrameData sample;
    sample.SetPath((fs::path(out) / "coordinates.csv").string());
    sample.SetImageName("synthetic");
    sample.SetWidthText("640");
    sample.SetHeightText("480");
    CFrameData f;
    f.SetPos({0, 3});
    f.SetTimeText("0.003");
    f.InitPoints(10);
    f.SetPoint(0, Point(0, 10, 20, 0, 0, 1));
    f.SetPoint(1, Point(1, 30, 40, 0, 0, 1));
    sample.SetFrame({0, 3}, f);
    ASSERT_TRUE(sample.Save());
  }
}

}  // namespace
}  // namespace pelmora
