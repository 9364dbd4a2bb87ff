// The Custom Setting dialog: registering a numbered setting (the application's record and the
// section it writes), the numeric checks on OK, applying a setting to the cameras, and the
// controls a camera mix leaves usable.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/setdlg/UserCustomSettingDlg.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;

class UcDoc : public testing::FakeCamDoc {
 public:
  UcDoc(int type, std::string device) : device_(std::move(device)) { m_nDocType = type; }
  std::string GetDeviceTypeText() override { return device_; }
  int SetEstModeText(const std::string& text) override {
    estModes.push_back(text);
    return 1;
  }
  int SetExposurePhase(const std::string& text) override {
    phases.push_back(text);
    return 1;
  }
  std::vector<std::string> estModes, phases;

 private:
  std::string device_;
};

class UcBar : public ISyncRecBar {
 public:
  std::vector<std::string> calls;
  CIoParam io;
  std::vector<CDevCtlDoc*> GetCameraDocs() override { return {}; }
  void ApplyIoParam(const CIoParam& p) override { io = p, calls.push_back("io"); }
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
  void SetJdFrameTime(int a, int b, int c, std::string&) override { Add("jdFrame", {a, b, c}); }
  void RequestRefresh(int w) override { Add("refresh", {w}); }
  void UpdateAllDocLists() override { calls.push_back("docLists"); }

 private:
  void Add(const std::string& name, std::initializer_list<int> values) {
    std::string text = name;
    for (int v : values) text += " " + std::to_string(v);
    calls.push_back(text);
  }
};

struct UcFixture {
  UcDoc qv{1, "qv5"}, jd{6, "jd3"}, voka{0, "voka"};
  UcBar bar;
  UserCustomSetting records[3];
  std::unique_ptr<CUserCustomSettingDlg> dialog;

  explicit UcFixture(std::vector<CDevCtlDoc*> docs) {
    CIoParamEx userSignals;
    userSignals.triggerFilter = "30.0";
    dialog = std::make_unique<CUserCustomSettingDlg>(bar, docs,
                                                     std::vector<UserCustomSetting*>{&records[0], &records[1], &records[2]},
                                                     userSignals);
    dialog->EnsureInitialised();
  }
  void Pick(int id, int index) { Control<QComboBox>(dialog.get(), id)->setCurrentIndex(index); }
};

TEST(UserCustomSettingDlg, RegisterKeepsTheShownValuesInTheApplicationRecord) {
  UcFixture f({&f.qv, &f.jd, &f.voka});
  CUserCustomSettingDlg& d = *f.dialog;
  EXPECT_EQ(ControlText(&d, kIdOk), "Setting");
  d.SelectNumber(1);
  d.SelectMode(1);
  EXPECT_EQ(ControlText(&d, kIdOk), "Register");
  EXPECT_EQ(d.kind, 0);  // a new record's signals are the factory ones
  d.SelectKind(2, false);
  f.Pick(1984, 2);
  f.Pick(1986, 1);
  f.Pick(1995, 1);
  f.Pick(1996, 1);
  f.Pick(1985, 1);
  f.Pick(2135, 0);
  SetControlText(&d, 2001, "12.5");
  SetControlText(&d, 2005, "100.0");
  SetControlText(&d, 1992, "90");
  d.OnOK();
  EXPECT_EQ(d.result(), 0);  // the dialog stays open
  QTemporaryDir dir;
  const std::string path = dir.filePath("Pelmora.ini").toStdString();
  ASSERT_TRUE(f.records[1].Write(path, "2", ""));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string golden =
      "[USER_SETTING2]\nQV_SYNC_TIME=2\nQV_SYNC_SIGNAL=1\nQV_SYNC_TIME_EST_VIEW=0\nQV_EXP_TIMING=1\n"
      "CAM_FRAME_TIME=0\nEXPOSURE_PHASE=90\nDATE_TIME_MODE=0\nIN_SIGNAL_TRIG_SEL=1\nIN_SIGNAL_TRIG_J1=1\n"
      "IN_SIGNAL_TRIG_J3=0\nTRIGGER_FILTER=12.5\nIN_SIGNAL_EST_SEL=1\nIN_SIGNAL_EST_J1=1\nIN_SIGNAL_EST_J3=1\n"
      "EST_FILTER=0.0\nJD_SYNC_TIME=1\nJD_SYNC_SIGNAL=0\nJD_EXP_TIMING=0\nVOKA_TRIG1_INPUT=0\nVOKA_TRIG_DELAY=100.0\n";
  std::string written = text.str();
  written.erase(std::remove(written.begin(), written.end(), '\r'), written.end());
  EXPECT_EQ(written, golden);
  // The other records are untouched; choosing number 2 again shows the stored positions.
  EXPECT_EQ(f.records[0].qvSyncTime, 0);
  d.SelectNumber(0);
  d.SelectNumber(1);
  EXPECT_EQ(Control<QComboBox>(&d, 1984)->currentIndex(), 2);
  EXPECT_EQ(d.kind, 2);
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    EXPECT_TRUE(d.grab().save(QString::fromUtf8(out) + "/user-custom-setting.png"));
  }
}

TEST(UserCustomSettingDlg, NumbersAreCheckedOnOk) {
  const struct {
    int id;
    const char* text;
    const char* message;  // empty: accepted
  } cases[] = {
      {2001, "6553.6", "Please set the value of the Trigger filter within the range from 0.0 to 6553.5. "},
      {2001, "", "Please set the value of the Trigger filter within the range from 0.0 to 6553.5. "},
      {2001, "abc", "Please set the value of the Trigger filter within the range from 0.0 to 6553.5. "},
      {2001, "0", ""},
      {1992, "360", "Please set the value of the Exposure phase within the range from 0 to 359."},
      {2005, "16000000", "Please set the value of the Trigger delay within the range from 0.0 to 15999999.9. "},
      {2005, "15999999.9", ""},
  };
  for (const auto& c : cases) {
    UcFixture f({&f.qv, &f.voka});
    f.dialog->SelectMode(1);
    f.dialog->SelectKind(2, false);
    SetControlText(f.dialog.get(), c.id, c.text);
    pw::MessageBoxScript boxes;
    f.dialog->OnOK();
    if (*c.message) {
      ASSERT_EQ(boxes.calls().size(), 1u) << c.text;
      EXPECT_EQ(boxes.calls()[0].text, c.message) << c.text;
    } else {
      EXPECT_TRUE(boxes.calls().empty()) << c.text;
    }
  }
}

TEST(UserCustomSettingDlg, SettingAppliesTheNumberedSettingToEveryGeneration) {
  UcFixture f({&f.qv, &f.jd, &f.voka});
  f.records[0].qvSyncTime = 1;         // QV-HUB Time
  f.records[0].qvSyncSignal = 0;       // Internal Sync
  f.records[0].qvExpTiming = 2;        // QV NATIVE
  f.records[0].camFrameTime = 1;       // Exposure
  f.records[0].jdSyncSignal = 1;       // EST Sync
  f.records[0].vokaTrig1Input = 0;     // Posi
  f.dialog->SelectNumber(0);
  f.dialog->OnOK();
  EXPECT_EQ(f.dialog->result(), 0);
  const std::vector<std::string> expected = {"io",         "qv8Source 0", "qvSync 2 -1 1", "qvExp 3",     "wkExp 3",
                                             "qvFrame 1",  "wkFrame 1",   "jdSync 0 4",    "jdExp 1",     "jdFrame 0 1 1",
                                             "voka1 POSI", "vokaDelay 0.0", "refresh 0",   "docLists"};
  EXPECT_EQ(f.bar.calls, expected);
  // Internal sync: no EST selection, and the QV cameras' EST mode off.
  EXPECT_EQ(f.bar.io.estSelect, -1);
  EXPECT_EQ(f.bar.io.triggerFilter, "20.0");
  EXPECT_EQ(f.bar.io.triggerJ1, 1);  // position 1: Nega
  EXPECT_EQ(f.bar.io.triggerJ3, 2);  // position 0: CRNT ON
  EXPECT_EQ(f.qv.estModes, std::vector<std::string>{"OFF"});
  EXPECT_EQ(f.qv.phases, std::vector<std::string>{"0"});
}

TEST(UserCustomSettingDlg, OnlyJdCamerasEditTheirOwnGroup) {
  UcFixture f({&f.jd});
  CUserCustomSettingDlg& d = *f.dialog;
  d.SelectMode(1);
  EXPECT_EQ(d.kind, 2);
  EXPECT_TRUE(IsControlEnabled(&d, 1985));
  EXPECT_TRUE(IsControlEnabled(&d, 1991));
  for (int id : {1984, 1986, 1995, 2001, 2135, 2005}) EXPECT_FALSE(IsControlEnabled(&d, id)) << id;
  EXPECT_FALSE(ControlWidget(&d, 2006)->isVisibleTo(&d));
  // A numbered setting whose signals equal the factory record selects "Factory Setting".
  UcFixture q({&q.qv});
  q.dialog->SelectMode(1);
  q.dialog->SelectNumber(2);
  EXPECT_EQ(q.dialog->kind, 0);
}

}  // namespace
}  // namespace pelmora
