// The synchronous-recording dialogs on real QV documents: what they read of a camera (its
// input-signal assignment, lists) and what "Setting" writes to it, through a controller whose
// camera is a table of parameter texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QRadioButton>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/v5/Qv8Doc.h"
#include "pelmora/camdocs/jd/tests/ScriptedAx3.h"
#include "pelmora/camdocs/v5/tests/SettingsFixture.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/setdlg/SyncRecDocCameras.h"
#include "pelmora/setdlg/UserCustomSettingDlg.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {
namespace {

using Write = ISyncRecCameras::Write;

class SdNullBar : public ISyncRecBar {
 public:
  int refreshes = 0;
  std::vector<CDevCtlDoc*> GetCameraDocs() override { return {}; }
  void ApplyIoParam(const CIoParam&) override {}
  void SetVokaTrig1Input(const std::string&) override {}
  void SetVokaTrigDelay(const std::string&) override {}
  void ApplyQvSyncSettings(int, int, int) override {}
  void SetQv8SyncSource(int) override {}
  void SetQvExposureTiming(int) override {}
  void SetWkExposureTiming(int) override {}
  void ApplyJdSyncSettings(int, int) override {}
  void SetJdExposureTiming(int) override {}
  void SetQvFrameTime(int) override {}
  void SetWkFrameTime(int) override {}
  void SetJdFrameTime(int, int, int, std::string&) override {}
  void RequestRefresh(int) override { ++refreshes; }
  void UpdateAllDocLists() override {}
};

class SyncRecDocCamerasTest : public camdocs_test::QvSettingsFixture<> {
 protected:
  void SetUp() override {
    QvSettingsFixture::SetUp();
    doc.m_nDocType = 1;
    cam().values[2036] = "EST2 POSI NEGA";  // R_ESTMODE
    cam().values[1066] = "TRIG2 NEGA POSI";  // G_TRIGIF
    cam().values[1095] = "200";              // G_TRIGFILTER, tenths of a microsecond
    cam().values[1096] = "15";               // G_ESTFILTER
    cam().values[2068] = "INT";              // R_ESTVIEW
    cam().values[1098] = "TRIG";
    cam().values[2058] = "90";               // exposure phase
  }
  std::string Last(int id) const {
    std::string text = "(none)";
    for (const auto& [set, value] : Sets())
      if (set == id) text = value;
    return text;
  }
  CSyncRecDocCameras cameras;
  SdNullBar bar;
};

TEST_F(SyncRecDocCamerasTest, ReadsTheCamerasAssignmentAndLists) {
  const CIoParam io = cameras.Assignment(&doc);
  EXPECT_EQ(io.triggerSelect, 2);
  EXPECT_EQ(io.triggerJ1, 1);  // NEGA
  EXPECT_EQ(io.triggerJ3, 2);  // POSI: current on
  EXPECT_EQ(io.estJ1, 2);
  EXPECT_EQ(io.estJ3, 1);
  EXPECT_EQ(io.triggerFilter, "20.0");
  EXPECT_EQ(io.estFilter, "1.5");
  EXPECT_EQ(cameras.EstViewText(&doc), LoadString(4265));
  EXPECT_EQ(cameras.DisplayVideoTimeText(&doc), "Trigger");
  EXPECT_EQ(cameras.ListOf(&doc, ISyncRecCameras::List::SyncSignal), std::vector<std::string>{LoadString(4096)});
  EXPECT_EQ(cameras.ListOf(&doc, ISyncRecCameras::List::ExposureTiming).size(), 3u);
  // A camera that is not connected gives no filter numbers and no lists.
  Disconnect();
  EXPECT_EQ(cameras.Assignment(&doc).triggerFilter, CIoParam().triggerFilter);
  EXPECT_TRUE(cameras.ListOf(&doc, ISyncRecCameras::List::EstView).empty());
}

TEST_F(SyncRecDocCamerasTest, WritesKeepWhatTheTextLeavesEmpty) {
  cameras.Set(&doc, Write::TrigIf, ",POSI,NEGA");  // selection left as it is
  EXPECT_EQ(Last(1066), "TRIG2 POSI NEGA");
  cameras.Set(&doc, Write::EstParam, "EST1,,POSI");
  EXPECT_EQ(Last(2036), "EST1 POSI POSI");
  cameras.Set(&doc, Write::TriggerFilter, "555");
  EXPECT_EQ(Last(1095), "555");
  cameras.Set(&doc, Write::DisplayVideoTime, "CRNT");
  EXPECT_EQ(Last(1098), "CRNT");
  ClearSets();
  cameras.Set(&doc, Write::DisplayVideoTime, "CRNT");  // already so: nothing sent
  EXPECT_EQ(Last(1098), "(none)");
}

TEST_F(SyncRecDocCamerasTest, IrigDialogSettingReachesTheCamera) {
  CSyncRecSetIRIGDlg irig(bar, cameras, {&doc}, &doc, CQvIOSignalParam());
  irig.EnsureInitialised();
  // The camera's own assignment is a custom one: its values are shown and editable.
  EXPECT_TRUE(Control<QRadioButton>(&irig, 1820)->isChecked());
  EXPECT_EQ(ControlText(&irig, 1757), "20.0");
  auto* trig2 = Control<QComboBox>(&irig, 1602);
  trig2->setCurrentIndex(trig2->findText(Q(LoadString(108))));  // CRNT OFF
  SetControlText(&irig, 1757, "12.5");
  irig.OnOK();
  EXPECT_EQ(irig.result(), kIdOk);
  EXPECT_EQ(Last(1071), "EXPOSURE");       // frame time "Exposure"
  EXPECT_EQ(Last(1066), "TRIG2 NEGA NEGA");
  EXPECT_EQ(Last(1095), "125");
  EXPECT_EQ(Last(1098), "CRNT");
  EXPECT_EQ(bar.refreshes, 1);
}

TEST_F(SyncRecDocCamerasTest, JdQvDialogForcesTrig2AndHubTimeOnTheCamera) {
  cam().values[1066] = "TRIG1 NEGA POSI";
  CSyncRecSetJdQvDlg dialog(bar, cameras, {&doc}, &doc, CQvIOSignalParam());
  dialog.EnsureInitialised();
  EXPECT_EQ(ControlText(&dialog, 1907), LoadString(230));
  EXPECT_EQ(ControlText(&dialog, 1913), "TRIG2");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(out) + QStringLiteral("/sync-rec-id478.png")));
  }
  dialog.OnOK();
  EXPECT_EQ(Last(1066), "TRIG2 NEGA POSI");  // TRIG2 selected, the camera's own inputs kept
}

TEST_F(SyncRecDocCamerasTest, ReadTakesTheActiveCamerasValues) {
  UserCustomSetting records[3];
  std::vector<UserCustomSetting*> list = {&records[0], &records[1], &records[2]};
  CUserCustomSettingDlg dialog(bar, {&doc}, list, CIoParamEx());
  dialog.readCameras = &cameras;
  dialog.activeDoc = &doc;
  dialog.EnsureInitialised();
  dialog.SelectMode(1);
  dialog.SelectKind(2, false);
  // The EST selection read is the one the document remembers from its last EST write.
  ASSERT_NE(doc.SetESTSettings("EST2", "", ""), 0);
  dialog.OnRead();
  EXPECT_EQ(S(Control<QComboBox>(&dialog, 1995)->currentText()), "TRIG2");
  EXPECT_EQ(S(Control<QComboBox>(&dialog, 1999)->currentText()), LoadString(107));
  EXPECT_EQ(S(Control<QComboBox>(&dialog, 1996)->currentText()), "EST2");
  EXPECT_EQ(ControlText(&dialog, 2001), "20.0");
  EXPECT_EQ(ControlText(&dialog, 1992), "90");
  EXPECT_EQ(S(Control<QComboBox>(&dialog, 1994)->currentText()), "Trigger");
  // The values read differ from the factory and user records: the custom kind.
  EXPECT_EQ(dialog.kind, 2);
  // Register keeps them in the numbered record.
  dialog.OnOK();
  EXPECT_EQ(records[0].triggerSelect, 1);
  EXPECT_EQ(records[0].estSelect, 1);
}

// A VOKA Eye document whose trigger setting (1066) and trigger delay (6202) are given texts.
class SdVokaDoc : public testing::FakeCamDoc {
 public:
  SdVokaDoc() {
    m_nDocType = 0;
    SetConnected(true);
  }
  std::string GetParamText(int id) override {
    const auto it = params.find(id);
    return it == params.end() ? std::string() : it->second;
  }
  std::map<int, std::string> params;
};

TEST(SyncRecReadVoka, ReadOfAVokaEyeTakesOnlyItsTrig1InputAndDelay) {
  SdNullBar bar;
  CSyncRecDocCameras cameras;
  SdVokaDoc voka;
  voka.params[CSyncRecDocCameras::kParamVokaTrigger] = "TRIG1 POSI NEGA";
  voka.params[CSyncRecDocCameras::kParamVokaDelay] = "1250";
  UserCustomSetting records[3];
  std::vector<UserCustomSetting*> list = {&records[0], &records[1], &records[2]};
  CUserCustomSettingDlg dialog(bar, {&voka}, list, CIoParamEx());
  dialog.readCameras = &cameras;
  dialog.activeDoc = &voka;
  dialog.EnsureInitialised();
  dialog.SelectMode(1);
  dialog.SelectKind(2, false);
  const std::string phase = ControlText(&dialog, 1992);
  dialog.OnRead();
  EXPECT_EQ(S(Control<QComboBox>(&dialog, 2135)->currentText()), LoadString(171));  // Posi
  EXPECT_EQ(ControlText(&dialog, 2005), "1250.0");
  EXPECT_EQ(ControlText(&dialog, 1992), phase);
  // Values that match neither the factory nor the user record: the custom kind.
  EXPECT_EQ(dialog.kind, 2);
}

}  // namespace
}  // namespace pelmora

namespace pelmora {
namespace {

class SyncRecJdDocTest : public jd_test::JdFixture {
 protected:
  void SetUp() override {
    doc.m_nDocType = 6;
    doc.m_tableEntry.devType = "jd3";
    camera->numbers[1086] = 0;            // frame time: trigger
    camera->numbers[2041] = 1;            // EST mode on
    camera->texts[1043] = "00000";        // sync status mask: internal time
    camera->texts[2064] = "STANDARD";     // exposure timing
  }
  bool WasSet(const std::string& prefix) const {
    return std::any_of(camera->sets.begin(), camera->sets.end(),
                       [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
  std::string Sets() const {
    std::string all;
    for (const std::string& s : camera->sets) all += s + "; ";
    return all;
  }
  CSyncRecDocCameras cameras;
  SdNullBar bar;
};

TEST_F(SyncRecJdDocTest, IrigDialogWritesTheJdCamerasTemplateValues) {
  CSyncRecSetIRIGDlg irig(bar, cameras, {&doc}, &doc, CQvIOSignalParam());
  irig.EnsureInitialised();
  EXPECT_EQ(ControlText(&irig, 1908), LoadString(212));  // forced: IRIG Sync Time
  irig.OnOK();
  EXPECT_EQ(irig.result(), kIdOk);
  EXPECT_TRUE(WasSet("1086=1")) << Sets();          // frame time "Exposure"
  EXPECT_TRUE(WasSet("2041=0")) << Sets();          // EST mode off: the IRIG template has no Sync Signal
  EXPECT_TRUE(WasSet("1043=1")) << Sets();          // the mask's IRIG flag
}

}  // namespace
}  // namespace pelmora
