// The per-user settings file: round trip, the geometry only for the same file, keys of others
// kept, the decimal separator and stored values that cannot be used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "lkb/core/UserIni.h"
#include "platform/profile/profile.h"

namespace lkb {
namespace {

class UserIniTest : public ::testing::Test {
 protected:
  UserIniTest()
      : folder(std::filesystem::temp_directory_path() /
               ("lkb-ini-" + std::to_string(getpid())) / "vey" / "lkb") {}
  ~UserIniTest() override { std::filesystem::remove_all(folder.parent_path().parent_path()); }
  std::string file() const { return (folder / std::string(kUserIniName)).string(); }

  std::filesystem::path folder;
};

TEST_F(UserIniTest, RoundTripKeepsOtherKeys) {
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(platform::profile::writeString(file(), "Other", "Key", "kept"));
  UserSettings s;
  s.calibration = {2.5f, "mm"};
  s.fileName = "shot_0001.pkvd";
  s.width = 800;
  s.height = 600;
  s.top = 10;
  s.left = 20;
  s.enableDetail = true;
  s.oddColor = 255;
  s.zoomScale = 1.5;
  ASSERT_TRUE(writeUserIni(folder, s, {','}));
  EXPECT_EQ(platform::profile::getString(file(), "Calibration", "CalFactor", "", 64), "2,5");
  EXPECT_EQ(platform::profile::getString(file(), "Other", "Key", "", 64), "kept");

  UserSettings r;
  ASSERT_TRUE(readUserIni(folder, IniPart::All, r, "shot_0001.pkvd", {','}));
  EXPECT_FLOAT_EQ(r.calibration.CalFactor, 2.5f);
  EXPECT_EQ(r.calibration.CalUnits, "mm");
  EXPECT_EQ(r.width, 800);
  EXPECT_EQ(r.height, 600);
  EXPECT_EQ(r.left, 20);
  EXPECT_TRUE(r.enableDetail);
  EXPECT_EQ(r.oddColor, 255);
  EXPECT_DOUBLE_EQ(r.zoomScale, 1.5);

  // Another file: no geometry.
  UserSettings other;
  EXPECT_FALSE(readUserIni(folder, IniPart::Form, other, "clip.avi", {','}));
  EXPECT_EQ(other.width, -1);
  EXPECT_TRUE(readUserIni(folder, IniPart::All, other, "clip.avi", {','}));
  EXPECT_EQ(other.width, -1);
  EXPECT_TRUE(other.enableDetail);
}

TEST_F(UserIniTest, DefaultsAndUnusableValues) {
  UserSettings s;
  EXPECT_TRUE(readUserIni(folder, IniPart::All, s, ""));  // no file: the defaults
  EXPECT_FLOAT_EQ(s.calibration.CalFactor, 1);
  EXPECT_EQ(s.calibration.CalUnits, "pixel");
  EXPECT_EQ(s.oddColor, 65535);
  EXPECT_EQ(s.zoomScale, -1);

  std::filesystem::create_directories(folder);
  for (const char* bad : {"0", "-2", "abc", "1e999"}) {
    ASSERT_TRUE(platform::profile::writeString(file(), "Calibration", "CalFactor", bad));
    UserSettings r;
    r.calibration.CalFactor = 3;
    readUserIni(folder, IniPart::Calibration, r, "");
    EXPECT_FLOAT_EQ(r.calibration.CalFactor, 3) << bad;
  }
  UserSettings none;
  EXPECT_FALSE(readUserIni({}, IniPart::All, none, ""));
  EXPECT_FALSE(writeUserIni({}, none));
}

}  // namespace
}  // namespace lkb
