#include "pelmora/setdlg/UserCustomSettingDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "common/ui/UnsignedEditAttach.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kUserCustomTemplate = 504;
constexpr int kUcKindFactory = 1975, kUcKindUser = 1976, kUcKindCustom = 1977, kUcFrame = 2006;
constexpr int kUcNumber1 = 1978, kUcModeSetting = 1981, kUcModeEdit = 1982, kUcRead = 1983;
constexpr int kUcTrigFilter = 2001, kUcEstFilter = 2002, kUcDelay = 2005, kUcPhase = 1992;
constexpr double kUcFilterMax = 6553.5, kUcDelayMax = 15999999.9;
constexpr int kUcDocVoka = 0, kUcDocQv = 1, kUcDocWk = 5, kUcDocJd = 6;

const int kUcQvGroup[] = {1984, 1986, 1988, 1989, 1991, 1992, 1994, 1995, 1996, 1997, 1998, 1999, 2000, 2001, 2002};
const int kUcJdGroup[] = {1985, 1987, 1990, 1991};
const int kUcVokaGroup[] = {2135, 2005, 2007};
const int kUcSignalGroup[] = {1995, 1996, 1997, 1998, 1999, 2000, 2001, 2002};

// A combo box of the record and its member.
struct UcCombo {
  int id;
  int UserCustomSetting::*member;
  bool signal;  // part of the input-signal assignment
};
const UcCombo kUcCombos[] = {
    {1984, &UserCustomSetting::qvSyncTime, false},   {1986, &UserCustomSetting::qvSyncSignal, false},
    {1988, &UserCustomSetting::qvSyncTimeEstView, false}, {1989, &UserCustomSetting::qvExpTiming, false},
    {1995, &UserCustomSetting::triggerSelect, true}, {1997, &UserCustomSetting::triggerJ1, true},
    {1999, &UserCustomSetting::triggerJ3, true},     {1991, &UserCustomSetting::camFrameTime, false},
    {1996, &UserCustomSetting::estSelect, true},     {1998, &UserCustomSetting::estJ1, true},
    {2000, &UserCustomSetting::estJ3, true},         {1985, &UserCustomSetting::jdSyncTime, false},
    {1987, &UserCustomSetting::jdSyncSignal, false}, {1990, &UserCustomSetting::jdExpTiming, false},
    {1994, &UserCustomSetting::dateTimeMode, false}, {2135, &UserCustomSetting::vokaTrig1Input, true},
};
struct UcEdit {
  int id;
  std::string UserCustomSetting::*member;
  bool signal;
};
const UcEdit kUcEdits[] = {{kUcTrigFilter, &UserCustomSetting::triggerFilter, true},
                           {kUcEstFilter, &UserCustomSetting::estFilter, true},
                           {kUcPhase, &UserCustomSetting::exposurePhase, false},
                           {kUcDelay, &UserCustomSetting::vokaTrigDelay, true}};

std::string UcComboText(const QWidget* root, int id) {
  auto* combo = Control<QComboBox>(root, id);
  return combo && combo->currentIndex() >= 0 ? S(combo->currentText()) : std::string();
}

// The codes of the texts the lists were filled with: Posi 2, Nega 1; CRNT ON 2, CRNT OFF 1.
int UcPolarity(const std::string& text) {
  return text == LoadString(171) ? 2 : text == LoadString(172) ? 1 : -2;
}
int UcCurrent(const std::string& text) {
  return text == LoadString(107) ? 2 : text == LoadString(108) ? 1 : -2;
}

bool UcIsDa8(CDevCtlDoc* doc) { return doc && doc->GetDeviceTypeText().find("qv8") != std::string::npos; }

std::string UcTenth(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.1f", value);
  return text;
}

// A value fails when empty, when it reads as 0 without beginning with "0", or outside the range.
bool UcValueFails(const std::string& text, double max) {
  if (text.empty()) return true;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (value == 0 && text[0] != '0') return true;
  return end == text.c_str() || value < 0 || value > max;
}

}  // namespace

CUserCustomSettingDlg::CUserCustomSettingDlg(ISyncRecBar& bar, std::vector<CDevCtlDoc*> docs,
                                             std::vector<UserCustomSetting*> records, const CIoParamEx& userSignals,
                                             QWidget* parent)
    : CButtonLockDlg(kUserCustomTemplate, true, parent), bar_(bar), docs_(std::move(docs)), records_(std::move(records)) {
  setWindowTitle(tr("Custom Setting"));
  // The user record from the application's user input-signal assignment.
  const CIoParamEx& u = userSignals;
  user.triggerSelect = u.triggerSelect >= 1 && u.triggerSelect <= 4 ? u.triggerSelect - 1 : -1;
  user.triggerJ1 = u.triggerJ1 == 2 ? 0 : 1;
  user.triggerJ3 = u.triggerJ3 == 1 ? 1 : 0;
  user.estSelect = u.estSelect == 3 ? 1 : 0;
  user.estJ1 = u.estJ1 == 2 ? 0 : 1;
  user.estJ3 = u.estJ3 == 2 ? 0 : 1;
  user.triggerFilter = u.triggerFilter;
  user.estFilter = u.estFilter;
  user.vokaTrig1Input = u.GetVokaTrig1() == 2 ? 0 : 1;
  user.vokaTrigDelay = u.GetVokaTrigDelay();

  auto* grid = new QGridLayout(this);
  auto* top = new QGroupBox(tr("Setting Number"), this);
  auto* topGrid = new QGridLayout(top);
  for (int i = 0; i < 3; ++i) {
    auto* button = WithId(new QRadioButton(QString::number(i + 1), top), kUcNumber1 + i);
    button->setAutoExclusive(false);
    topGrid->addWidget(button, 0, i);
    connect(button, &QRadioButton::clicked, this, [this, i] { SelectNumber(i); });
  }
  auto* modeBox = new QGroupBox(tr("Mode"), this);
  auto* modeGrid = new QGridLayout(modeBox);
  const char* modeNames[] = {"Setting", "Edit"};
  for (int i = 0; i < 2; ++i) {
    auto* button = WithId(new QRadioButton(tr(modeNames[i]), modeBox), kUcModeSetting + i);
    button->setAutoExclusive(false);
    modeGrid->addWidget(button, 0, i);
    connect(button, &QRadioButton::clicked, this, [this, i] { SelectMode(i); });
  }
  auto* readBox = new QGroupBox(tr("Camera parameter reading"), this);
  auto* readButton = WithId(new QPushButton(tr("Read"), readBox), kUcRead);
  (new QGridLayout(readBox))->addWidget(readButton, 0, 0);
  connect(readButton, &QPushButton::clicked, this, [this] { OnRead(); });
  grid->addWidget(top, 0, 0);
  grid->addWidget(modeBox, 0, 1);
  grid->addWidget(readBox, 0, 2);
  auto* values = new QGroupBox(this);
  auto* valueGrid = new QGridLayout(values);
  const struct {
    int id;
    const char* label;
    bool edit;
  } rows[] = {{1984, "QV Camera Time", false},     {1986, "QV Camera Sync", false},
              {1988, "QV EST VIEW Sync", false},   {1989, "QV Exposure Timing", false},
              {1991, "FrameTime", false},          {1992, "Exposure phase", true},
              {1994, "Display QV Video Time", false}, {1985, "jd Camera Time", false},
              {1987, "jd Camera Sync", false},     {1990, "jd Exposure Timing", false},
              {2135, "TRIG1 Input (VOKA Eye)", false}, {2005, "Trigger Delay", true}};
  int row = 0;
  for (const auto& r : rows) {
    valueGrid->addWidget(new QLabel(tr(r.label), values), row, 0);
    if (r.edit) {
      valueGrid->addWidget(WithId(new QLineEdit(values), r.id), row++, 1);
    } else {
      valueGrid->addWidget(WithId(new QComboBox(values), r.id), row++, 1);
    }
  }
  auto* delaySpin = WithId(new UpDown(-1, values), 2007);
  valueGrid->addWidget(delaySpin, row - 1, 2);
  grid->addWidget(values, 1, 0, 1, 2);
  auto* signalBox = WithId(new QGroupBox(tr("I/O Signal Setting"), this), kUcFrame);
  auto* signalGrid = new QGridLayout(signalBox);
  const char* kindNames[] = {"Factory Setting", "User Setting", "Custom Setting"};
  for (int i = 0; i < 3; ++i) {
    auto* button = WithId(new QRadioButton(tr(kindNames[i]), signalBox), kUcKindFactory + i);
    button->setAutoExclusive(false);
    signalGrid->addWidget(button, 0, i);
    connect(button, &QRadioButton::clicked, this, [this, i] { SelectKind(i, i != 2); });
  }
  const struct {
    int id;
    const char* label;
    bool edit;
    int spin;
  } signals_[] = {{1995, "Trigger Select", false, 0}, {1997, "TRIG1 Input", false, 0}, {1999, "TRIG2 Input", false, 0},
                  {2001, "Trigger Filter", true, 2003}, {1996, "EST Select", false, 0},  {1998, "EST1 Input", false, 0},
                  {2000, "EST2 Input", false, 0},       {2002, "EST Filter", true, 2004}};
  row = 1;
  for (const auto& s : signals_) {
    signalGrid->addWidget(new QLabel(tr(s.label), signalBox), row, 0);
    if (s.edit) {
      signalGrid->addWidget(WithId(new QLineEdit(signalBox), s.id), row, 1);
      auto* spin = WithId(new UpDown(-1, signalBox), s.spin);
      signalGrid->addWidget(spin, row, 2);
      connect(spin, &UpDown::deltaPos, this, [this, id = s.spin](int delta) { OnSpin(id, delta); });
    } else {
      signalGrid->addWidget(WithId(new QComboBox(signalBox), s.id), row, 1);
    }
    ++row;
  }
  connect(delaySpin, &UpDown::deltaPos, this, [this](int delta) { OnSpin(2007, delta); });
  grid->addWidget(signalBox, 1, 2);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(AddPushButton(kIdOk, tr("OK")));
  buttons->addWidget(AddPushButton(kIdCancel, tr("Close")));
  grid->addLayout(buttons, 2, 0, 1, 3);
}

void CUserCustomSettingDlg::FillLists() {
  CDevCtlDoc* jdDoc = nullptr;
  CDevCtlDoc* vokaDoc = nullptr;
  for (CDevCtlDoc* doc : docs_) {
    const int type = doc->GetDocType();
    if (type == kUcDocVoka) vokaFlag = true, vokaDoc = doc;
    if (type == kUcDocJd) jdFlag = true, jdDoc = doc;
    if (type == kUcDocQv || type == kUcDocWk) {
      qvFlag = true;
      // A DA-8 of the WK series is preferred; otherwise the last one.
      if (!(UcIsDa8(qvDoc_) && qvDoc_->GetDocType() == kUcDocWk)) qvDoc_ = doc;
    }
  }
  auto fill = [this](int id, std::vector<std::string> items) {
    auto* combo = Control<QComboBox>(this, id);
    combo->clear();
    for (const std::string& item : items) combo->addItem(Q(item));
  };
  const std::string posi = LoadString(171), nega = LoadString(172);
  if (jdDoc) {
    fill(1985, {LoadString(210), LoadString(212)});
    fill(1987, {LoadString(4150), LoadString(4096)});
    fill(1990, {LoadString(892), LoadString(893)});
    fill(1991, {LoadString(832), LoadString(833)});
  }
  if (vokaDoc) fill(2135, {posi, nega});
  if (qvDoc_) {
    const bool da8 = UcIsDa8(qvDoc_);
    std::vector<std::string> times = {LoadString(210), LoadString(211), LoadString(230)};
    if (da8) times.push_back(LoadString(1934));
    fill(1984, times);
    std::vector<std::string> syncs = {LoadString(4150), LoadString(4096)};
    if (da8) syncs.push_back(LoadString(1935));
    fill(1986, syncs);
    fill(1988, {LoadString(4265), LoadString(4266)});
    fill(1989, {LoadString(892), LoadString(893), LoadString(899)});
    std::vector<std::string> triggers = {"TRIG1", "TRIG2"};
    if (da8) triggers.insert(triggers.end(), {"ANY", "BOTH"});
    fill(1995, triggers);
    fill(1997, {posi, nega});
    fill(1999, {LoadString(107), LoadString(108)});
    fill(1991, {LoadString(832), LoadString(833)});
    fill(1996, {"EST1", "EST2"});
    fill(1998, {posi, nega});
    fill(2000, {posi, nega});
    fill(1994, {"Trigger", "Current"});
  }
}

void CUserCustomSettingDlg::ShowRecord(const UserCustomSetting& record, bool signalsOnly) {
  for (const UcCombo& c : kUcCombos) {
    if (signalsOnly && !c.signal) continue;
    if (auto* combo = Control<QComboBox>(this, c.id)) {
      const int position = record.*c.member;
      combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
    }
  }
  for (const UcEdit& e : kUcEdits) {
    if (signalsOnly && !e.signal) continue;
    SetControlText(this, e.id, record.*e.member);
  }
}

void CUserCustomSettingDlg::StoreShown(UserCustomSetting& record) {
  for (const UcCombo& c : kUcCombos) {
    auto* combo = Control<QComboBox>(this, c.id);
    const bool used = (c.id == 2135 ? vokaFlag : c.id == 1985 || c.id == 1987 || c.id == 1990 ? jdFlag
                                                : c.id == 1991 ? (qvFlag || jdFlag)
                                                               : qvFlag);
    if (used && combo) record.*c.member = combo->currentIndex();
  }
  if (qvFlag) {
    record.triggerFilter = ControlText(this, kUcTrigFilter);
    record.estFilter = ControlText(this, kUcEstFilter);
    record.exposurePhase = ControlText(this, kUcPhase);
  }
  if (vokaFlag) record.vokaTrigDelay = ControlText(this, kUcDelay);
}

bool CUserCustomSettingDlg::OnInitDialog() {
  CButtonLockDlg::OnInitDialog();
  FillLists();
  if (qvFlag || vokaFlag || jdFlag) ShowRecord(factory, false);
  if (qvFlag) {
    CreateUnsignedDecimalEdit(this, kUcTrigFilter, 0.0, kUcFilterMax, 6);
    CreateUnsignedDecimalEdit(this, kUcEstFilter, 0.0, kUcFilterMax, 6);
  }
  if (vokaFlag) CreateUnsignedDecimalEdit(this, kUcDelay, 0.0, kUcDelayMax, 10);
  kind = 0;
  SelectMode(0);
  SelectNumber(0);
  return true;
}

void CUserCustomSettingDlg::EnableGroups() {
  const bool edit = mode == 1;
  for (int id : kUcQvGroup) EnableControl(this, id, edit && qvFlag);
  for (int id : kUcJdGroup) EnableControl(this, id, edit && jdFlag);
  if (edit && qvFlag) EnableControl(this, 1991, true);
  for (int id : kUcVokaGroup) EnableControl(this, id, edit && vokaFlag);
  for (int id : kUcSignalGroup) EnableControl(this, id, kind == 2 && edit && qvFlag);
  for (int id : kUcVokaGroup) EnableControl(this, id, kind == 2 && edit && vokaFlag);
  EnableControl(this, kUcRead, kind == 2 && edit);
  for (int id : {kUcKindFactory, kUcKindUser, kUcKindCustom}) EnableControl(this, id, edit);
}

void CUserCustomSettingDlg::SelectKind(int newKind, bool show) {
  kind = newKind;
  for (int i = 0; i < 3; ++i) {
    if (auto* button = Control<QRadioButton>(this, kUcKindFactory + i)) button->setChecked(i == kind);
  }
  if ((qvFlag || vokaFlag) && show) ShowRecord(kind == 0 ? factory : kind == 1 ? user : Numbered(), true);
  EnableGroups();
}

void CUserCustomSettingDlg::SelectMode(int newMode) {
  mode = newMode;
  for (int i = 0; i < 2; ++i) {
    if (auto* button = Control<QRadioButton>(this, kUcModeSetting + i)) button->setChecked(i == mode);
  }
  if (auto* ok = Control<QPushButton>(this, kIdOk)) ok->setText(Q(LoadString(mode == 1 ? 4152 : 4151)));
  EnableGroups();
  if (mode == 1) {
    ShowControl(this, kUcFrame, qvFlag || vokaFlag);
    if (qvFlag || vokaFlag) {
      SelectKind(MatchingKind(), true);
    } else if (jdFlag) {
      SelectKind(2, true);
    }
  } else {
    ShowControl(this, kUcFrame, false);
    if (!records_.empty()) ShowRecord(Numbered(), false);
  }
}

void CUserCustomSettingDlg::SelectNumber(int newNumber) {
  if (newNumber < 0 || static_cast<size_t>(newNumber) >= records_.size()) return;
  number = newNumber;
  for (int i = 0; i < 3; ++i) {
    if (auto* button = Control<QRadioButton>(this, kUcNumber1 + i)) button->setChecked(i == number);
  }
  if (qvFlag || vokaFlag || jdFlag) ShowRecord(Numbered(), false);
  SelectKind(MatchingKind(), true);
}

int CUserCustomSettingDlg::MatchingKind() {
  UserCustomSetting shown = Numbered();
  StoreShown(shown);
  auto same = [&shown](const UserCustomSetting& r) {
    return shown.triggerSelect == r.triggerSelect && shown.triggerJ1 == r.triggerJ1 && shown.triggerJ3 == r.triggerJ3 &&
           shown.triggerFilter == r.triggerFilter && shown.estSelect == r.estSelect && shown.estJ1 == r.estJ1 &&
           shown.estJ3 == r.estJ3 && shown.estFilter == r.estFilter && shown.vokaTrig1Input == r.vokaTrig1Input &&
           shown.vokaTrigDelay == r.vokaTrigDelay;
  };
  if (same(factory)) return 0;
  if (same(user)) return 1;
  return 2;
}

void CUserCustomSettingDlg::OnSpin(int spinId, int delta) {
  const int editId = spinId == 2003 ? kUcTrigFilter : spinId == 2004 ? kUcEstFilter : kUcDelay;
  const double max = editId == kUcDelay ? kUcDelayMax : kUcFilterMax;
  double value = std::strtod(ControlText(this, editId).c_str(), nullptr) - delta * 0.1;
  value = std::clamp(value, 0.0, max);
  SetControlText(this, editId, UcTenth(value));
}

void CUserCustomSettingDlg::OnRead() {
  CDevCtlDoc* doc = activeDoc;
  // A combo box takes the item of the same text; without one its selection stays.
  auto pick = [this](int id, const std::string& text) {
    auto* combo = Control<QComboBox>(this, id);
    if (!combo) return;
    const int index = combo->findText(Q(text));
    if (index >= 0) combo->setCurrentIndex(index);
  };
  auto polarity = [](int code) { return code == 2 ? LoadString(171) : code == 1 ? LoadString(172) : std::string(); };
  if (doc && readCameras) {
    ISyncRecCameras& c = *readCameras;
    const int type = doc->GetDocType();
    if (type == kUcDocQv || type == kUcDocWk) {
      pick(1984, UcIsDa8(doc) && c.IsTriggerReset(doc) ? LoadString(1934) : c.CameraTimeText(doc));
      pick(1986, c.SyncSource(doc) == "CLK"         ? LoadString(1935)
                 : c.EstModeText(doc) == "OFF"       ? LoadString(4150)
                                                     : LoadString(4096));
      pick(1988, c.EstViewText(doc));
      pick(1989, c.ExposureTimingText(doc));
      pick(1991, c.FrameTimeText(doc));
      SetControlText(this, kUcPhase, c.ExposurePhaseText(doc));
      pick(1994, c.DisplayVideoTimeText(doc));
      const CIoParam io = c.Assignment(doc);
      pick(1995, CIoParamEx(io).FormatTriggerSelect());
      pick(1997, polarity(io.triggerJ1));
      pick(1998, polarity(io.estJ1));
      pick(2000, polarity(io.estJ3));
      pick(1999, io.triggerJ3 == 2 ? LoadString(107) : io.triggerJ3 == 1 ? LoadString(108) : std::string());
      pick(1996, io.estSelect == 2 ? "EST1" : io.estSelect == 3 || io.estSelect == 1 ? "EST2" : "");
      if (!io.triggerFilter.empty()) SetControlText(this, kUcTrigFilter, io.triggerFilter);
      if (!io.estFilter.empty()) SetControlText(this, kUcEstFilter, io.estFilter);
    } else if (type == kUcDocJd) {
      pick(1985, c.CameraTimeText(doc));
      pick(1987, c.EstModeText(doc) == "ON" ? LoadString(4096) : LoadString(4150));
      pick(1990, c.ExposureTimingText(doc));
      pick(1991, c.FrameTimeText(doc));
    } else if (type == kUcDocVoka) {
      pick(2135, c.VokaTrig1Text(doc));
      const std::string delay = c.TriggerDelayText(doc);
      if (delay != "---" && !delay.empty()) SetControlText(this, kUcDelay, delay);
    }
  }
  SelectKind(MatchingKind(), false);
}

bool CUserCustomSettingDlg::Validate() {
  struct Check {
    bool active;
    int id;
    double max;
    int message;
    bool integer;
  };
  const Check checks[] = {{qvFlag, kUcPhase, 359, 4095, true},
                          {qvFlag, kUcTrigFilter, kUcFilterMax, 240, false},
                          {qvFlag, kUcEstFilter, kUcFilterMax, 264, false},
                          {vokaFlag, kUcDelay, kUcDelayMax, 4276, false}};
  for (const Check& c : checks) {
    if (!c.active || !ControlWidget(this, c.id)) continue;
    if (!UcValueFails(ControlText(this, c.id), c.max)) continue;
    const std::string text = c.integer ? FormatText(LoadString(c.message).c_str(), 0, static_cast<int>(c.max))
                                       : FormatText(LoadString(c.message).c_str(), 0.0, c.max);
    pw::messageBox(text, LoadString(531), pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
    return false;
  }
  return true;
}

bool CUserCustomSettingDlg::DoOK() {
  if (!Validate()) return false;
  if (mode == 1) {
    StoreShown(Numbered());
  } else {
    Apply();
  }
  return false;
}

void CUserCustomSettingDlg::Apply() {
  EnableControl(this, kIdOk, false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string cameraSync = UcComboText(this, 1986);
  CIoParamEx io;
  io.SetNone();
  if (qvFlag) {
    io.ParseTriggerSelect(UcComboText(this, 1995));
    const std::string trig1 = UcComboText(this, 1997), est1 = UcComboText(this, 1998), est2 = UcComboText(this, 2000);
    io.triggerJ1 = UcPolarity(trig1);
    io.triggerJ3 = UcCurrent(UcComboText(this, 1999));
    io.triggerFilter = ControlText(this, kUcTrigFilter);
    io.ParseEstSelect(UcComboText(this, 1996));
    io.estJ1 = UcPolarity(est1);
    io.estJ3 = UcPolarity(est2);
    io.estFilter = ControlText(this, kUcEstFilter);
    if (cameraSync == LoadString(4150)) io.estSelect = -1;
    bar_.ApplyIoParam(io);
    bar_.SetQv8SyncSource(cameraSync == LoadString(1935) ? 5 : 0);
    const std::string time = UcComboText(this, 1984);
    const int timeCode = time == LoadString(210) ? 1 : time == LoadString(211) ? 2 : time == LoadString(230) ? 3
                         : time == LoadString(1934) ? 4 : -1;
    if (cameraSync == LoadString(4150)) {
      for (CDevCtlDoc* doc : docs_) {
        if (doc->GetDocType() == kUcDocQv) doc->SetEstModeText("OFF");
      }
    }
    const std::string view = UcComboText(this, 1988);
    const int viewCode = view == LoadString(4265) ? 1 : view == LoadString(4266) ? 4 : -1;
    bar_.ApplyQvSyncSettings(timeCode, -1, viewCode);
    const std::string exposure = UcComboText(this, 1989);
    const int expCode = exposure == LoadString(899) ? 3 : exposure == LoadString(892) ? 1
                        : exposure == LoadString(893) ? 2 : -1;
    if (expCode > 0) {
      bar_.SetQvExposureTiming(expCode);
      bar_.SetWkExposureTiming(expCode);
    }
    for (CDevCtlDoc* doc : docs_) {
      if (doc->GetDocType() == kUcDocQv) doc->SetExposurePhase(ControlText(this, kUcPhase));
    }
    const std::string frame = UcComboText(this, 1991);
    const int frameCode = frame == LoadString(833) ? 1 : frame == LoadString(832) ? 0 : -1;
    if (frameCode >= 0) {
      bar_.SetQvFrameTime(frameCode);
      bar_.SetWkFrameTime(frameCode);
    }
  }
  if (jdFlag) {
    const std::string time = UcComboText(this, 1985), sync = UcComboText(this, 1987), exposure = UcComboText(this, 1990);
    const int timeCode = time == LoadString(210) ? 0 : time == LoadString(212) ? 1 : -1;
    const int syncCode = sync == LoadString(4150) ? 1 : sync == LoadString(4096) ? 4 : -1;
    bar_.ApplyJdSyncSettings(timeCode, syncCode);
    const int expCode = exposure == LoadString(892) ? 1 : exposure == LoadString(893) ? 2 : -1;
    if (expCode > 0) bar_.SetJdExposureTiming(expCode);
    const std::string frame = UcComboText(this, 1991);
    const int frameCode = frame == LoadString(833) ? 1 : frame == LoadString(832) ? 0 : -1;
    std::string refused;  // not reported here
    if (frameCode >= 0) bar_.SetJdFrameTime(0, 1, frameCode, refused);
  }
  if (vokaFlag) {
    const int trig1 = UcPolarity(UcComboText(this, 2135));
    if (trig1 == 1 || trig1 == 2) bar_.SetVokaTrig1Input(FormatPolarity(trig1));
    bar_.SetVokaTrigDelay(ControlText(this, kUcDelay));
  }
  bar_.RequestRefresh(0);
  bar_.UpdateAllDocLists();
  QApplication::restoreOverrideCursor();
  EnableControl(this, kIdOk, true);
}

}  // namespace pelmora
