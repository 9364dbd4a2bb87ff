// CZeloChildFrame: the image-intensifier tool bar (dialog bar 388) whose controls act on every
// connected camera, the I.I. property dialog and information window, and the camera warnings
// (the I.I. protection warnings of code 6 among them).

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMetaObject>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "pelmora/camdocs/jd/JdIiTexts.h"
#include "pelmora/camdocs/jd/ZeloChildFrame.h"
#include "pelmora/camdocs/jd/ZeloChildFramePanelsHosts.h"
#include "pelmora/camdocs/jd/ZeloDoc.h"
#include "pelmora/devdoc/DevCtrlDialogFactory.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace pw = platform::window;

namespace {

constexpr int kZiGate = 1472;
constexpr int kZiGain = 1473;
constexpr int kZiReset = 1475;
constexpr int kZiModeIcon = 1477;
constexpr int kZiExposureMode = 1478;
constexpr int kZiPlayGate = 1505;
constexpr int kZiPlayGain = 1507;
constexpr int kZiPlayExposureMode = 1509;
constexpr int kZiFrequency = 1524;
constexpr int kZiInterval = 1525;
constexpr int kZiFrequencySpin = 1526;
constexpr int kZiIntervalSpin = 1527;
constexpr int kZiFrequencyMin = 1;
constexpr int kZiFrequencyMax = 16;
constexpr int kZiIntervalSpinMin = 50;
constexpr int kZiIntervalMin = 500;
constexpr int kZiIntervalMax = 9990000;
constexpr int kZiItemGate = 40;
constexpr int kZiItemGain = 41;
constexpr int kZiItemExposureMode = 42;
constexpr int kZiItemPlayGate = 45;
constexpr int kZiItemPlayGain = 46;
constexpr int kZiItemPlayExposureMode = 47;
constexpr int kZiParamIiStatus2 = 1085;
constexpr int kZiWarningIntensifier = 6;
constexpr int kZiStringInputError = 826;
constexpr int kZiStringFrequencyRange = 835;
constexpr int kZiStringIntervalRange = 836;
constexpr int kZiStringWarningFirst = 844;  // texts "1" to "4": strings 844 to 847

QWidget* ZiControl(int id) {
  QWidget* bar = CurrentZeloPanelHosts().iiBar;
  if (bar == nullptr) return nullptr;
  return bar->findChild<QWidget*>(QStringLiteral("id%1").arg(id));
}

QComboBox* ZiCombo(int id) { return qobject_cast<QComboBox*>(ZiControl(id)); }

std::string ZiEditText(int id) {
  if (auto* edit = qobject_cast<QLineEdit*>(ZiControl(id))) return edit->text().toStdString();
  return {};
}

void ZiSetText(int id, const std::string& text) {
  QWidget* control = ZiControl(id);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(QString::fromStdString(text));
  else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(QString::fromStdString(text));
}

// Before the tool bar's controls are locked: a disabled control that holds the keyboard focus
// hands it to the next widget, which may lie in another window and bring that window to the
// front. The camera's window takes the focus first.
void ZiKeepFocusIn(QWidget* frame) {
  QWidget* bar = CurrentZeloPanelHosts().iiBar;
  QWidget* focus = QApplication::focusWidget();
  if (frame != nullptr && bar != nullptr && focus != nullptr && bar->isAncestorOf(focus))
    frame->setFocus(Qt::OtherFocusReason);
}

void ZiEnable(std::initializer_list<int> ids, bool enable) {
  for (int id : ids)
    if (QWidget* control = ZiControl(id)) control->setEnabled(enable);
}

// A whole signed decimal number; false for anything else (the entry then counts as out of
// range).
bool ZiParseInt(const std::string& text, int64_t& value) {
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  value = parsed;
  return true;
}

std::vector<CDevCtlDoc*> ZiConnectedDocs(CDevCtlDoc* self) {
  std::vector<CDevCtlDoc*> docs;
  if (IDevFrameBar* bar = CurrentDevFrameHosts().bar) {
    for (CDevCtlDoc* doc : bar->GetCameraDocs())
      if (doc != nullptr && doc->IsCameraConnected()) docs.push_back(doc);
  } else if (self != nullptr && self->IsCameraConnected()) {
    docs.push_back(self);
  }
  return docs;
}

// Set on a gate or gain combo box whose entry before "CUSTOM" is one of the fixed values (the
// custom value that repeated it is not listed).
constexpr char kZiFixedBeforeCustom[] = "fixedBeforeCustom";

// The item just before "CUSTOM" in the combo box: it carries the camera's custom value, unless
// the list left that value out.
bool ZiIsCustomValueItem(const QComboBox* combo) {
  if (combo == nullptr || combo->property(kZiFixedBeforeCustom).toBool()) return false;
  const int next = combo->currentIndex() + 1;
  return next < combo->count() && combo->itemText(next) == QStringLiteral("CUSTOM") &&
         combo->currentText() != QStringLiteral("CUSTOM");
}

// A gate or gain list ends with the custom value and "CUSTOM". A custom value that repeats a
// fixed value is not offered a second time: the fixed entry stays and sets its own mode, and
// the custom value's entry before "CUSTOM" goes. Answers whether it went.
bool ZiDropCustomValueRepeatingAFixedOne(std::vector<std::string>& list) {
  if (list.size() < 2 || list.back() != "CUSTOM") return false;
  const auto custom = list.end() - 2;
  if (std::find(list.begin(), custom, *custom) == custom) return false;
  list.erase(custom);
  return true;
}

}  // namespace

// ---- values shown ----

bool CZeloChildFrame::ParseGateItem(const std::string& text, int64_t& nanoseconds) {
  return jdii::GateItemNanoseconds(text, nanoseconds);
}

std::string CZeloChildFrame::ExposureInputErrorText(const std::string& typed, int rangeStringId) {
  return FormatText("%s\n%s %s ", typed.c_str(), LoadString(kZiStringInputError).c_str(),
                    LoadString(rangeStringId).c_str());
}

void CZeloChildFrame::GetExposureSettings(int& frequency, int& interval) {
  if (CZeloDoc* doc = GetZeloDoc()) jdii::SplitMultiExposure(doc->GetMultiExposure(), frequency, interval);
}

void CZeloChildFrame::GetPlayExposureSettings(int& frequency, int& interval) {
  if (CZeloDoc* doc = GetZeloDoc()) jdii::SplitMultiExposure(doc->GetPlayMultiExposure(), frequency, interval);
}

void CZeloChildFrame::ShowExposureSettings() {
  int frequency = 0, interval = 0;
  GetExposureSettings(frequency, interval);
  ZiSetText(kZiFrequency, std::to_string(frequency));
  ZiSetText(kZiInterval, std::to_string(interval));
  if (auto* spin = qobject_cast<QSpinBox*>(ZiControl(kZiFrequencySpin)))
    spin->setRange(kZiFrequencyMin, kZiFrequencyMax);
  if (auto* spin = qobject_cast<QSpinBox*>(ZiControl(kZiIntervalSpin))) spin->setRange(kZiIntervalSpinMin, kZiIntervalMax);
}

void CZeloChildFrame::EnableIIControls(bool enable) {
  if (!enable) ZiKeepFocusIn(this);
  ZiEnable({kZiGate, kZiGain, kZiExposureMode, kZiFrequency, kZiInterval}, enable);
  if (!enable)
    for (int id : {kZiPlayGate, kZiPlayGain, kZiPlayExposureMode}) ZiSetText(id, "---");
}

void CZeloChildFrame::SetIIModeIcon(int icon) {
  if (QWidget* control = ZiControl(kZiModeIcon)) control->setProperty("modeIcon", icon);
}

void CZeloChildFrame::RefreshIIControl(int controlId) {
  CZeloDoc* doc = GetZeloDoc();
  QComboBox* combo = ZiCombo(controlId);
  if (doc == nullptr) return;
  std::vector<std::string> list;
  int enable = 0;
  int item = 0;
  switch (controlId) {
    case kZiGate:
      enable = doc->GetIIGateList(list);
      item = kZiItemGate;
      break;
    case kZiGain:
      enable = doc->GetIIGainList(list);
      item = kZiItemGain;
      break;
    case kZiExposureMode:
      enable = doc->GetExposureModeList(list);
      item = kZiItemExposureMode;
      ShowExposureSettings();
      break;
    default: return;
  }
  std::string current = doc->GetItemText(item);
  // A camera in its custom value shows the custom value's entry.
  if (current == "CUSTOM" && controlId != kZiExposureMode && list.size() >= 2 && list.back() == "CUSTOM")
    current = list[list.size() - 2];
  const bool fixedBeforeCustom = controlId != kZiExposureMode && ZiDropCustomValueRepeatingAFixedOne(list);
  if (combo != nullptr) combo->setProperty(kZiFixedBeforeCustom, fixedBeforeCustom);
  if (combo != nullptr && FillQuickSelectCombo(current, list, combo)) combo->setEnabled(enable != 0);
  EnableIIControls(enable != 0);
  if (QWidget* reset = ZiControl(kZiReset))
    reset->setEnabled(doc->IsRecSettingAvailable() && (doc->IsStateView() || doc->IsStateReady()));
}

void CZeloChildFrame::RefreshIIControls() {
  if (!IsActiveDoc() || !IsAttached()) return;
  for (int id : {kZiGate, kZiGain, kZiExposureMode}) RefreshIIControl(id);
}

void CZeloChildFrame::ShowIIPlayValue(int controlId) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr) return;
  std::string text;
  switch (controlId) {
    case kZiPlayGate:
      text = doc->GetItemText(kZiItemPlayGate);
      if (text == "CUSTOM") text = FormatText("%dns", static_cast<int>(doc->GetPlayIICustomGate()));
      break;
    case kZiPlayGain:
      text = doc->GetItemText(kZiItemPlayGain);
      if (text == "CUSTOM") text = FormatText("%d", static_cast<int>(doc->GetPlayIICustomGain()));
      break;
    case kZiPlayExposureMode: text = doc->GetItemText(kZiItemPlayExposureMode); break;
    default: return;
  }
  ZiSetText(controlId, text);
}

void CZeloChildFrame::ShowIIPlayValues() {
  if (!IsActiveDoc() || !IsAttached()) return;
  for (int id : {kZiPlayGate, kZiPlayGain, kZiPlayExposureMode}) ShowIIPlayValue(id);
}

// ---- selections ----

void CZeloChildFrame::OnIIGateSelect() {
  CZeloDoc* doc = GetZeloDoc();
  QComboBox* combo = ZiCombo(kZiGate);
  if (doc == nullptr || combo == nullptr) return;
  ZiKeepFocusIn(this);
  combo->setEnabled(false);
  BeginWait();
  const std::vector<CDevCtlDoc*> docs = ZiConnectedDocs(doc);
  const std::string text = combo->currentText().toStdString();
  if (text == "CUSTOM") {
    DevDialogRequest request;
    request.dialog = DevDialog::IIGate;
    request.doc = doc;
    request.docs = docs;
    request.parent = this;
    request.text = doc->GetTimeUnitText();
    request.option = static_cast<int>(doc->GetIICustomGate());
    const DevDialogResult result = RunDevDialog(request);
    if (result.code == pw::IDOK) {
      // The unit the user chose is kept: the custom item is shown in it from now on.
      const int unit = result.text == "us" ? 1 : result.text == "ms" ? 2 : 0;
      for (CDevCtlDoc* target : docs) {
        target->SetRecListText("CUSTOM");
        target->SetRecLongValue(result.value);
        target->m_nTimeUnit = unit;
      }
    }
  } else if (ZiIsCustomValueItem(combo)) {
    int64_t ns = 0;
    if (ParseGateItem(text, ns) && ns >= INT32_MIN && ns <= INT32_MAX) {
      for (CDevCtlDoc* target : docs) {
        target->SetRecListText("CUSTOM");
        target->SetRecLongValue(static_cast<int32_t>(ns));
      }
    }
  } else {
    for (CDevCtlDoc* target : docs) target->SetRecListText(text);
  }
  RefreshIIControl(kZiGate);
  EndWait();
  combo->setEnabled(true);
}

void CZeloChildFrame::OnIIGainSelect() {
  CZeloDoc* doc = GetZeloDoc();
  QComboBox* combo = ZiCombo(kZiGain);
  if (doc == nullptr || combo == nullptr) return;
  ZiKeepFocusIn(this);
  combo->setEnabled(false);
  BeginWait();
  const std::vector<CDevCtlDoc*> docs = ZiConnectedDocs(doc);
  const std::string text = combo->currentText().toStdString();
  if (text == "CUSTOM") {
    DevDialogRequest request;
    request.dialog = DevDialog::IICustomGain;
    request.doc = doc;
    request.docs = docs;
    request.parent = this;
    request.option = doc->GetIICustomGain();
    const DevDialogResult result = RunDevDialog(request);
    if (result.code == pw::IDOK) {
      for (CDevCtlDoc* target : docs) {
        target->SetRecShortValueText("CUSTOM");
        target->SetRecDres(static_cast<int16_t>(result.value));
      }
    }
  } else if (ZiIsCustomValueItem(combo)) {
    int64_t value = 0;
    if (ZiParseInt(text, value) && value >= INT16_MIN && value <= INT16_MAX) {
      for (CDevCtlDoc* target : docs) {
        target->SetRecShortValueText("CUSTOM");
        target->SetRecDres(static_cast<int16_t>(value));
      }
    }
  } else {
    for (CDevCtlDoc* target : docs) target->SetRecShortValueText(text);
  }
  RefreshIIControl(kZiGain);
  EndWait();
  combo->setEnabled(true);
}

void CZeloChildFrame::OnExposureModeSelect() {
  CZeloDoc* doc = GetZeloDoc();
  QComboBox* combo = ZiCombo(kZiExposureMode);
  if (doc == nullptr || combo == nullptr) return;
  ZiKeepFocusIn(this);
  ZiEnable({kZiExposureMode, kZiFrequency, kZiInterval}, false);
  BeginWait();
  const std::string text = combo->currentText().toStdString();
  for (CDevCtlDoc* target : ZiConnectedDocs(doc)) target->SetRecSingleMulti(text);
  EndWait();
  ZiEnable({kZiExposureMode, kZiFrequency, kZiInterval}, true);
}

// ---- Frequency and Interval ----

void CZeloChildFrame::OnFrequencyKillFocus() { ApplyExposureEntry(true); }

void CZeloChildFrame::OnIntervalKillFocus() { ApplyExposureEntry(false); }

void CZeloChildFrame::ApplyExposureEntry(bool frequencyEntry) {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr || m_bExposureInputError != 0) return;
  int frequency = 0, interval = 0;
  GetExposureSettings(frequency, interval);
  const int editId = frequencyEntry ? kZiFrequency : kZiInterval;
  const int low = frequencyEntry ? kZiFrequencyMin : kZiIntervalMin;
  const int high = frequencyEntry ? kZiFrequencyMax : kZiIntervalMax;
  int& entered = frequencyEntry ? frequency : interval;
  const std::string typed = ZiEditText(editId);
  int64_t value = 0;
  if (!ZiParseInt(typed, value) || value < low || value > high) {
    const int rangeId = frequencyEntry ? kZiStringFrequencyRange : kZiStringIntervalRange;
    pw::messageBox(ExposureInputErrorText(typed, rangeId), {}, pw::MB_OK | pw::MB_ICONERROR, this);
    ZiSetText(editId, std::to_string(entered));
    return;
  }
  entered = static_cast<int>(value);
  ZiKeepFocusIn(this);
  ZiEnable({kZiExposureMode, kZiFrequency, kZiInterval}, false);
  BeginWait();
  const std::string text = FormatText("%d %d", frequency, interval);
  for (CDevCtlDoc* target : ZiConnectedDocs(doc)) target->SetRecDepthText(text);
  EndWait();
  ZiEnable({kZiExposureMode, kZiFrequency, kZiInterval}, true);
}

bool CZeloChildFrame::ApplyExposureOnEnter(QWidget* focus) {
  if (focus == nullptr) return false;
  const bool own = focus == ZiControl(kZiExposureMode) || focus == ZiControl(kZiFrequency) ||
                   focus == ZiControl(kZiInterval) ||
                   (focus->parentWidget() != nullptr && focus->parentWidget() == ZiControl(kZiExposureMode));
  CZeloDoc* doc = GetZeloDoc();
  if (!own || doc == nullptr) return false;
  int frequency = 0, interval = 0;
  GetExposureSettings(frequency, interval);
  // The error box moves the focus: the kill-focus checks stand aside while it is open.
  auto refuse = [this](int editId, const std::string& typed, int rangeId, int restore) {
    m_bExposureInputError = 1;
    pw::messageBox(ExposureInputErrorText(typed, rangeId), {}, pw::MB_OK | pw::MB_ICONERROR, this);
    m_bExposureInputError = 0;
    ZiSetText(editId, std::to_string(restore));
    return true;
  };
  const std::string typedF = ZiEditText(kZiFrequency);
  int64_t f = 0;
  if (!ZiParseInt(typedF, f) || f < kZiFrequencyMin || f > kZiFrequencyMax)
    return refuse(kZiFrequency, typedF, kZiStringFrequencyRange, frequency);
  const std::string typedI = ZiEditText(kZiInterval);
  int64_t i = 0;
  if (!ZiParseInt(typedI, i) || i < kZiIntervalMin || i > kZiIntervalMax)
    return refuse(kZiInterval, typedI, kZiStringIntervalRange, interval);
  const std::string text = FormatText("%d %d", static_cast<int>(f), static_cast<int>(i));
  for (CDevCtlDoc* target : ZiConnectedDocs(doc)) target->SetRecDepthText(text);
  return false;
}

// ---- reset, property, information window ----

void CZeloChildFrame::OnIIReset() {
  CZeloDoc* doc = GetZeloDoc();
  QWidget* button = ZiControl(kZiReset);
  ZiKeepFocusIn(this);
  if (button) button->setEnabled(false);
  BeginWait();
  BeginWait();
  for (CDevCtlDoc* target : ZiConnectedDocs(doc))
    if (auto* jd = dynamic_cast<CZeloDoc*>(target)) jd->ResetIntensifier();
  EndWait();
  EndWait();
  if (button) button->setEnabled(true);
}

void CZeloChildFrame::OnIIProperty() {
  CZeloDoc* doc = GetZeloDoc();
  if (doc == nullptr || !doc->IsRecSettingAvailable()) return;
  doc->InquireParam(kZiParamIiStatus2);
  const std::string text = doc->GetIrigSyncTextJd();
  if (text.empty()) return;
  DevDialogRequest request;
  request.dialog = DevDialog::IIProperty;
  request.doc = doc;
  request.parent = this;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    request.list.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  RunDevDialog(request);
}

CZeloChildFrame::LRESULT CZeloChildFrame::OnIIInfoMessage(UINT message, WPARAM, LPARAM) {
  if (message == kMsgIIInfo1) {
    delete m_pIIInfoDlg;
    m_pIIInfoDlg = nullptr;
    DevDialogRequest request;
    request.dialog = DevDialog::IIInfo;
    request.doc = GetZeloDoc();
    request.parent = this;
    const DevDialogResult result = RunDevDialog(request);
    m_pIIInfoDlg = result.window;
    if (m_pIIInfoDlg) m_pIIInfoDlg->show();
    return 0;
  }
  if (message == kMsgIIInfo2) {
    if (m_pIIInfoDlg) m_pIIInfoDlg->hide();
    // The Detail settings dialog's "I.I. Infomation" button is enabled again.
    if (m_pDetailDlg) {
      if (QWidget* button = m_pDetailDlg->findChild<QWidget*>(QStringLiteral("id1474"))) button->setEnabled(true);
    }
  }
  return 0;
}

void CZeloChildFrame::ForwardToIIInfo(UINT message, int node, int32_t value) {
  if (m_pIIInfoDlg == nullptr) return;
  // The information window takes the frame's events through its slot OnFrameMessage, at once.
  QMetaObject::invokeMethod(m_pIIInfoDlg, "OnFrameMessage", Qt::DirectConnection, Q_ARG(uint, message),
                            Q_ARG(int, node), Q_ARG(int, static_cast<int>(value)));
}

// ---- warnings ----

CZeloChildFrame::LRESULT CZeloChildFrame::OnCameraWarningMsg(WPARAM wParam, LPARAM lParam) {
  const ZeloFrameEvent event = zeloframe::UnpackEvent(kMsgCameraWarning, wParam, lParam);
  if (event.value == kZiWarningIntensifier) {
    for (const std::string& text : m_pendingList) {
      if (text.size() == 1 && text[0] >= '1' && text[0] <= '4')
        pw::messageBox(LoadString(kZiStringWarningFirst + (text[0] - '1')), {}, pw::MB_OK | pw::MB_ICONWARNING, this);
    }
    m_pendingList.clear();
  }
  return CDevCtrlChildFrame::OnCameraWarningMsg(wParam, lParam);
}

std::string CZeloChildFrame::FormatWarningLine(const std::string& line) {
  CZeloDoc* doc = GetZeloDoc();
  return FormatText("[%s]%s\n", doc ? doc->GetDisplayName().c_str() : "", line.c_str());
}

}  // namespace pelmora
