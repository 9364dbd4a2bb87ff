#include "pelmora/setdlg/SyncDefaultSettingDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/devdoc/docparams/FszChecks.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

constexpr int kSyncDefaultTemplate = 496;
constexpr char kSyncDefaultSection[] = "SYNC_DEFAULT";
constexpr double kSyncDefaultFilterMax = 6553.5;
constexpr double kSyncDefaultDelayMax = 15999999.9;

// A decimal text taken from the file: not empty, a number inside 0 .. max (the filter at single
// precision); ".0" is added when it has no point.
bool TakeSyncDefaultDecimal(const std::string& text, double max, bool single, std::string& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || *end != '\0') return false;
  const double checked = single ? static_cast<double>(static_cast<float>(value)) : value;
  if (checked < 0 || checked > (single ? static_cast<double>(static_cast<float>(max)) : max)) return false;
  out = text.find('.') == std::string::npos ? text + ".0" : text;
  return true;
}

}  // namespace

void SyncDefaultValues::Read(const std::string& iniPath) {
  const ulvo::RIniFile ini(iniPath);
  auto code = [&ini](const char* key, int& member, std::initializer_list<int> valid) {
    const int value = ini.GetInt(kSyncDefaultSection, std::string(key) + "_DEF", member);
    for (int v : valid) {
      if (v == value) member = value;
    }
  };
  code("QV_SYNC_TIME", qvTime, {1, 2, 3, 4});
  code("QV_SYNC_SIGNAL", qvSync, {0, 1, 2, 3});
  code("QV_SYNC_EST_VIEW", qvEstView, {1, 4});
  code("QV_EXP_TIMING", qvExpTiming, {1, 2, 3});
  code("QV_TRIGGER", triggerSelect, {1, 2});
  code("QV_TRIG1_INPUT", trig1Input, {1, 2});
  code("QV_TRIG2_INPUT", trig2Input, {1, 2});
  TakeSyncDefaultDecimal(ini.GetString(kSyncDefaultSection, "QV_TRIG_FILTER_DEF", triggerFilter),
                         kSyncDefaultFilterMax, true, triggerFilter);
  code("JD_SYNC_TIME", jdTime, {0, 1});
  code("JD_SYNC_SIGNAL", jdSync, {1, 4});
  code("JD_EXP_TIMING", jdExpTiming, {1, 2});
  code("FRAME_TIME", frameTime, {0, 1});
  code("VOKA_TRIG1_INPUT", vokaTrig1Input, {1, 2});
  TakeSyncDefaultDecimal(ini.GetString(kSyncDefaultSection, "VOKA_TRIG_DELAY_DEF", vokaTrigDelay),
                         kSyncDefaultDelayMax, false, vokaTrigDelay);
}

std::string CSyncDefaultSettingDlg::QvTimeText(int code) {
  switch (code) {
    case 1: return LoadString(210);
    case 2: return LoadString(211);
    case 3: return LoadString(230);
    case 4: return LoadString(1934);
    default: return {};
  }
}

std::string CSyncDefaultSettingDlg::QvSyncText(int code) {
  switch (code) {
    case 0: return LoadString(4150);
    case 1:
    case 3: return LoadString(215);
    case 2: return LoadString(214);
    default: return {};
  }
}

std::string CSyncDefaultSettingDlg::EstViewText(int code) {
  return code == 1 ? LoadString(4265) : code == 4 ? LoadString(4266) : std::string();
}

std::string CSyncDefaultSettingDlg::ExpTimingText(int code) {
  return code == 3 ? LoadString(899) : code == 1 ? LoadString(892) : code == 2 ? LoadString(893) : std::string();
}

std::string CSyncDefaultSettingDlg::JdTimeText(int code) {
  return code == 0 ? LoadString(210) : code == 1 ? LoadString(212) : std::string();
}

std::string CSyncDefaultSettingDlg::JdSyncText(int code) {
  return code == 1 ? LoadString(4150) : code == 4 ? LoadString(219) : std::string();
}

std::string CSyncDefaultSettingDlg::FrameTimeText(int code) {
  return code == 1 ? LoadString(833) : code == 0 ? LoadString(832) : std::string();
}

std::string CSyncDefaultSettingDlg::PolarityText(int code) {
  return code == 2 ? LoadString(171) : code == 1 ? LoadString(172) : std::string();
}

std::string CSyncDefaultSettingDlg::CurrentText(int code) {
  return code == 2 ? LoadString(107) : code == 1 ? LoadString(108) : std::string();
}

CSyncDefaultSettingDlg::CSyncDefaultSettingDlg(ISyncRecBar& bar, std::string iniPath, QWidget* parent)
    : CButtonLockDlg(kSyncDefaultTemplate, true, parent), bar_(bar), iniPath_(std::move(iniPath)) {
  setWindowTitle(tr("Default Setting"));
  auto* grid = new QGridLayout(this);
  auto* qv = new QGroupBox(tr("QV"), this);
  auto* qvGrid = new QGridLayout(qv);
  auto* jd = new QGroupBox(tr("jd"), this);
  auto* jdGrid = new QGridLayout(jd);
  auto* voka = new QGroupBox(tr("VOKA Eye"), this);
  auto* vokaGrid = new QGridLayout(voka);
  const struct {
    int id;
    const char* label;
    QGridLayout* where;
  } rows[] = {{1934, "QV Camera Time", qvGrid},         {1935, "QV Camera Sync", qvGrid},
              {1936, "QV EST VIEW Sync", qvGrid},       {1937, "QV Exposure Timing", qvGrid},
              {1938, "Trigger Select", qvGrid},         {1939, "TRIG1 Input", qvGrid},
              {1940, "TRIG2 Input", qvGrid},            {1941, "Trigger Filter", qvGrid},
              {1942, "FrameTime", qvGrid},              {1943, "jd Camera Time", jdGrid},
              {1944, "jd Camera Synchronous", jdGrid},  {1945, "jd Exposure Timing", jdGrid},
              {1946, "TRIG1 Input", vokaGrid},          {1947, "Trigger Delay", vokaGrid}};
  for (const auto& r : rows) {
    const int row = r.where->rowCount();
    r.where->addWidget(new QLabel(tr(r.label), this), row, 0);
    r.where->addWidget(WithId(new QLabel(this), r.id), row, 1);
  }
  grid->addWidget(qv, 0, 0, 2, 1);
  grid->addWidget(jd, 0, 1);
  grid->addWidget(voka, 1, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(AddPushButton(kIdOk, tr("Setting")));
  buttons->addWidget(AddPushButton(kIdCancel, tr("Cancel")));
  grid->addLayout(buttons, 2, 0, 1, 2);
  pivCheck = [this](const std::vector<CDevCtlDoc*>& docs, const std::string& ext, const std::string& reset) {
    TrigResetFszCheck check(docs, 0);
    check.estModeOverride = ext;
    check.trigSyncOverride = reset;
    if (check.Run()) return true;
    if (check.Confirm(this) != kIdYes) return false;
    check.Apply();
    return true;
  };
  cameraCheck = [this](const std::vector<CDevCtlDoc*>& docs, const std::string& ext, const std::string& reset) {
    StraddlingFszCheck check(docs, 0);
    check.estModeOverride = ext;
    check.trigSyncOverride = reset;
    if (check.Run()) return true;
    if (check.Confirm(this) != kIdYes) return false;
    check.Apply();
    return true;
  };
}

bool CSyncDefaultSettingDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  values.Read(iniPath_);
  const SyncDefaultValues& v = values;
  SetControlText(this, 1934, QvTimeText(v.qvTime));
  SetControlText(this, 1935, QvSyncText(v.qvSync));
  SetControlText(this, 1936, EstViewText(v.qvEstView));
  SetControlText(this, 1937, ExpTimingText(v.qvExpTiming));
  SetControlText(this, 1938, v.triggerSelect == 1 ? "TRIG1" : v.triggerSelect == 2 ? "TRIG2" : "");
  SetControlText(this, 1939, PolarityText(v.trig1Input));
  SetControlText(this, 1940, CurrentText(v.trig2Input));
  SetControlText(this, 1941, v.triggerFilter + "us");
  SetControlText(this, 1942, FrameTimeText(v.frameTime));
  SetControlText(this, 1943, JdTimeText(v.jdTime));
  SetControlText(this, 1944, JdSyncText(v.jdSync));
  SetControlText(this, 1945, ExpTimingText(v.jdExpTiming));
  SetControlText(this, 1946, PolarityText(v.vokaTrig1Input));
  SetControlText(this, 1947, v.vokaTrigDelay + "us");
  return true;
}

bool CSyncDefaultSettingDlg::DoOK() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct CursorBack {
    ~CursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  const std::vector<CDevCtlDoc*> docs = bar_.GetCameraDocs();
  const SyncDefaultValues& v = values;
  const std::string externalSync = QvSyncText(v.qvSync) != LoadString(4150) ? "ON" : "OFF";
  const std::string triggerReset = QvTimeText(v.qvTime) == LoadString(1934) ? "ON" : "OFF";
  const bool pivAgreed = !pivCheck || pivCheck(docs, externalSync, triggerReset);
  // The camera check runs whatever the PIV check answered; its Cancel keeps the dialog open.
  if (cameraCheck && !cameraCheck(docs, externalSync, triggerReset)) return false;
  if (!pivAgreed) return false;
  CIoParam io;
  io.SetNone();
  io.estSelect = v.qvSync;
  io.triggerSelect = v.triggerSelect;
  io.triggerJ1 = v.trig1Input;
  io.triggerJ3 = v.trig2Input;
  io.triggerFilter = v.triggerFilter;
  bar_.ApplyIoParam(io);
  bar_.SetVokaTrig1Input(v.vokaTrig1Input == 2 ? "POSI" : "NEGA");
  bar_.SetVokaTrigDelay(v.vokaTrigDelay);
  bar_.ApplyQvSyncSettings(v.qvTime, -1, v.qvEstView);
  bar_.SetQv8SyncSource(1);
  bar_.SetQvExposureTiming(v.qvExpTiming);
  bar_.SetWkExposureTiming(v.qvExpTiming);
  bar_.ApplyJdSyncSettings(v.jdTime, v.jdSync);
  bar_.SetJdExposureTiming(v.jdExpTiming);
  bar_.SetQvFrameTime(v.frameTime);
  bar_.SetWkFrameTime(v.frameTime);
  std::string refused;  // the JD cameras that refused are not reported here
  bar_.SetJdFrameTime(0, 1, v.frameTime, refused);
  bar_.RequestRefresh(0);
  bar_.UpdateAllDocLists();
  return true;
}

}  // namespace pelmora
