// The four synchronous-recording dialogs: the values they force, the controls a camera mix
// leaves usable, the input-signal kinds, the numeric checks and what "Setting" writes to each
// listed camera.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include <cstdlib>
#include <map>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/testing/FakeCamDoc.h"
#include "pelmora/setdlg/SyncRecSetDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {
namespace {

namespace pw = platform::window;
using Write = ISyncRecCameras::Write;

class SrDoc : public testing::FakeCamDoc {
 public:
  SrDoc(int type, std::string device) : device_(std::move(device)) { m_nDocType = type; }
  std::string GetDeviceTypeText() override { return device_; }

 private:
  std::string device_;
};

class SrNullBar : public ISyncRecBar {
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

// Cameras with fixed answers; the writes are recorded per document.
class SrCameras : public ISyncRecCameras {
 public:
  CIoParam assignment;
  std::map<CDevCtlDoc*, std::vector<std::pair<Write, std::string>>> writes;
  std::string SyncSource(CDevCtlDoc*) override { return "LINE"; }
  std::string EstViewText(CDevCtlDoc*) override { return LoadString(4265); }
  bool IsTriggerReset(CDevCtlDoc*) override { return false; }
  std::string CameraTimeText(CDevCtlDoc* doc) override {
    return doc->GetDocType() == 6 ? LoadString(210) : LoadString(211);
  }
  std::string ExposureTimingText(CDevCtlDoc*) override { return LoadString(892); }
  std::string ExposurePhaseText(CDevCtlDoc*) override { return "45"; }
  CIoParam Assignment(CDevCtlDoc*) override { return assignment; }
  std::vector<std::string> ListOf(CDevCtlDoc* doc, List list) override {
    switch (list) {
      case List::SyncSignal: return {LoadString(4096)};
      case List::EstView: return {LoadString(4265), LoadString(4266)};
      case List::ExposureTiming:
        return doc->GetDocType() == 6 ? std::vector<std::string>{LoadString(892), LoadString(893)}
                                      : std::vector<std::string>{LoadString(892), LoadString(893), LoadString(899)};
      case List::CameraTime:
        return doc->GetDocType() == 6 ? std::vector<std::string>{LoadString(210), LoadString(212)}
                                      : std::vector<std::string>{LoadString(210), LoadString(211), LoadString(230)};
    }
    return {};
  }
  void Set(CDevCtlDoc* doc, Write what, const std::string& text) override { writes[doc].push_back({what, text}); }
  std::string Written(CDevCtlDoc* doc, Write what) {
    for (const auto& [w, text] : writes[doc]) {
      if (w == what) return text;
    }
    return "(none)";
  }
};

CQvIOSignalParam SrSets() {
  CQvIOSignalParam sets;
  sets.systemSet.triggerFilter = "20.0";
  sets.userSet.triggerFilter = "30.0";
  return sets;
}

TEST(SyncRecDialogs, ForcedValuesOfEachKind) {
  SrDoc qv(1, "qv5"), jd(6, "jd3");
  SrCameras cameras;
  SrNullBar bar;
  const CQvIOSignalParam sets = SrSets();
  CSyncRecSetExtDlg est(bar, cameras, {&qv, &jd}, &qv, sets);
  est.EnsureInitialised();
  EXPECT_EQ(ControlText(&est, 1911), "QV NATIVE");
  EXPECT_EQ(ControlText(&est, 1912), "EST");
  EXPECT_EQ(ControlText(&est, 1766), "Exposure");
  EXPECT_EQ(ControlText(&est, 1767), "ON");
  EXPECT_EQ(ControlText(&est, 1770), "0");
  CSyncRecSetIRIGDlg irig(bar, cameras, {&qv, &jd}, &qv, sets);
  irig.EnsureInitialised();
  EXPECT_EQ(ControlText(&irig, 1907), "IRIG/K-HUB Time");
  EXPECT_EQ(ControlText(&irig, 1908), "IRIG Sync Time");
  EXPECT_EQ(ControlText(&irig, 1768), "Current");
  CSyncRecSetQvHubDlg hub(bar, cameras, {&qv}, &qv, sets);
  hub.EnsureInitialised();
  EXPECT_EQ(ControlText(&hub, 1907), "QV-HUB Time");
  EXPECT_EQ(ControlText(&hub, 1913), "TRIG2");
  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(out);
    int saved = 0;
    for (CSyncRecSetBaseDlg* d : std::initializer_list<CSyncRecSetBaseDlg*>{&est, &irig, &hub}) {
      saved += d->grab().save(QString::fromUtf8(out) + QStringLiteral("/sync-rec-%1.png").arg(d->objectName())) ? 1 : 0;
    }
    EXPECT_EQ(saved, 3);
  }
}

TEST(SyncRecDialogs, OnlyJdCamerasGetOnlyWhatTheTemplateHolds) {
  SrDoc jd(6, "jd3");
  SrCameras cameras;
  SrNullBar bar;
  const CQvIOSignalParam sets = SrSets();
  {
    CSyncRecSetExtDlg est(bar, cameras, {&jd}, &jd, sets);
    est.EnsureInitialised();
    for (int id : {1818, 1819, 1820, 1611, 1609, 1600, 1757, 1610}) EXPECT_FALSE(IsControlEnabled(&est, id)) << id;
    EXPECT_EQ(ControlText(&est, 1611), "---");
    Control<QComboBox>(&est, 1603)->setCurrentIndex(1);
    est.OnOK();
    EXPECT_EQ(est.result(), kIdOk);
    EXPECT_EQ(cameras.Written(&jd, Write::FrameTime), "Exposure");
    EXPECT_EQ(cameras.Written(&jd, Write::CameraTime), "IRIG Sync Time");
    EXPECT_EQ(cameras.Written(&jd, Write::ExposureTiming), "EST");
    EXPECT_EQ(cameras.Written(&jd, Write::EstMode), "(none)");
  }
  cameras.writes.clear();
  CSyncRecSetIRIGDlg irig(bar, cameras, {&jd}, &jd, sets);
  irig.EnsureInitialised();
  Control<QComboBox>(&irig, 1910)->setCurrentIndex(1);
  irig.OnOK();
  EXPECT_EQ(cameras.Written(&jd, Write::FrameTime), "Exposure");
  EXPECT_EQ(cameras.Written(&jd, Write::EstMode), "OFF");
  EXPECT_EQ(cameras.Written(&jd, Write::CameraTime), "IRIG Sync Time");
  EXPECT_EQ(cameras.Written(&jd, Write::ExposureTiming), "T4 Compatible");
  EXPECT_EQ(bar.refreshes, 2);
}

TEST(SyncRecDialogs, Qv3CamerasWithACustomAssignmentOfferOnlyEst2) {
  SrDoc a(1, "qv3"), b(1, "qv3a");
  SrCameras cameras;
  cameras.assignment.triggerFilter = "55.5";  // matches neither the factory nor the user set
  cameras.assignment.estSelect = 3;           // a QV-3 has EST2 only
  SrNullBar bar;
  CSyncRecSetExtDlg est(bar, cameras, {&a, &b}, &a, SrSets());
  est.EnsureInitialised();
  EXPECT_TRUE(est.qv3Only);
  auto* select = Control<QComboBox>(&est, 1608);
  ASSERT_EQ(select->count(), 1);
  EXPECT_EQ(select->itemText(0), "EST2");
  EXPECT_FALSE(IsControlEnabled(&est, 1598));
}

TEST(SyncRecDialogs, FiltersAreCheckedAndStepWithinTheRange) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"6553.6", false}, {"", false}, {"abc", false}, {"0", true}};
  for (const auto& c : cases) {
    SrDoc qv(1, "qv5");
    SrCameras cameras;
    SrNullBar bar;
    CSyncRecSetIRIGDlg irig(bar, cameras, {&qv}, &qv, SrSets());
    irig.EnsureInitialised();
    SetControlText(&irig, 1757, c.text);
    pw::MessageBoxScript boxes;
    irig.OnOK();
    EXPECT_EQ(irig.result() == kIdOk, c.accepted) << c.text;
    if (!c.accepted) {
      ASSERT_EQ(boxes.calls().size(), 1u) << c.text;
      EXPECT_EQ(boxes.calls()[0].text,
                "Please set the value of the Trigger filter within the range from 0.0 to 6553.5. ");
    }
  }
  SrDoc qv(1, "qv5");
  SrCameras cameras;
  SrNullBar bar;
  CSyncRecSetExtDlg est(bar, cameras, {&qv}, &qv, SrSets());
  est.EnsureInitialised();
  SetControlText(&est, 1757, "6553.5");
  Control<UpDown>(&est, 1758)->Press(true);
  EXPECT_EQ(ControlText(&est, 1757), "6553.5");
  SetControlText(&est, 1759, "0.0");
  Control<UpDown>(&est, 1760)->Press(false);
  EXPECT_EQ(ControlText(&est, 1759), "0.0");
}

TEST(SyncRecDialogs, TriggerSelectWrites) {
  SrDoc qv(1, "qv5");
  SrCameras cameras;
  cameras.assignment.triggerFilter = "55.5";  // custom
  SrNullBar bar;
  {
    // ANY on a QV camera other than a DA-8: the selection is left, the inputs still written.
    SrDoc wk(5, "wk1");
    CSyncRecSetExtDlg est(bar, cameras, {&qv, &wk}, &qv, SrSets());
    est.EnsureInitialised();
    auto* select = Control<QComboBox>(&est, 1600);
    select->setCurrentIndex(select->findText("ANY"));
    Control<QComboBox>(&est, 1601)->setCurrentIndex(0);
    est.OnOK();
    // TRIG2 "CRNT ON" reaches the camera as its polarity POSI.
    EXPECT_EQ(cameras.Written(&qv, Write::TrigIf), ",POSI,POSI");
    EXPECT_EQ(cameras.Written(&wk, Write::TrigIf), "(none)");
  }
  for (int hub : {0, 1}) {
    cameras.writes.clear();
    std::unique_ptr<CSyncRecSetBaseDlg> dialog;
    if (hub) {
      dialog = std::make_unique<CSyncRecSetQvHubDlg>(bar, cameras, std::vector<CDevCtlDoc*>{&qv}, &qv, SrSets());
    } else {
      dialog = std::make_unique<CSyncRecSetJdQvDlg>(bar, cameras, std::vector<CDevCtlDoc*>{&qv}, &qv, SrSets());
    }
    dialog->EnsureInitialised();
    dialog->OnOK();
    EXPECT_EQ(cameras.Written(&qv, Write::TrigIf).substr(0, 6), "TRIG2,") << hub;
    EXPECT_EQ(cameras.Written(&qv, Write::TriggerFilter), "555") << hub;
  }
}

TEST(SyncRecDialogs, CustomValuesSurviveASwitchToFactoryAndBack) {
  SrDoc qv(1, "qv5");
  SrCameras cameras;
  cameras.assignment.triggerFilter = "55.5";
  SrNullBar bar;
  CSyncRecSetIRIGDlg irig(bar, cameras, {&qv}, &qv, SrSets());
  irig.EnsureInitialised();
  EXPECT_TRUE(irig.customActive);
  SetControlText(&irig, 1757, "12.3");
  irig.OnKindRadio(0);
  EXPECT_EQ(ControlText(&irig, 1757), "20.0");
  EXPECT_FALSE(IsControlEnabled(&irig, 1757));
  irig.OnKindRadio(2);
  EXPECT_EQ(ControlText(&irig, 1757), "12.3");
  EXPECT_TRUE(IsControlEnabled(&irig, 1757));
}

}  // namespace
}  // namespace pelmora
