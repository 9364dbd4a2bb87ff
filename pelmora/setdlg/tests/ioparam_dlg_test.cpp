// The input and output signal dialogs on scripted camera documents: presets matched from the
// cameras' values, custom entries kept across preset switches, empty fields keeping each
// camera's own value, the QV-3 forms, the filter and delay arrows at their limits, and each
// written camera getting its own notice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QRadioButton>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/DialogControls.h"
#include "pelmora/camparam/KeywordTexts.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/setdlg/IOParamDioDlg.h"
#include "pelmora/setdlg/IOParamEstDlg.h"
#include "pelmora/setdlg/IOParamFactory.h"
#include "pelmora/setdlg/IOParamTrigDlg.h"
#include "pelmora/setdlg/tests/IOParamTestDoc.h"
#include "pelmora/shell/StringTable.h"

namespace ioparam_test {
namespace {

using namespace pelmora;

// Installs the English texts and records the notices; the stored assignments and the cameras'
// common values are what each test puts into `stored` and `common`.
class IoParamDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCamParamTextSource([](int id) { return LoadString(id, kLangEnglish); });
    saved = CurrentIOParamHosts();
    IOParamHosts& h = CurrentIOParamHosts();
    h.presets = [this](CQvIOSignalParam& out) {
      out = stored;
      return true;
    };
    h.commonIoParam = [this](CIoParamEx& out) {
      out = common;
      return true;
    };
    h.notice = [this](CDevCtlDoc* doc) { notices.push_back(doc); };
    h.estFrameCheck = [this](const std::vector<CDevCtlDoc*>&, const std::string& mode, QWidget*) {
      checkedModes.push_back(mode);
      return frameAnswer;
    };
    common.SetUnknown();
  }
  void TearDown() override {
    CurrentIOParamHosts() = saved;
    SetCamParamTextSource(nullptr);
  }
  static bool Checked(QWidget* dialog, int id) {
    auto* radio = Control<QRadioButton>(dialog, id);
    return radio && radio->isChecked();
  }
  static void Click(CIOParamBaseDlg& dialog, int id) {
    Control<QRadioButton>(&dialog, id)->setChecked(true);
    dialog.OnPresetClicked(id);
  }
  static void Choose(QWidget* dialog, int id, const std::string& text) {
    auto* combo = Control<QComboBox>(dialog, id);
    ASSERT_NE(combo, nullptr) << id;
    combo->setCurrentIndex(combo->findText(Q(text)));
    ASSERT_GE(combo->currentIndex(), 0) << text;
  }
  static std::vector<std::string> Items(QWidget* dialog, int id) {
    std::vector<std::string> out;
    auto* combo = Control<QComboBox>(dialog, id);
    for (int i = 0; combo && i < combo->count(); ++i) out.push_back(S(combo->itemText(i)));
    return out;
  }

  IOParamHosts saved;
  CQvIOSignalParam stored;
  CIoParamEx common;
  std::vector<CDevCtlDoc*> notices;
  std::vector<std::string> checkedModes;
  int frameAnswer = -1;
};

TEST_F(IoParamDialogs, OneCameraHidesPresetsMovesValuesUpAndShowsItsValues) {
  IoTestDoc doc;
  doc.dio1 = "POSI";
  doc.dio2 = "NEGA";
  doc.dio3 = "";  // a signal the camera does not report
  doc.epo = "Nega";
  CIOParamDioDlg dialog({&doc});
  const int comboTop = ControlWidget(&dialog, CIOParamDioDlg::kIdArmStatus)->y();
  const int groupTop = ControlWidget(&dialog, CIOParamBaseDlg::kIdValueGroup)->y();
  const int signalTop = ControlWidget(&dialog, CIOParamBaseDlg::kIdSignalGroup)->y();
  const int groupBottom = ControlWidget(&dialog, CIOParamBaseDlg::kIdValueGroup)->geometry().bottom();
  dialog.EnsureInitialised();

  for (int id : {CIOParamBaseDlg::kIdSignalGroup, CIOParamBaseDlg::kIdFactory, CIOParamBaseDlg::kIdUser,
                 CIOParamBaseDlg::kIdCustom})
    EXPECT_TRUE(ControlWidget(&dialog, id)->isHidden()) << id;
  const QRect group = ControlWidget(&dialog, CIOParamBaseDlg::kIdValueGroup)->geometry();
  EXPECT_EQ(group.top(), signalTop);
  EXPECT_EQ(group.bottom(), groupBottom);
  EXPECT_EQ(ControlWidget(&dialog, CIOParamDioDlg::kIdArmStatus)->y(), comboTop - (groupTop - signalTop) / 2);
  EXPECT_TRUE(dialog.IsCustom());

  EXPECT_EQ(dialog.GetComboText(CIOParamDioDlg::kIdArmStatus), "Posi");
  EXPECT_EQ(dialog.GetComboText(CIOParamDioDlg::kIdFaultStatus), "Nega");
  EXPECT_EQ(dialog.GetComboText(CIOParamDioDlg::kIdEpo), "Nega");
  EXPECT_TRUE(IsControlEnabled(&dialog, CIOParamDioDlg::kIdFaultStatus));
  EXPECT_FALSE(IsControlEnabled(&dialog, CIOParamDioDlg::kIdArmCommand));

  Choose(&dialog, CIOParamDioDlg::kIdArmStatus, "Nega");
  doc.dio3 = "NEGA";
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(doc.SetsOf("Dio"), (std::vector<std::string>{"NEGA NEGA NEGA"}));
  EXPECT_EQ(doc.SetsOf("Epo"), (std::vector<std::string>{"NEGATIVE"}));
  EXPECT_EQ(notices, (std::vector<CDevCtlDoc*>{&doc}));
}

TEST_F(IoParamDialogs, PresetIsMatchedFromTheCamerasValues) {
  stored.systemSet.armStatus = 1;
  stored.userSet.armStatus = 2;
  stored.userSet.faultStatus = stored.userSet.armCommand = 2;
  stored.userSet.epo = 2;
  struct Case {
    const char* name;
    int armStatus, faultStatus, armCommand, epo;
    int preset;
  } cases[] = {
      {"factory", 1, 1, 1, 1, CIOParamBaseDlg::kIdFactory},
      {"user", 2, 2, 2, 2, CIOParamBaseDlg::kIdUser},
      {"cameras differ", -1, 2, 2, 2, CIOParamBaseDlg::kIdCustom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common.armStatus = c.armStatus;
    common.faultStatus = c.faultStatus;
    common.armCommand = c.armCommand;
    common.epo = c.epo;
    IoTestDoc a("qv5", "READY", 1), b("qv5", "READY", 2);
    a.dio1 = "NEGA";
    b.dio1 = "POSI";
    CIOParamDioDlg dialog({&a, &b});
    dialog.EnsureInitialised();
    EXPECT_TRUE(Checked(&dialog, c.preset));
    const bool custom = c.preset == CIOParamBaseDlg::kIdCustom;
    EXPECT_EQ(IsControlEnabled(&dialog, CIOParamDioDlg::kIdArmStatus), custom);
    EXPECT_TRUE(dialog.DoOK());
    if (c.preset == CIOParamBaseDlg::kIdUser) {
      // The stored assignment shown is what OK writes.
      EXPECT_EQ(a.SetsOf("Dio"), (std::vector<std::string>{"POSI POSI POSI"}));
      EXPECT_EQ(b.SetsOf("Epo"), (std::vector<std::string>{"POSITIVE"}));
    }
    if (custom) {
      // 2118 is empty: each camera keeps its own ARM status.
      EXPECT_EQ(dialog.GetComboText(CIOParamDioDlg::kIdArmStatus), "");
      EXPECT_EQ(a.SetsOf("Dio"), (std::vector<std::string>{"NEGA POSI POSI"}));
      EXPECT_EQ(b.SetsOf("Dio"), (std::vector<std::string>{"POSI POSI POSI"}));
    }
  }
}

TEST_F(IoParamDialogs, CustomEntriesSurviveALookAtAStoredPreset) {
  // A DA-8 among the cameras offers ANY and BOTH.
  IoTestDoc qv("qv5", "READY", 1), da8("qv8 ", "READY", 2);
  common.triggerSelect = -1;
  CIOParamTrigDlg dialog({&qv, &da8});
  dialog.EnsureInitialised();
  ASSERT_TRUE(Checked(&dialog, CIOParamBaseDlg::kIdCustom));
  EXPECT_EQ(Items(&dialog, CIOParamTrigDlg::kIdSelect), (std::vector<std::string>{"TRIG1", "TRIG2", "ANY", "BOTH"}));
  Choose(&dialog, CIOParamTrigDlg::kIdSelect, "BOTH");
  SetControlText(&dialog, CIOParamTrigDlg::kIdFilter, "12.5");

  Click(dialog, CIOParamBaseDlg::kIdFactory);
  EXPECT_EQ(dialog.GetComboText(CIOParamTrigDlg::kIdSelect), "TRIG1");
  EXPECT_EQ(ControlText(&dialog, CIOParamTrigDlg::kIdFilter), "20.0");
  EXPECT_FALSE(IsControlEnabled(&dialog, CIOParamTrigDlg::kIdSelect));
  Click(dialog, CIOParamBaseDlg::kIdUser);
  Click(dialog, CIOParamBaseDlg::kIdCustom);
  EXPECT_EQ(dialog.GetComboText(CIOParamTrigDlg::kIdSelect), "BOTH");
  EXPECT_EQ(ControlText(&dialog, CIOParamTrigDlg::kIdFilter), "12.5");
  EXPECT_TRUE(IsControlEnabled(&dialog, CIOParamTrigDlg::kIdSelect));

  // The DA-8 takes BOTH through its extended interface; the filter goes as whole tenths.
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(da8.SetsOf("TrigIfEx"), (std::vector<std::string>{"BOTH POSI NEGA"}));
  EXPECT_EQ(da8.SetsOf("TrigFilter"), (std::vector<std::string>{"125"}));
  EXPECT_EQ(qv.SetsOf("TrigIf"), (std::vector<std::string>{"BOTH POSI NEGA"}));
}

TEST_F(IoParamDialogs, EmptyFieldsKeepEachCamerasOwnValue) {
  IoTestDoc a("qv5", "READY", 1), b("qv5", "READY", 2);
  a.trig1 = "POSI";
  a.trig2 = "POSI";
  b.trig1 = "NEGA";
  b.trig2 = "NEGA";
  common.triggerJ1 = common.triggerJ3 = -1;
  common.triggerFilter = "---";
  CIOParamTrigDlg dialog({&a, &b});
  dialog.EnsureInitialised();
  ASSERT_TRUE(dialog.IsCustom());
  Choose(&dialog, CIOParamTrigDlg::kIdSelect, "TRIG2");
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(a.SetsOf("TrigIf"), (std::vector<std::string>{"TRIG2 POSI POSI"}));
  EXPECT_EQ(b.SetsOf("TrigIf"), (std::vector<std::string>{"TRIG2 NEGA NEGA"}));
  // "---" (the filters differ) is not written.
  EXPECT_TRUE(a.SetsOf("TrigFilter").empty());
  EXPECT_EQ(notices, (std::vector<CDevCtlDoc*>{&a, &b}));

  // Nothing entered at all: OK closes without writing.
  IoTestDoc c("qv5", "READY", 3), d("qv5", "READY", 4);
  common.SetNone();  // no camera told anything
  CIOParamTrigDlg empty({&c, &d});
  empty.EnsureInitialised();
  EXPECT_TRUE(empty.IsAllEmpty());
  EXPECT_TRUE(empty.DoOK());
  EXPECT_TRUE(c.sets.empty());

  // VOKA Eye delays that differ come as "---": each VOKA Eye keeps its own delay.
  IoTestDoc qv("qv5", "READY", 5), v1("voka1", "READY", 6), v2("voka1", "READY", 7);
  v1.vokaDelay = "5.0";
  v2.vokaDelay = "7.5";
  common.SetUnknown();
  common.vokaTrigDelay = "---";
  CIOParamTrigExDlg mixed({&qv, &v1, &v2});
  mixed.EnsureInitialised();
  ASSERT_EQ(ControlText(&mixed, CIOParamTrigExDlg::kIdDelay), "---");
  Choose(&mixed, CIOParamTrigExDlg::kIdVokaTrig1, "Nega");
  EXPECT_TRUE(mixed.DoOK());
  EXPECT_EQ(v1.SetsOf("VokaDelay"), (std::vector<std::string>{"5.0"}));
  EXPECT_EQ(v2.SetsOf("VokaDelay"), (std::vector<std::string>{"7.5"}));
  EXPECT_EQ(v2.SetsOf("VokaTrig1"), (std::vector<std::string>{"NEGA"}));
}

TEST_F(IoParamDialogs, QvAndVokaEyeCamerasEachGetTheirOwnSettingsAndNotice) {
  IoTestDoc qv("qv5", "READY", 1), voka("voka1", "READY", 2);
  common.triggerSelect = 2;
  common.triggerFilter = "6553.5";
  common.vokaTrig1 = 1;
  common.vokaTrigDelay = "15999999.9";
  CIOParamTrigExDlg dialog({&qv, &voka});
  dialog.EnsureInitialised();
  for (int id : {2145, 2146, CIOParamTrigDlg::kIdSelect, CIOParamTrigExDlg::kIdVokaTrig1})
    EXPECT_FALSE(ControlWidget(&dialog, id)->isHidden()) << id;
  ASSERT_TRUE(Checked(&dialog, CIOParamBaseDlg::kIdCustom));
  EXPECT_EQ(dialog.GetComboText(CIOParamTrigExDlg::kIdVokaTrig1), "Nega");
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(qv.SetsOf("TrigIf"), (std::vector<std::string>{"TRIG2 POSI NEGA"}));
  EXPECT_EQ(qv.SetsOf("TrigFilter"), (std::vector<std::string>{"65535"}));
  EXPECT_TRUE(qv.SetsOf("VokaDelay").empty());
  EXPECT_EQ(voka.SetsOf("VokaTrig1"), (std::vector<std::string>{"NEGA"}));
  EXPECT_EQ(voka.SetsOf("VokaDelay"), (std::vector<std::string>{"15999999.9"}));
  EXPECT_TRUE(voka.SetsOf("TrigIf").empty());
  EXPECT_EQ(notices, (std::vector<CDevCtlDoc*>{&qv, &voka}));

  // A camera that refuses everything gets no notice.
  notices.clear();
  qv.sets.clear();
  qv.refuse = {"TrigIf", "TrigFilter"};
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(notices, (std::vector<CDevCtlDoc*>{&voka}));

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    QDir().mkpath(QString::fromUtf8(out));
    dialog.show();
    EXPECT_TRUE(dialog.grab().save(QString::fromUtf8(out) + QStringLiteral("/io-signal-trigger-dialog.png")));
    dialog.hide();
  }
}

TEST_F(IoParamDialogs, VokaEyeDialogWithoutVokaEyeCameraStaysOpen) {
  IoTestDoc qv("qv5", "READY", 1);
  CIOParamVokaTrigDlg dialog({&qv});
  dialog.EnsureInitialised();
  SetControlText(&dialog, CIOParamVokaTrigDlg::kIdDelay, "5.0");
  EXPECT_FALSE(dialog.DoOK());
  EXPECT_TRUE(qv.sets.empty());
}

TEST_F(IoParamDialogs, ArrowsStopAtTheLimits) {
  struct Case {
    const char* start;
    bool up;
    const char* result;
  } filter[] = {{"6553.5", true, "6553.5"}, {"0.0", false, "0.0"}, {"20.0", true, "20.1"},
                {"0.1", false, "0.0"},       {"6553.4", true, "6553.5"}},
    delay[] = {{"15999999.9", true, "15999999.9"}, {"0.0", false, "0.0"}, {"10.0", true, "10.1"}};
  IoTestDoc qv("qv5"), voka("voka1");
  CIOParamTrigDlg trig({&qv});
  CIOParamEstDlg est({&qv});
  CIOParamVokaTrigDlg vokaDlg({&voka});
  for (CIOParamBaseDlg* d : std::initializer_list<CIOParamBaseDlg*>{&trig, &est, &vokaDlg}) d->EnsureInitialised();
  auto press = [](QWidget* dialog, int spin, bool up) { Control<UpDown>(dialog, spin)->Press(up); };
  for (const Case& c : filter) {
    SCOPED_TRACE(c.start);
    SetControlText(&trig, CIOParamTrigDlg::kIdFilter, c.start);
    press(&trig, CIOParamTrigDlg::kIdFilterSpin, c.up);
    EXPECT_EQ(ControlText(&trig, CIOParamTrigDlg::kIdFilter), c.result);
    SetControlText(&est, CIOParamEstDlg::kIdFilter, c.start);
    press(&est, CIOParamEstDlg::kIdFilterSpin, c.up);
    EXPECT_EQ(ControlText(&est, CIOParamEstDlg::kIdFilter), c.result);
  }
  for (const Case& c : delay) {
    SCOPED_TRACE(c.start);
    SetControlText(&vokaDlg, CIOParamVokaTrigDlg::kIdDelay, c.start);
    press(&vokaDlg, CIOParamVokaTrigDlg::kIdDelaySpin, c.up);
    EXPECT_EQ(ControlText(&vokaDlg, CIOParamVokaTrigDlg::kIdDelay), c.result);
  }
}

TEST_F(IoParamDialogs, Qv3FormsKeepTheCamerasEst1AndRunOnlyOnReadyQv3Cameras) {
  IoTestDoc a("qv3", "READY", 1), b("qv3", "READY", 2);
  a.est1 = "NEGA";
  b.est1 = "POSI";
  a.estMode = b.estMode = "EST2";
  a.syncCaption = b.syncCaption = "EST Sync";
  common.estSelect = 3;
  common.estJ1 = -1;
  CIOParamQV3EstDlg est({&a, &b});
  est.EnsureInitialised();
  EXPECT_EQ(Items(&est, CIOParamEstDlg::kIdEstSelect), (std::vector<std::string>{"EST2"}));
  EXPECT_EQ(est.GetComboText(CIOParamEstDlg::kIdEst1), "");
  EXPECT_FALSE(IsControlEnabled(&est, CIOParamEstDlg::kIdEst1));
  Click(est, CIOParamBaseDlg::kIdFactory);
  Click(est, CIOParamBaseDlg::kIdCustom);
  EXPECT_FALSE(IsControlEnabled(&est, CIOParamEstDlg::kIdEst1));
  EXPECT_TRUE(est.DoOK());
  EXPECT_EQ(a.SetsOf("EstParam"), (std::vector<std::string>{"EST2 NEGA POSI"}));
  EXPECT_EQ(b.SetsOf("EstParam"), (std::vector<std::string>{"EST2 POSI POSI"}));

  IoTestDoc busy("qv3", "VIEW", 3);
  CIOParamQV3DioDlg dio({&a, &busy});
  EXPECT_EQ(dio.DoModal(), kIdCancel);
  EXPECT_FALSE(dio.IsInitialised());
  IoTestDoc qv5("qv5", "READY", 4);
  CIOParamQV3EstDlg notAllQv3({&a, &qv5});
  EXPECT_EQ(notAllQv3.DoModal(), kIdCancel);
}

TEST_F(IoParamDialogs, CameraSyncChoiceDecidesTheEstMode) {
  // Internal sync on a QV camera sends OFF whatever EST select shows; A-EST sends the clock.
  IoTestDoc qv("qv5", "READY", 1), da8("qv8 ", "READY", 2);
  da8.syncChoices = {"Internal Sync", "EST Sync", "A-EST Sync(High accuracy)"};
  common.estSelect = 2;
  CIOParamEstDlg dialog({&qv, &da8});
  dialog.EnsureInitialised();
  EXPECT_EQ(Items(&dialog, CIOParamEstDlg::kIdCameraSync),
            (std::vector<std::string>{"Internal Sync", "EST Sync", "A-EST Sync(High accuracy)"}));
  Click(dialog, CIOParamBaseDlg::kIdCustom);
  Choose(&dialog, CIOParamEstDlg::kIdCameraSync, "Internal Sync");
  Choose(&dialog, CIOParamEstDlg::kIdEstSelect, "EST2");
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(qv.SetsOf("EstParam"), (std::vector<std::string>{"OFF POSI POSI"}));
  EXPECT_EQ(qv.SetsOf("SyncSource"), (std::vector<std::string>{"LINE"}));
  EXPECT_EQ(checkedModes, (std::vector<std::string>{"OFF", "OFF"}));

  Choose(&dialog, CIOParamEstDlg::kIdCameraSync, "A-EST Sync(High accuracy)");
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(da8.SetsOf("EstParam").back(), "EST2 POSI POSI");
  EXPECT_EQ(da8.SetsOf("SyncSource").back(), "CLK");

  // The operator declines the frame sizes at the first camera: the walk stops there.
  qv.sets.clear();
  da8.sets.clear();
  notices.clear();
  frameAnswer = kIdNo;
  EXPECT_FALSE(dialog.DoOK());
  EXPECT_TRUE(qv.SetsOf("EstParam").empty());
  EXPECT_TRUE(da8.sets.empty());
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(dialog.isEnabled());

  // JD cameras alone: only the camera sync row, written as the EST switch.
  IoTestDoc jd("jd100", "READY", 5);
  jd.m_nDocType = 6;
  jd.syncCaption = "Internal Sync";
  CIOParamEstDlg jdDialog({&jd});
  jdDialog.EnsureInitialised();
  EXPECT_TRUE(ControlWidget(&jdDialog, CIOParamEstDlg::kIdEstSelect)->isHidden());
  EXPECT_FALSE(ControlWidget(&jdDialog, CIOParamEstDlg::kIdCameraSync)->isHidden());
  Choose(&jdDialog, CIOParamEstDlg::kIdCameraSync, "EST Sync");
  EXPECT_TRUE(jdDialog.DoOK());
  EXPECT_EQ(jd.SetsOf("EstMode"), (std::vector<std::string>{"ON"}));
}

TEST_F(IoParamDialogs, CameraSyncWithoutAChosenInput) {
  // Every camera in internal sync: EST select shows "---". Choosing EST sync switches each
  // camera on with the input it remembers.
  IoTestDoc a("qv5", "READY", 1), b("qv5", "READY", 2);
  a.lastEst = "EST1";
  b.lastEst = "EST2";
  common.estSelect = 0;
  CIOParamEstDlg dialog({&a, &b});
  dialog.EnsureInitialised();
  ASSERT_TRUE(Checked(&dialog, CIOParamBaseDlg::kIdCustom));
  ASSERT_EQ(dialog.GetComboText(CIOParamEstDlg::kIdEstSelect), "---");
  Choose(&dialog, CIOParamEstDlg::kIdCameraSync, "EST Sync");
  EXPECT_TRUE(dialog.DoOK());
  EXPECT_EQ(a.SetsOf("EstParam"), (std::vector<std::string>{"EST1 POSI POSI"}));
  EXPECT_EQ(b.SetsOf("EstParam"), (std::vector<std::string>{"EST2 POSI POSI"}));
  EXPECT_EQ(checkedModes, (std::vector<std::string>{"EST1", "EST2"}));
  EXPECT_TRUE(a.SetsOf("EstSelect").empty());

  // Cameras that differ in camera sync: 2109 starts empty and OK keeps each camera's mode.
  IoTestDoc off("qv5", "READY", 3), on("qv8 ", "READY", 4);
  on.estMode = on.lastEst = "EST2";
  on.syncCaption = "EST Sync";
  common.estSelect = -1;
  checkedModes.clear();
  CIOParamEstDlg mixed({&off, &on});
  mixed.EnsureInitialised();
  EXPECT_EQ(mixed.GetComboText(CIOParamEstDlg::kIdCameraSync), "");
  EXPECT_TRUE(mixed.DoOK());
  EXPECT_EQ(off.SetsOf("EstParam"), (std::vector<std::string>{"OFF POSI POSI"}));
  EXPECT_EQ(on.SetsOf("EstParam"), (std::vector<std::string>{"EST2 POSI POSI"}));
  EXPECT_TRUE(on.SetsOf("SyncSource").empty());
  EXPECT_EQ(checkedModes, (std::vector<std::string>{"OFF", "EST2"}));
}

TEST_F(IoParamDialogs, GridRequestsReachTheRightDialog) {
  const DevDialogRunner before = FindDevDialogRunner(DevDialog::GridCell);
  std::vector<std::string> passedOn;
  RegisterDevDialog(DevDialog::GridCell, [&passedOn](const DevDialogRequest& r) {
    passedOn.push_back(r.text);
    return DevDialogResult{};
  });
  RegisterIOParamDialogs();
  IoTestDoc qv("qv3", "VIEW", 1);
  DevDialogRequest request;
  request.dialog = DevDialog::GridCell;
  request.docs = {&qv};
  request.text = "CIOParamQV3DioDlg";  // a camera not in READY: nothing is shown
  EXPECT_EQ(RunDevDialog(request).code, kIdCancel);
  request.text = "CCommentDlg";
  RunDevDialog(request);
  EXPECT_EQ(passedOn, (std::vector<std::string>{"CCommentDlg"}));
  EXPECT_NE(dynamic_cast<CIOParamTrigExDlg*>(MakeIOParamDialog("CIOParamTrigExDlg", {&qv}, nullptr).get()), nullptr);
  EXPECT_EQ(MakeIOParamDialog("CIOParamTrigDlg", {}, nullptr), nullptr);
  RegisterDevDialog(DevDialog::GridCell, before);
}

}  // namespace
}  // namespace ioparam_test
