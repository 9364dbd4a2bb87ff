#include "pelmora/setdlg/IIInfoDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "common/ui/DialogControls.h"
#include "pelmora/camdocs/jd/JdIiTexts.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/devdoc/DevCtlDoc.h"
#include "pelmora/devdoc/DevCtrlChildFrame.h"
#include "pelmora/setdlg/GateDlg.h"
#include "pelmora/setdlg/IIBuddySpin.h"
#include "pelmora/setdlg/IICustomGainDlg.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr unsigned kIIInfoTemplate = 412;
constexpr int kIIInfoInputError = 826;
constexpr int kIIInfoFrequencyRange = 835;
constexpr int kIIInfoIntervalRange = 836;
constexpr int kIIInfoUnprotectQuestion = 849;
constexpr int kIIInfoWarningCaption = 850;
// Parameter ids the window writes and refreshes.
constexpr int kIIInfoParamGate = 2050;
constexpr int kIIInfoParamGateCustom = 2051;
constexpr int kIIInfoParamGain = 2052;
constexpr int kIIInfoParamGainCustom = 2053;
constexpr int kIIInfoParamExposureMode = 2054;
constexpr int kIIInfoParamMultiExposure = 2055;
constexpr int kIIInfoParamWarningLevel = 2058;
constexpr int kIIInfoParamProtectLevel = 2059;
constexpr int kIIInfoParamOverLight = 2060;
constexpr int kIIInfoParamAutoShutdown = 2061;
constexpr int kIIInfoParamTimeProtect = 2062;
constexpr int kIIInfoParamPlayGate = 3050;
constexpr int kIIInfoParamPlayGateCustom = 3051;
constexpr int kIIInfoParamPlayGain = 3052;
constexpr int kIIInfoParamPlayGainCustom = 3053;
constexpr int kIIInfoParamPlayExposureMode = 3054;

struct IIInfoSpinRow {
  int edit, spin, low, high;
  const char* label;
};
constexpr IIInfoSpinRow kIIInfoSpinRows[] = {
    {CII_InfoDlg::kIdFrequency, CII_InfoDlg::kIdFrequencySpin, 1, 16, "Frequency"},
    {CII_InfoDlg::kIdInterval, CII_InfoDlg::kIdIntervalSpin, 500, 9990000, "Interval(ns)"},
    {CII_InfoDlg::kIdTimeProtect, CII_InfoDlg::kIdTimeProtectSpin, 1, 60, "I.I.Time Protect(Min)"},
    {CII_InfoDlg::kIdProtectLevel, CII_InfoDlg::kIdProtectLevelSpin, 0, 999, "I.I.Protect Level"},
    {CII_InfoDlg::kIdWarningLevel, CII_InfoDlg::kIdWarningLevelSpin, 0, 999, "I.I.Warning Level"},
};

// The controls the enabling rule switches.
constexpr int kIIInfoInputs[] = {1479, 1480, 1481, 1510, 1511, 1512, 1513, 1514, 1515,
                                 1516, 1517, 1518, 1519, 1520, 1521};

int IIInfoInt(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// An edit's number as the camera takes it; false when it does not fit an int (a longer number
// would otherwise reach the camera as some other value).
bool IIInfoFieldValue(const std::string& text, int& value) {
  errno = 0;
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  value = static_cast<int>(number);
  return true;
}

}  // namespace

CII_InfoDlg::CII_InfoDlg(CDevCtlDoc* doc, CDevCtrlChildFrame* frame, QWidget* parent)
    : CBaseDialog(kIIInfoTemplate, parent), m_pDoc(doc), m_pFrame(frame) {
  BuildControls();
}

void CII_InfoDlg::BuildControls() {
  setWindowTitle(tr("I.I. Information"));
  auto* layout = new QVBoxLayout(this);
  auto* rec = new QGroupBox(tr("Recording Parameters"), this);
  auto* grid = new QGridLayout(rec);
  int row = 0;
  auto addCombo = [&](int id, const char* label) {
    auto* combo = WithId(new QComboBox(rec), id);
    grid->addWidget(new QLabel(tr(label), rec), row, 0);
    grid->addWidget(combo, row++, 1, 1, 2);
    if (id == kIdExposureMode) {
      connect(combo, &QComboBox::activated, this, [this, combo](int) { WriteValue(kIdExposureMode, S(combo->currentText())); });
    } else {
      connect(combo, &QComboBox::activated, this, [this, id](int index) { WriteValue(id, std::to_string(index)); });
    }
  };
  addCombo(kIdGate, "I.I.Gate");
  addCombo(kIdGain, "I.I.Gain");
  addCombo(kIdExposureMode, "ExposureMode");
  const auto digits = QRegularExpression(QStringLiteral("[0-9]*"));
  for (const IIInfoSpinRow& r : kIIInfoSpinRows) {
    auto* edit = WithId(new QLineEdit(rec), r.edit);
    edit->setAlignment(Qt::AlignRight);
    if (r.edit != kIdFrequency) edit->setValidator(new QRegularExpressionValidator(digits, edit));
    connect(edit, &QLineEdit::textChanged, this, [this] { OnEditChanged(); });
    grid->addWidget(new QLabel(tr(r.label), rec), row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(WithId(new CIIBuddySpin(edit, rec), r.spin), row++, 2);
  }
  auto addCheck = [&](int id, const char* label) {
    auto* box = WithId(new QCheckBox(QStringLiteral("ON/OFF"), rec), id);
    connect(box, &QCheckBox::clicked, this, [this, id] { OnCheckBox(id); });
    grid->addWidget(new QLabel(tr(label), rec), row, 0);
    grid->addWidget(box, row++, 1);
  };
  addCheck(kIdAutoShutdown, "I.I.Auto Shutdown");
  addCheck(kIdOverLight, "I.I.Over Light Protect");
  layout->addWidget(rec);

  auto* play = new QGroupBox(tr("Playback Parameters"), this);
  auto* playGrid = new QGridLayout(play);
  const std::pair<int, const char*> playRows[] = {{kIdPlayGate, "I.I.Gate"},
                                                  {kIdPlayGain, "I.I.Gain"},
                                                  {kIdPlayExposureMode, "ExposureMode"},
                                                  {kIdPlayFrequency, "Frequency"},
                                                  {kIdPlayInterval, "Interval(ns)"}};
  int playRow = 0;
  for (const auto& [id, label] : playRows) {
    playGrid->addWidget(new QLabel(tr(label), play), playRow, 0);
    playGrid->addWidget(WithId(new QLabel(play), id), playRow++, 1);
  }
  layout->addWidget(play);

  auto* buttons = new QHBoxLayout;
  auto* close = WithId(new QPushButton(tr("&Close"), this), kIdClose);
  auto* apply = WithId(new QPushButton(tr("&Apply"), this), kIdApply);
  for (QPushButton* b : {close, apply}) b->setAutoDefault(false);
  connect(close, &QPushButton::clicked, this, [this] { OnClose(); });
  connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(apply);
  layout->addLayout(buttons);
}

void CII_InfoDlg::SplitExposureTexts(const std::string& text, std::string& frequency, std::string& interval) {
  CDevCtrlChildFrame::SplitExposureTexts(text, frequency, interval);
}

// ---- showing ----

int CII_InfoDlg::FillList(int controlId, const std::string& select) {
  auto* combo = Control<QComboBox>(this, controlId);
  if (combo == nullptr || m_pDoc == nullptr) return 0;
  std::vector<std::string> list;
  int result = 0;
  switch (controlId) {
    case kIdGate: result = m_pDoc->GetIIGateList(list); break;
    case kIdGain: result = m_pDoc->GetIIGainList(list); break;
    case kIdExposureMode: result = m_pDoc->GetExposureModeList(list); break;
    default: return 0;
  }
  combo->clear();
  for (const std::string& item : list) combo->addItem(Q(item));
  // A value the list does not offer selects nothing, rather than the first entry.
  combo->setCurrentIndex(-1);
  if (select.empty()) {
    combo->setEnabled(false);
    return result;
  }
  const bool connected = m_pDoc->IsCameraConnected();
  combo->setEnabled(connected);
  if (!connected) return result;
  int index = combo->findText(Q(select), Qt::MatchExactly);
  // A camera on its custom gate or gain shows the custom value, the entry before "CUSTOM".
  if (select == "CUSTOM" && (controlId == kIdGate || controlId == kIdGain) && index > 0) --index;
  if (index >= 0) combo->setCurrentIndex(index);
  return result;
}

void CII_InfoDlg::FillGateList() { FillList(kIdGate, m_pDoc ? m_pDoc->GetIIGate() : std::string()); }

void CII_InfoDlg::FillGainList() { FillList(kIdGain, m_pDoc ? m_pDoc->GetIIGain() : std::string()); }

void CII_InfoDlg::ShowPlayGate() {
  if (m_pDoc == nullptr) return;
  std::string text = m_pDoc->GetPlayIIGate();
  if (text == "CUSTOM") text = FormatText("%dns", static_cast<int>(m_pDoc->GetPlayIICustomGate()));
  SetControlText(this, kIdPlayGate, text);
}

void CII_InfoDlg::ShowPlayGain() {
  if (m_pDoc == nullptr) return;
  std::string text = m_pDoc->GetPlayIIGain();
  if (text == "CUSTOM") text = FormatText("%d", static_cast<int>(m_pDoc->GetPlayIICustomGain()));
  SetControlText(this, kIdPlayGain, text);
}

void CII_InfoDlg::ShowExposureTexts() {
  if (m_pDoc == nullptr) return;
  std::string frequency, interval;
  SplitExposureTexts(m_pDoc->GetMultiExposure(), frequency, interval);
  SetControlText(this, kIdFrequency, frequency);
  SetControlText(this, kIdInterval, interval);
}

void CII_InfoDlg::ShowPlayExposureTexts() {
  if (m_pDoc == nullptr) return;
  std::string frequency, interval;
  SplitExposureTexts(m_pDoc->GetPlayMultiExposure(), frequency, interval);
  SetControlText(this, kIdPlayFrequency, frequency);
  SetControlText(this, kIdPlayInterval, interval);
}

std::string CII_InfoDlg::CurrentEditValue(int controlId) {
  if (m_pDoc == nullptr) return {};
  std::string frequency, interval;
  switch (controlId) {
    case kIdTimeProtect: return m_pDoc->GetIITimeProtect();
    case kIdWarningLevel: return m_pDoc->GetIIWarningLevel();
    case kIdProtectLevel: return m_pDoc->GetIIProtectLevel();
    case kIdFrequency:
    case kIdInterval:
      SplitExposureTexts(m_pDoc->GetMultiExposure(), frequency, interval);
      return controlId == kIdFrequency ? frequency : interval;
    default: return {};
  }
}

bool CII_InfoDlg::OnInitDialog() {
  if (m_pDoc == nullptr) return true;
  FillGateList();
  FillGainList();
  FillList(kIdExposureMode, m_pDoc->GetExposureMode());
  UpdateEnabling();
  ShowPlayGate();
  ShowPlayGain();
  SetControlText(this, kIdPlayExposureMode, m_pDoc->GetPlayExposureMode());
  ShowPlayExposureTexts();
  if (auto* box = Control<QCheckBox>(this, kIdOverLight)) box->setChecked(m_pDoc->GetIIOverLightProtect() != 0);
  if (auto* box = Control<QCheckBox>(this, kIdAutoShutdown)) box->setChecked(m_pDoc->GetIIAutoShutdown() != 0);
  for (const IIInfoSpinRow& r : kIIInfoSpinRows)
    if (auto* spin = Control<CIIBuddySpin>(this, r.spin)) spin->setRange(r.low, r.high);
  ShowExposureTexts();
  SetControlText(this, kIdTimeProtect, m_pDoc->GetIITimeProtect());
  SetControlText(this, kIdWarningLevel, m_pDoc->GetIIWarningLevel());
  SetControlText(this, kIdProtectLevel, m_pDoc->GetIIProtectLevel());
  EnableControl(this, kIdApply, false);
  return true;
}

void CII_InfoDlg::UpdateEnabling() {
  const bool enable = m_pDoc != nullptr && m_pDoc->IsRecSettingAvailable() &&
                      (m_pDoc->IsStateReady() || m_pDoc->IsStateView());
  for (int id : kIIInfoInputs) EnableControl(this, id, enable);
}

void CII_InfoDlg::OnEditChanged() {
  bool differs = false;
  for (int id : kEditSet) differs = differs || ControlText(this, id) != CurrentEditValue(id);
  EnableControl(this, kIdApply, differs);
}

// ---- writing ----

void CII_InfoDlg::NotifyFrame(int paramId) {
  if (m_pDoc == nullptr) return;
  if (m_pFrame == nullptr) {
    OnParamChanged(paramId);
    return;
  }
  pw::WPARAM wParam = 0;
  pw::LPARAM lParam = 0;
  PackFrameMessage(FrameMessageArgs{m_pDoc->m_nNode, paramId}, wParam, lParam);
  m_pFrame->OnFrameMessage(CDevCtrlChildFrame::kMsgParameterChanged, wParam, lParam);
}

void CII_InfoDlg::LockControl(bool busy, QWidget* control) {
  if (control == nullptr) return;
  if (m_pFrame != nullptr) m_pFrame->EnableCommandWindow(busy ? 1 : 0, control, false);
  else control->setEnabled(!busy);
}

int CII_InfoDlg::WriteGate(QComboBox* combo, int index, int& paramId) {
  const std::string item = S(combo->itemText(index));
  const bool customValueItem = index + 1 < combo->count() && combo->itemText(index + 1) == QStringLiteral("CUSTOM");
  if (item == "CUSTOM") {
    paramId = kIIInfoParamGateCustom;
    CGateDlg dialog(CGateDlg::kModeSingle, m_pDoc, this);
    dialog.SetTimeUnit(m_pDoc->GetTimeUnitText());
    dialog.m_gate = m_pDoc->GetIICustomGate();
    if (dialog.DoModal() != kIdOk) return 0;
    int result = m_pDoc->SetIIGate("CUSTOM");
    if (result != 0) result = m_pDoc->SetIICustomGate(dialog.GateNanoseconds());
    if (result != 0) m_pDoc->SetIIGateUnit(dialog.m_unit);
    return result;
  }
  if (customValueItem) {
    paramId = kIIInfoParamGateCustom;
    // The entry is the camera's custom time in its unit ("1.5us"): all its digits count.
    int64_t ns = 0;
    if (!jdii::GateItemNanoseconds(item, ns)) return 0;
    const int result = m_pDoc->SetIIGate("CUSTOM");
    return result != 0 ? m_pDoc->SetIICustomGate(static_cast<int32_t>(ns)) : 0;
  }
  paramId = kIIInfoParamGate;
  return m_pDoc->SetIIGate(item);
}

int CII_InfoDlg::WriteGain(QComboBox* combo, int index, int& paramId) {
  const std::string item = S(combo->itemText(index));
  const bool customValueItem = index + 1 < combo->count() && combo->itemText(index + 1) == QStringLiteral("CUSTOM");
  if (item == "CUSTOM") {
    paramId = kIIInfoParamGainCustom;
    CIICustomGainDlg dialog(CIICustomGainDlg::kModeSingle, m_pDoc, this);
    dialog.m_gain = m_pDoc->GetIICustomGain();
    if (dialog.DoModal() != kIdOk) return 0;
    const int result = m_pDoc->SetIIGain("CUSTOM");
    return result != 0 ? m_pDoc->SetIICustomGain(static_cast<int16_t>(dialog.m_gain)) : 0;
  }
  if (customValueItem) {
    paramId = kIIInfoParamGainCustom;
    const int result = m_pDoc->SetIIGain("CUSTOM");
    return result != 0 ? m_pDoc->SetIICustomGain(static_cast<int16_t>(IIInfoInt(item))) : 0;
  }
  paramId = kIIInfoParamGain;
  return m_pDoc->SetIIGain(item);
}

int CII_InfoDlg::WriteValue(int controlId, const std::string& text) {
  QWidget* close = ControlWidget(this, kIdClose);
  if (m_pDoc == nullptr) return 0;
  LockControl(true, close);
  int result = 0;
  int paramId = 0;
  std::string old;
  bool list = false;
  switch (controlId) {
    case kIdGate:
    case kIdGain: {
      list = true;
      old = controlId == kIdGate ? m_pDoc->GetIIGate() : m_pDoc->GetIIGain();
      auto* combo = Control<QComboBox>(this, controlId);
      const int index = IIInfoInt(text);
      paramId = controlId == kIdGate ? kIIInfoParamGate : kIIInfoParamGain;
      if (combo != nullptr && index >= 0 && index < combo->count())
        result = controlId == kIdGate ? WriteGate(combo, index, paramId) : WriteGain(combo, index, paramId);
      break;
    }
    case kIdExposureMode:
      list = true;
      old = m_pDoc->GetExposureMode();
      paramId = kIIInfoParamExposureMode;
      result = m_pDoc->SetExposureMode(text);
      break;
    case kIdTimeProtect:
    case kIdWarningLevel:
    case kIdProtectLevel: {
      old = CurrentEditValue(controlId);
      paramId = controlId == kIdTimeProtect    ? kIIInfoParamTimeProtect
                : controlId == kIdWarningLevel ? kIIInfoParamWarningLevel
                                               : kIIInfoParamProtectLevel;
      int value = 0;
      if (!IIInfoFieldValue(text, value)) break;
      if (controlId == kIdTimeProtect) result = m_pDoc->SetIITimeProtect(value);
      else if (controlId == kIdWarningLevel) result = m_pDoc->SetIIWarningLevel(value);
      else result = m_pDoc->SetIIProtectLevel(value);
      break;
    }
    case kIdFrequency:
    case kIdInterval: {
      std::string frequency, interval;
      SplitExposureTexts(m_pDoc->GetMultiExposure(), frequency, interval);
      const bool isFrequency = controlId == kIdFrequency;
      old = isFrequency ? frequency : interval;
      paramId = kIIInfoParamMultiExposure;
      if (!m_pDoc->IsRecSettingAvailable()) break;
      const int low = isFrequency ? kMinFrequency : kMinInterval;
      const int high = isFrequency ? kMaxFrequency : kMaxInterval;
      const long value = std::strtol(text.c_str(), nullptr, 10);
      if (value < low || value > high) {
        const int range = isFrequency ? kIIInfoFrequencyRange : kIIInfoIntervalRange;
        pw::messageBox(this, FormatText("%s\n%s %s ", text.c_str(), LoadString(kIIInfoInputError).c_str(),
                                        LoadString(range).c_str()),
                       {}, pw::MB_OK);
        break;
      }
      const std::string sent = isFrequency ? FormatText("%d %s", static_cast<int>(value), interval.c_str())
                                           : FormatText("%s %d", frequency.c_str(), static_cast<int>(value));
      result = m_pDoc->SetMultiExposure(sent);
      break;
    }
    default:
      LockControl(false, close);
      return 0;
  }
  if (result == 0) {
    if (list) FillList(controlId, old);
    else SetControlText(this, controlId, old);
  }
  NotifyFrame(paramId);
  LockControl(false, close);
  return result;
}

void CII_InfoDlg::OnApply() {
  // Every edit's text is taken before the first write: the camera's answer to the frequency
  // shows the interval again and would drop an interval typed beside it.
  std::vector<std::string> typed;
  for (int id : kEditSet) typed.push_back(ControlText(this, id));
  for (size_t i = 0; i < typed.size(); ++i) WriteValue(kEditSet[i], typed[i]);
  EnableControl(this, kIdApply, false);
}

void CII_InfoDlg::OnCheckBox(int controlId) {
  auto* box = Control<QCheckBox>(this, controlId);
  if (box == nullptr || m_pDoc == nullptr) return;
  const bool overLight = controlId == kIdOverLight;
  LockControl(true, box);
  const bool checked = box->isChecked();
  const bool cameraOn = (overLight ? m_pDoc->GetIIOverLightProtect() : m_pDoc->GetIIAutoShutdown()) != 0;
  if (!checked && cameraOn) {
    const int answer = pw::messageBox(this, LoadString(kIIInfoUnprotectQuestion), LoadString(kIIInfoWarningCaption),
                                      pw::MB_OKCANCEL | pw::MB_ICONWARNING);
    if (answer != pw::IDOK) {
      box->setChecked(true);
      LockControl(false, box);
      return;
    }
  }
  const int result = overLight ? m_pDoc->SetIIOverLightProtect(checked) : m_pDoc->SetIIAutoShutdown(checked);
  // A refused switch shows the camera's state again rather than the click.
  if (result == 0)
    box->setChecked((overLight ? m_pDoc->GetIIOverLightProtect() : m_pDoc->GetIIAutoShutdown()) != 0);
  LockControl(false, box);
}

// ---- notices ----

void CII_InfoDlg::OnFrameMessage(uint message, int, int value) {
  if (message == CDevCtrlChildFrame::kMsgParameterChanged) OnParamChanged(value);
  else if (message == CDevCtrlChildFrame::kMsgCameraModeChanged) UpdateEnabling();
}

void CII_InfoDlg::OnParamChanged(int paramId) {
  if (m_pDoc == nullptr) return;
  if (m_pDoc->IsActiveInFrame()) {
    switch (paramId) {
      case kIIInfoParamGate:
      case kIIInfoParamGateCustom: FillGateList(); break;
      case kIIInfoParamGain:
      case kIIInfoParamGainCustom: FillGainList(); break;
      case kIIInfoParamExposureMode: FillList(kIdExposureMode, m_pDoc->GetExposureMode()); break;
      case kIIInfoParamMultiExposure:
        ShowExposureTexts();
        ShowPlayExposureTexts();
        break;
      case kIIInfoParamWarningLevel: SetControlText(this, kIdWarningLevel, m_pDoc->GetIIWarningLevel()); break;
      case kIIInfoParamProtectLevel: SetControlText(this, kIdProtectLevel, m_pDoc->GetIIProtectLevel()); break;
      case kIIInfoParamOverLight:
        if (auto* box = Control<QCheckBox>(this, kIdOverLight)) box->setChecked(m_pDoc->GetIIOverLightProtect() != 0);
        break;
      case kIIInfoParamAutoShutdown:
        if (auto* box = Control<QCheckBox>(this, kIdAutoShutdown)) box->setChecked(m_pDoc->GetIIAutoShutdown() != 0);
        break;
      case kIIInfoParamTimeProtect: SetControlText(this, kIdTimeProtect, m_pDoc->GetIITimeProtect()); break;
      case kIIInfoParamPlayGate:
      case kIIInfoParamPlayGateCustom: ShowPlayGate(); break;
      case kIIInfoParamPlayGain:
      case kIIInfoParamPlayGainCustom: ShowPlayGain(); break;
      case kIIInfoParamPlayExposureMode:
        SetControlText(this, kIdPlayExposureMode, m_pDoc->GetPlayExposureMode());
        break;
      default: break;
    }
  }
  UpdateEnabling();
}

void CII_InfoDlg::OnClose() {
  auto* frame = dynamic_cast<CZeloChildFrame*>(m_pFrame);
  if (frame == nullptr) {
    hide();
    return;
  }
  // Posted: the frame hides this window and enables the Detail settings' button again.
  QTimer::singleShot(0, frame, [frame] { frame->OnZeloMessage(CZeloChildFrame::kMsgIIInfo2, 0, 0); });
}

void CII_InfoDlg::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Enter writes the edit it is typed in; it never presses a button.
    QWidget* focus = focusWidget();
    for (int id : kEditSet)
      if (focus != nullptr && focus == ControlWidget(this, id)) WriteValue(id, ControlText(this, id));
    event->accept();
    return;
  }
  if (key == Qt::Key_Escape) {
    event->accept();
    return;
  }
  CBaseDialog::keyPressEvent(event);
}

void CII_InfoDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnClose();
}

}  // namespace pelmora
