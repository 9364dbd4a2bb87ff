// The settings store's operations: download-range texts and their markers, colours, the camera
// list bar's layout table, waveform file names and the small helpers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/datetime.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/AppSettings.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

TEST(AppSettingsTest, DownloadRangeTextsAndMarkers) {
  AppOptions options;
  CAppSettings s(options);
  options.zelo.dloadRangeBeg = "";
  options.zelo.autoDloadRangeEnd = "---";
  EXPECT_EQ(s.GetDownloadRangeBegin(), kUnsetBeginTime);
  EXPECT_EQ(s.GetAutoDownloadRangeEnd(), kUnsetEndTime);
  const struct {
    const char* text;
    double value;
  } reads[] = {{"2.5", 2.50000000001}, {"-1.25", -1.25000000001}, {"0", 0.0}, {"-1073.741824", kUnsetBeginTime}};
  for (const auto& r : reads) {
    options.zelo.dloadRangeEnd = r.text;
    EXPECT_DOUBLE_EQ(s.GetDownloadRangeEnd(), r.value) << r.text;
  }
  // "---" only means unset for the automatic range.
  options.zelo.dloadRangeBeg = "---";
  EXPECT_EQ(s.GetDownloadRangeBegin(), 0.0);

  s.SetDownloadRangeBegin(kUnsetBeginTime);
  EXPECT_EQ(options.zelo.dloadRangeBeg, "");
  s.SetAutoDownloadRangeEnd(kUnsetEndTime);
  EXPECT_EQ(options.zelo.autoDloadRangeEnd, "---");
  s.SetAutoDownloadRangeBegin(kUnsetBeginTime);
  EXPECT_EQ(options.zelo.autoDloadRangeBeg, "---");
  s.SetDownloadRangeEnd(1.5);
  EXPECT_EQ(options.zelo.dloadRangeEnd, "1.500000");
  EXPECT_DOUBLE_EQ(s.GetDownloadRangeEnd(), 1.50000000001);

  EXPECT_EQ(FormatSeconds(kUnsetEndTime), "---");
  EXPECT_EQ(FormatSeconds(1.5), "+1.500000");
}

TEST(AppSettingsTest, ColoursAndWaveViewValues) {
  AppOptions options;
  CAppSettings s(options);
  const uint32_t marks[] = {0xFFFFFF, 0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x0000FF};
  for (int value = 0; value < 6; ++value) {
    options.option.lowLightDispMarkClr = value;
    EXPECT_EQ(s.GetLowLightMarkColour(), marks[value]) << value;
  }
  options.channelLineColors = {1, 2, 3};
  EXPECT_EQ(s.GetChannelLineColour(0), 1u);
  EXPECT_EQ(s.GetChannelLineColour(4), 2u);
  EXPECT_EQ(s.GetChannelLineColour(-1), 3u);
  options.channelLineColors.clear();
  EXPECT_EQ(s.GetChannelLineColour(5), 0u);

  s.SetYAxisRange(0x101, -2.0, 8.0);
  double min = 0, max = 0;
  EXPECT_EQ(s.GetYAxisRange(min, max), 1) << "an 8-bit switch";
  EXPECT_EQ(min, -2.0);
  EXPECT_EQ(max, 8.0);
  int refreshed = 0;
  s.refreshFrameRateControls = [&] { ++refreshed; };
  s.SetFrameRatePriority(0);
  EXPECT_EQ(options.option.frameRatePriority, 0);
  EXPECT_EQ(refreshed, 1);

  EXPECT_EQ(GetFolderOfPath("/data/rec/a.pkv"), "/data/rec/");
  EXPECT_EQ(GetFolderOfPath("a.pkv"), "");
  int counter = 1;
  EXPECT_EQ(CounterDown(counter), 0);
  EXPECT_EQ(CounterDown(counter), 0);
}

// The version record: the extended size names the machine, the basic size is the fallback
// when it cannot; a release text without a version fills nothing.
TEST(AppSettingsTest, OsVersionRecordInItsTwoSizes) {
  struct Case {
    const char* release;
    const char* machine;
    int result;
    uint32_t size, major, minor, build;
  };
  for (const Case& c : {Case{"6.1.0-18-amd64", "x86_64", 1, OsVersionRecord::kExtendedSize, 6, 1, 0},
                        {"5.15", "", 1, OsVersionRecord::kBasicSize, 5, 15, 0},
                        {"4.19.260", "aarch64", 1, OsVersionRecord::kExtendedSize, 4, 19, 260},
                        {"rolling", "x86_64", 0, 0, 0, 0, 0}}) {
    OsVersionRecord record;
    record.major = 99;
    ASSERT_EQ(FillOsVersion("Linux", c.release, c.machine, record), c.result) << c.release;
    EXPECT_EQ(record.size, c.size) << c.release;
    EXPECT_EQ(record.major, c.major) << c.release;
    EXPECT_EQ(record.minor, c.minor) << c.release;
    EXPECT_EQ(record.build, c.build) << c.release;
    EXPECT_EQ(record.system, c.result ? "Linux" : "") << c.release;
    EXPECT_EQ(record.machine, c.result ? c.machine : "") << c.release;
  }
  OsVersionRecord running;
  ASSERT_EQ(GetOsVersion(running), 1);
  EXPECT_EQ(running.system, "Linux");
  EXPECT_EQ(running.size, OsVersionRecord::kExtendedSize);
}

TEST(AppSettingsTest, CameraListLayoutFollowsModeAndCompatibility) {
  AppOptions options;
  CAppSettings s(options);
  for (bool compat : {false, true}) {
    options.jdGuiCompat = compat;
    s.BuildCamListLayout();
    const auto& table = s.CamListLayout();
    const CGuiParam expected = compat ? CGuiParam{1892, 7, 48, 24, 25, 1, 0, 0} : CGuiParam{1398, 7, 51, 23, 21, 1, 0, 0};
    EXPECT_NE(std::find(table.begin(), table.end(), expected), table.end()) << compat;
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const CGuiParam& e) { return e.id == 1698; }), 0);
  }
  s.BuildCamListLayout();
  s.AddAcquisitionLayout();
  for (int mode : {0, 1}) {
    options.option.basicMode = mode;
    const CGuiParam* option = s.FindLayout(1217);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->basicMode, mode);
    EXPECT_EQ(option->top, mode ? 159 : 110);
    const CGuiParam* board = s.FindLayout(1698);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->top, mode ? 186 : 166);
  }
  EXPECT_EQ(s.FindLayout(4242), nullptr);
}

TEST(AppSettingsTest, WaveFileNamesAreNumberedOnceTaken) {
  const fs::path dir = fs::path(testing::TempDir()) / ("wave_names_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string time = "24/05/31 13:04:05.123456789";
  ASSERT_GT(time.size(), 23u);
  const std::string first = MakeWaveFileName(dir.string(), time);
  EXPECT_EQ(first, (dir / "20240531130405.vwf").string());
  EXPECT_EQ(fs::path(MakeWaveFileName(dir.string(), "99/12/31 23:59:59.000000000")).filename(), "19991231235959.vwf");

  std::ofstream(first) << "x";
  EXPECT_EQ(MakeWaveFileName(dir.string() + "/", time), (dir / "20240531130405-N001.vwf").string());
  std::ofstream(dir / "20240531130405-N001.vwf") << "x";
  std::ofstream(dir / "20240531130405-N004.vwf") << "x";
  std::ofstream(dir / "20240531130406-N009.vwf") << "x";  // another recording
  EXPECT_EQ(MakeWaveFileName(dir.string(), time), (dir / "20240531130405-N005.vwf").string());

  EXPECT_EQ(MakeWaveFileName(dir.string(), "24/05/31 13:04:05.12345"), "") << "23 characters";
  EXPECT_EQ(MakeWaveFileName(dir.string(), "not a time text at all..."), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pelmora
