// The default synchronous-recording settings: what section SYNC_DEFAULT gives (invalid values
// keep the defaults), what the dialog shows, and what "Setting" applies in which order.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

#include <fstream>

#include "common/ui/DialogControls.h"
#include "pelmora/setdlg/SyncDefaultSettingDlg.h"

namespace pelmora {
namespace {

class RecordingSyncBar : public ISyncRecBar {
 public:
  std::vector<std::string> calls;
  CIoParam io;
  std::vector<CDevCtlDoc*> GetCameraDocs() override { return {}; }
  void ApplyIoParam(const CIoParam& p) override {
    io = p;
    calls.push_back("io");
  }
  void SetVokaTrig1Input(const std::string& t) override { calls.push_back("voka1 " + t); }
  void SetVokaTrigDelay(const std::string& t) override { calls.push_back("vokaDelay " + t); }
  void ApplyQvSyncSettings(int a, int b, int c) override { Add("qvSync", {a, b, c}); }
  void SetQv8SyncSource(int s) override { Add("qv8Source", {s}); }
  void SetQvExposureTiming(int c) override { Add("qvExp", {c}); }
  void SetWkExposureTiming(int c) override { Add("wkExp", {c}); }
  void ApplyJdSyncSettings(int a, int b) override { Add("jdSync", {a, b}); }
  void SetJdExposureTiming(int c) override { Add("jdExp", {c}); }
  void SetQvFrameTime(int c) override { Add("qvFrame", {c}); }
  void SetWkFrameTime(int c) override { Add("wkFrame", {c}); }
  void SetJdFrameTime(int a, int b, int c, std::string& refused) override {
    refused = "ignored";
    Add("jdFrame", {a, b, c});
  }
  void RequestRefresh(int w) override { Add("refresh", {w}); }
  void UpdateAllDocLists() override { calls.push_back("docLists"); }

 private:
  void Add(const std::string& name, std::initializer_list<int> values) {
    std::string text = name;
    for (int v : values) text += " " + std::to_string(v);
    calls.push_back(text);
  }
};

std::string WriteIni(const QTemporaryDir& dir, const std::string& body) {
  const std::string path = dir.filePath("Pelmora.ini").toStdString();
  std::ofstream(path) << "[SYNC_DEFAULT]\n" << body;
  return path;
}

std::vector<std::string> Shown(const CSyncDefaultSettingDlg& dialog) {
  std::vector<std::string> texts;
  for (int id = 1934; id <= 1947; ++id) texts.push_back(ControlText(&dialog, id));
  return texts;
}

TEST(SyncDefaultSetting, AnEmptyFileShowsTheDefaults) {
  QTemporaryDir dir;
  RecordingSyncBar bar;
  CSyncDefaultSettingDlg dialog(bar, WriteIni(dir, ""));
  dialog.EnsureInitialised();
  const std::vector<std::string> expected = {
      "Internal Sync Time", "Internal Sync", "OFF (Internal Sync)", "T4 Compatible", "TRIG1", "Nega", "CRNT ON",
      "20.0us",             "Trigger",       "Internal Sync Time",  "Internal Sync", "T3 Compatible", "Nega", "0.0us"};
  EXPECT_EQ(Shown(dialog), expected);
  const char* out = std::getenv("TORMAVEX_TEST_OUTPUT");
  if (out) {
    QDir().mkpath(out);
    EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(out) + "/sync-default-setting.png"));
  }
}

TEST(SyncDefaultSetting, InvalidValuesKeepTheDefaults) {
  const struct {
    const char* line;
    int control;
    const char* shown;
  } cases[] = {
      {"QV_SYNC_TIME_DEF=5\n", 1934, "Internal Sync Time"},
      {"QV_SYNC_TIME_DEF=4\n", 1934, "Trigger Reset"},
      {"QV_SYNC_EST_VIEW_DEF=2\n", 1936, "OFF (Internal Sync)"},
      {"QV_SYNC_EST_VIEW_DEF=4\n", 1936, "ON (EST/A-EST)"},
      {"JD_SYNC_SIGNAL_DEF=4\n", 1944, "EST Sync Signal"},
      {"QV_SYNC_SIGNAL_DEF=3\n", 1935, "EST2 Sync Signal"},
      {"QV_TRIG_FILTER_DEF=7000\n", 1941, "20.0us"},
      {"QV_TRIG_FILTER_DEF=15\n", 1941, "15.0us"},
      {"QV_TRIG_FILTER_DEF=abc\n", 1941, "20.0us"},
      {"VOKA_TRIG_DELAY_DEF=16000000\n", 1947, "0.0us"},
      {"VOKA_TRIG_DELAY_DEF=15999999.9\n", 1947, "15999999.9us"},
      {"FRAME_TIME_DEF=1\n", 1942, "Exposure"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    RecordingSyncBar bar;
    CSyncDefaultSettingDlg dialog(bar, WriteIni(dir, c.line));
    dialog.EnsureInitialised();
    EXPECT_EQ(ControlText(&dialog, c.control), c.shown) << c.line;
  }
}

TEST(SyncDefaultSetting, SettingAppliesEveryGenerationInOrder) {
  QTemporaryDir dir;
  RecordingSyncBar bar;
  CSyncDefaultSettingDlg dialog(bar, WriteIni(dir, "QV_SYNC_SIGNAL_DEF=3\nQV_SYNC_TIME_DEF=4\nVOKA_TRIG1_INPUT_DEF=2\n"
                                                   "JD_SYNC_TIME_DEF=1\nFRAME_TIME_DEF=1\n"));
  std::vector<std::string> checks;
  dialog.pivCheck = [&checks](const std::vector<CDevCtlDoc*>&, const std::string& ext, const std::string& reset) {
    checks.push_back("piv " + ext + " " + reset);
    return true;
  };
  dialog.cameraCheck = [&checks](const std::vector<CDevCtlDoc*>&, const std::string& ext, const std::string& reset) {
    checks.push_back("camera " + ext + " " + reset);
    return true;
  };
  dialog.EnsureInitialised();
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(checks, (std::vector<std::string>{"piv ON ON", "camera ON ON"}));
  const std::vector<std::string> expected = {"io",           "voka1 POSI", "vokaDelay 0.0", "qvSync 4 -1 1",
                                             "qv8Source 1",  "qvExp 2",    "wkExp 2",       "jdSync 1 1",
                                             "jdExp 1",      "qvFrame 1",  "wkFrame 1",     "jdFrame 0 1 1",
                                             "refresh 0",    "docLists"};
  EXPECT_EQ(bar.calls, expected);
  // Code 3 goes out as the EST select code of EST2, like code 1; the rest of the signals stay.
  EXPECT_EQ(bar.io.estSelect, 3);
  EXPECT_EQ(bar.io.triggerSelect, 1);
  EXPECT_EQ(bar.io.triggerFilter, "20.0");
  EXPECT_EQ(bar.io.epo, -2);
  EXPECT_EQ(bar.io.estFilter, "");
}

TEST(SyncDefaultSetting, RefusedChecksApplyNothingAndKeepTheDialogOpen) {
  const struct {
    bool pivAgrees, cameraAgrees;
    int cameraChecks;
  } cases[] = {{false, true, 1}, {true, false, 1}, {false, false, 1}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    RecordingSyncBar bar;
    CSyncDefaultSettingDlg dialog(bar, WriteIni(dir, ""));
    int cameraChecks = 0;
    dialog.pivCheck = [&c](const auto&, const auto&, const auto&) { return c.pivAgrees; };
    dialog.cameraCheck = [&](const auto&, const auto&, const auto&) {
      ++cameraChecks;
      return c.cameraAgrees;
    };
    dialog.EnsureInitialised();
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(cameraChecks, c.cameraChecks);
    EXPECT_TRUE(bar.calls.empty());
  }
}

}  // namespace
}  // namespace pelmora
