// The user custom setting records against their key table: what reading refuses and keeps,
// and the section a new record writes.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "pelmora/setdlg/UserCustomSetting.h"

namespace pelmora {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(UserCustomSetting, ReadingKeepsTheCurrentValueForRefusedEntries) {
  const struct {
    const char* line;
    std::function<std::string(const UserCustomSetting&)> member;
    const char* expected;
  } cases[] = {
      {"QV_SYNC_TIME=4", [](const auto& r) { return std::to_string(r.qvSyncTime); }, "0"},
      {"QV_SYNC_TIME=-1", [](const auto& r) { return std::to_string(r.qvSyncTime); }, "0"},
      {"QV_SYNC_TIME=3", [](const auto& r) { return std::to_string(r.qvSyncTime); }, "3"},
      {"TRIGGER_FILTER=12", [](const auto& r) { return r.triggerFilter; }, "12.0"},
      {"TRIGGER_FILTER=6600", [](const auto& r) { return r.triggerFilter; }, "20.0"},
      {"EST_FILTER=", [](const auto& r) { return r.estFilter; }, "0.0"},
      {"EXPOSURE_PHASE=360", [](const auto& r) { return r.exposurePhase; }, "0"},
      {"EXPOSURE_PHASE=90", [](const auto& r) { return r.exposurePhase; }, "90"},
      {"VOKA_TRIG_DELAY=16000000", [](const auto& r) { return r.vokaTrigDelay; }, "0.0"},
      {"IN_SIGNAL_TRIG_SEL=3", [](const auto& r) { return std::to_string(r.triggerSelect); }, "3"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("Pelmora.ini").toStdString();
    std::ofstream(path) << "[USER_SETTING2]\n" << c.line << "\n";
    UserCustomSetting record;
    record.Read(path, "2", "");
    EXPECT_EQ(c.member(record), c.expected) << c.line;
    // Another section leaves the defaults.
    UserCustomSetting other;
    other.Read(path, "1", "");
    EXPECT_EQ(other.triggerFilter, "20.0");
    EXPECT_EQ(other.qvSyncTime, 0);
  }
}

TEST(UserCustomSetting, ANewRecordWritesItsDefaults) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Pelmora.ini").toStdString();
  ASSERT_TRUE(UserCustomSetting().Write(path, "1", ""));
  const std::string expected =
      "[USER_SETTING1]\nQV_SYNC_TIME=0\nQV_SYNC_SIGNAL=0\nQV_SYNC_TIME_EST_VIEW=0\nQV_EXP_TIMING=1\n"
      "CAM_FRAME_TIME=0\nEXPOSURE_PHASE=0\nDATE_TIME_MODE=0\nIN_SIGNAL_TRIG_SEL=0\nIN_SIGNAL_TRIG_J1=1\n"
      "IN_SIGNAL_TRIG_J3=0\nTRIGGER_FILTER=20.0\nIN_SIGNAL_EST_SEL=0\nIN_SIGNAL_EST_J1=1\nIN_SIGNAL_EST_J3=1\n"
      "EST_FILTER=0.0\nJD_SYNC_TIME=0\nJD_SYNC_SIGNAL=0\nJD_EXP_TIMING=0\nVOKA_TRIG1_INPUT=1\nVOKA_TRIG_DELAY=0.0\n";
  std::string written = ReadFile(path);
  written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
  EXPECT_EQ(written, expected);
  // Read back, the record is the same.
  UserCustomSetting back;
  back.qvExpTiming = 2;
  back.Read(path, "1", "");
  EXPECT_EQ(back.qvExpTiming, 1);
}

}  // namespace
}  // namespace pelmora
