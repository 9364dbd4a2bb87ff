#include "pelmora/options/InputSignalPage.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "common/ui/PasswordDlg.h"
#include "common/ui/UnsignedEditAttach.h"
#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

using namespace options_detail;
namespace pw = platform::window;

namespace {

constexpr int kIoTemplate = 423;
constexpr int kRadioFactory = 1818, kRadioUser = 1819, kRadioCustom = 1820;
constexpr int kComboEpo = 1597, kComboFault = 1605, kComboTrigSel = 1600, kComboTrig1 = 1601, kComboTrig2 = 1602,
              kComboArmStatus = 1606, kComboArmCommand = 1607, kComboEstSel = 1608, kComboEst1 = 1598,
              kComboEst2 = 1599, kComboVokaTrig1 = 1603;
constexpr int kEditTrigFilter = 1757, kSpinTrigFilter = 1758, kEditEstFilter = 1759, kSpinEstFilter = 1760,
              kEditDelay = 2136, kSpinDelay = 2137;
constexpr int kButtonRegister = 1816, kButtonRead = 1817;
constexpr int kStringPosi = 171, kStringNega = 172, kStringCrntOn = 107, kStringCrntOff = 108;
constexpr int kStringTrigFilterRange = 240, kStringEstFilterRange = 264, kStringDelayRange = 4276;
constexpr int kStringWarningCaption = 531;

const int kValueControls[] = {1597, 1600, 1601, 1602, 1757, 1758, 1759, 1760, 1606,
                              1605, 1607, 1608, 1598, 1599, 1603, 2136, 2137};
const int kStartTriggerControls[] = {1598, 1599, 1759, 1760, 1608};

// The polarity rows and their field in an assignment.
struct IoPolarityRow {
  int id;
  int CIoParam::*field;
};
const IoPolarityRow kIoPolarityRows[] = {{kComboEpo, &CIoParam::epo},         {kComboTrig1, &CIoParam::triggerJ1},
                                         {kComboEst1, &CIoParam::estJ1},      {kComboEst2, &CIoParam::estJ3},
                                         {kComboArmStatus, &CIoParam::armStatus},
                                         {kComboArmCommand, &CIoParam::armCommand},
                                         {kComboFault, &CIoParam::faultStatus}};

double IoEditMax(int editId) {
  return editId == kEditDelay ? CInputSignalSettingPage::kDelayMax : CInputSignalSettingPage::kFilterMax;
}

std::string FormatTenth(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%0.1f", value);
  return text;
}

// True with the value when the text reads as a number and lies inside 0 .. max.
bool IoValueInRange(const std::string& text, double max, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end != text.c_str() && value >= 0.0 && value <= max;
}

std::string& IoEditField(CIoParamEx& set, int editId, std::string& scratch) {
  if (editId == kEditTrigFilter) return set.triggerFilter;
  if (editId == kEditEstFilter) return set.estFilter;
  scratch = set.GetVokaTrigDelay();
  return scratch;
}

}  // namespace

CInputSignalSettingPage::CInputSignalSettingPage(int mode, QWidget* parent)
    : CCommonBasePage(kIoTemplate, 0, mode, parent) {
  // The caption is the tab's text.
  auto* modes = AddGroup(this, Grid(), 0, {}, 0, 0, 2);
  AddRadio(modes, kRadioFactory, tr("Factory Setting"), 0, 0);
  AddRadio(modes, kRadioUser, tr("User Setting"), 0, 1);
  AddRadio(modes, kRadioCustom, tr("Custom Setting"), 0, 2);
  AddButton(modes, kButtonRegister, tr("Register user setting "), 1, 1);
  AddButton(modes, kButtonRead, tr("Read user setting"), 1, 2);
  auto* values = AddGroup(this, Grid(), 0, {}, 1, 0, 2);
  const struct {
    int id;
    const char* label;
  } combos[] = {{kComboEpo, "EPO (Exposure Pulse Output)"}, {kComboFault, "FAULT Status"},
                {kComboTrigSel, "Trigger Select"},          {kComboTrig1, "TRIG1 Input"},
                {kComboTrig2, "TRIG2 Input"},               {kComboArmStatus, "ARM Status"},
                {kComboArmCommand, "ARM Command"},          {kComboEstSel, "EST Select"},
                {kComboEst1, "EST1 Input"},                 {kComboEst2, "EST2 Input"}};
  int row = 0;
  for (const auto& c : combos) {
    AddLabel(values, 0, tr(c.label), row);
    auto* combo = AddCombo(values, c.id, row++);
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, id = c.id] { OnComboChange(id); });
  }
  const struct {
    int edit, spin;
    const char* label;
  } edits[] = {{kEditTrigFilter, kSpinTrigFilter, "Trigger Filter"}, {kEditEstFilter, kSpinEstFilter, "EST Filter"}};
  for (const auto& e : edits) {
    AddLabel(values, 0, tr(e.label), row);
    AddEdit(values, e.edit, row);
    auto* spin = AddUpDown(values, e.spin, -1, row);
    AddLabel(values, 0, QStringLiteral("us"), row++, 3);
    connect(spin, &UpDown::deltaPos, this, [this, id = e.spin](int delta) { OnUpDown(id, delta); });
  }
  auto* voka = AddGroup(this, Grid(), 0, tr("VOKA Eye"), 2, 0, 2);
  AddLabel(voka, 0, tr("TRIG1 Input"), 0);
  connect(AddCombo(voka, kComboVokaTrig1, 0), qOverload<int>(&QComboBox::activated), this,
          [this] { OnComboChange(kComboVokaTrig1); });
  AddLabel(voka, 0, tr("Trigger Delay"), 1);
  AddEdit(voka, kEditDelay, 1);
  connect(AddUpDown(voka, kSpinDelay, -1, 1), &UpDown::deltaPos, this,
          [this](int delta) { OnUpDown(kSpinDelay, delta); });
  AddLabel(voka, 0, QStringLiteral("us"), 1, 3);
  for (int kind : {0, 1, 2}) {
    connect(Control<QRadioButton>(this, kRadioFactory + kind), &QRadioButton::clicked, this,
            [this, kind] { OnModeRadio(kind); });
  }
  connect(Control<QPushButton>(this, kButtonRegister), &QPushButton::clicked, this, [this] { OnRegister(); });
  connect(Control<QPushButton>(this, kButtonRead), &QPushButton::clicked, this, [this] { OnReadUser(); });
}

void CInputSignalSettingPage::EnableValueControls(bool enable) {
  for (int id : kValueControls) EnableControl(this, id, enable);
}

void CInputSignalSettingPage::EnableStartTrigger(bool enable) {
  for (int id : kStartTriggerControls) EnableControl(this, id, enable);
}

void CInputSignalSettingPage::EnableControls(bool enable) {
  for (int id : {kRadioFactory, kRadioUser, kRadioCustom}) EnableControl(this, id, enable);
  EnableValueControls(enable);
}

void CInputSignalSettingPage::SelectKind(int kind) {
  const int radio = kRadioFactory + kind;
  CheckRadioIn(this, {kRadioFactory, kRadioUser, kRadioCustom}, radio);
  if (QWidget* button = ControlWidget(this, radio)) button->setFocus();
  if (kind == 2) {
    EnableValueControls(true);
    EnableStartTrigger(m_nCamState == 4 || m_nCamState == 1);
  } else {
    EnableValueControls(false);
    EnableStartTrigger(false);
  }
  m_signalSet.setting = kind;
}

void CInputSignalSettingPage::ShowAssignment(const CIoParamEx& set) {
  bool anyValue = false;
  const QString posi = Str(kStringPosi), nega = Str(kStringNega);
  auto fill = [&](int id, int code, const std::vector<std::pair<QString, int>>& items, bool sorted) {
    auto* combo = Control<QComboBox>(this, id);
    if (!combo) return;
    combo->clear();
    if (code == -1) combo->addItem(QStringLiteral("---"));
    for (const auto& item : items) combo->addItem(item.first, item.second);
    if (sorted) combo->model()->sort(0);
    if (code == -2) {
      combo->setCurrentIndex(-1);
      combo->setEnabled(false);
      return;
    }
    QString text = QStringLiteral("---");
    for (const auto& item : items) {
      if (item.second == code) text = item.first;
    }
    combo->setCurrentIndex(combo->findText(text));
    anyValue = true;
  };
  const std::vector<std::pair<QString, int>> polarity = {{posi, 2}, {nega, 1}};
  fill(kComboEpo, set.epo, polarity, true);
  fill(kComboTrig1, set.triggerJ1, polarity, true);
  fill(kComboTrig2, set.triggerJ3, {{Str(kStringCrntOn), 2}, {Str(kStringCrntOff), 1}}, true);
  fill(kComboEst1, set.estJ1, polarity, true);
  fill(kComboEst2, set.estJ3, polarity, true);
  fill(kComboArmStatus, set.armStatus, polarity, true);
  fill(kComboArmCommand, set.armCommand, polarity, true);
  fill(kComboFault, set.faultStatus, polarity, true);
  std::vector<std::pair<QString, int>> triggers = {{QStringLiteral("TRIG1"), 1}, {QStringLiteral("TRIG2"), 2}};
  if (InConnectSheet() || offerAnyBoth) {
    triggers.push_back({QStringLiteral("ANY"), 3});
    triggers.push_back({QStringLiteral("BOTH"), 4});
  }
  fill(kComboTrigSel, set.triggerSelect, triggers, false);
  std::vector<std::pair<QString, int>> starts;
  if (set.estJ1 != -2) starts.push_back({QStringLiteral("EST1"), 2});
  if (set.estJ3 != -2) starts.push_back({QStringLiteral("EST2"), 3});
  fill(kComboEstSel, set.estSelect, starts, true);
  fill(kComboVokaTrig1, set.GetVokaTrig1(), polarity, true);
  auto edit = [&](int id, const std::string& text) {
    SetControlText(this, id, text);
    if (text.empty()) {
      EnableControl(this, id, false);
    } else {
      anyValue = true;
    }
  };
  edit(kEditTrigFilter, set.triggerFilter);
  edit(kEditEstFilter, set.estFilter);
  edit(kEditDelay, set.GetVokaTrigDelay());
  for (int id : {kRadioFactory, kRadioUser, kRadioCustom}) EnableControl(this, id, anyValue);
}

void CInputSignalSettingPage::UpdateButtons() {
  const bool differs = m_signalSet.setting == 2 && !Custom().IsEqualEx(m_signalSet.userSet);
  EnableControl(this, kButtonRegister, differs);
  EnableControl(this, kButtonRead, differs);
}

void CInputSignalSettingPage::OnModeRadio(int kind) {
  // Showing the assignment after selecting the kind keeps the signals the cameras do not have
  // disabled in the custom kind.
  SelectKind(kind);
  ShowAssignment(m_signalSet.GetIoParam(kind));
  UpdateButtons();
}

void CInputSignalSettingPage::OnComboChange(int id) {
  const std::string text = ComboText(this, id);
  CIoParamEx& custom = Custom();
  if (id == kComboTrigSel) {
    custom.ParseTriggerSelect(text);
  } else if (id == kComboEstSel) {
    custom.ParseEstSelect(text);
  } else if (id == kComboTrig2) {
    if (text == LoadString(kStringCrntOn)) custom.triggerJ3 = 2;
    if (text == LoadString(kStringCrntOff)) custom.triggerJ3 = 1;
  } else {
    const int code = text == LoadString(kStringPosi) ? 2 : text == LoadString(kStringNega) ? 1 : 0;
    if (code != 0) {
      if (id == kComboVokaTrig1) {
        custom.SetVokaTrig1(code);
      } else {
        for (const IoPolarityRow& row : kIoPolarityRows) {
          if (row.id == id) custom.*row.field = code;
        }
      }
    }
  }
  UpdateButtons();
}

void CInputSignalSettingPage::OnUpDown(int upDownId, int delta) {
  const int editId = upDownId == kSpinTrigFilter ? kEditTrigFilter : upDownId == kSpinEstFilter ? kEditEstFilter
                                                                                                 : kEditDelay;
  const double max = IoEditMax(editId);
  const std::string current = ControlText(this, editId);
  double value = 0;
  std::string text;
  if (editId == kEditDelay) {
    value = std::strtod(current.c_str(), nullptr) - 0.1 * delta;
    if (value < 0) value = 0;
    if (value > max) value = max;
    text = FormatTenth(value);
  } else {
    // The filters are computed in single precision.
    float single = std::strtof(current.c_str(), nullptr) - 0.1f * static_cast<float>(delta);
    if (single < 0) single = 0;
    if (single > static_cast<float>(max)) single = static_cast<float>(max);
    text = FormatTenth(single);
  }
  SetControlText(this, editId, text);
  if (editId == kEditTrigFilter) Custom().triggerFilter = text;
  if (editId == kEditEstFilter) Custom().estFilter = text;
  if (editId == kEditDelay) Custom().SetVokaTrigDelay(text);
  UpdateButtons();
}

bool CInputSignalSettingPage::OnEditKillFocus(int editId) {
  const QScopedValueRollback<bool> checking(checkingEdit_, true);
  const std::string text = ControlText(this, editId);
  const double max = IoEditMax(editId);
  double value = 0;
  if (text != "---" && !IoValueInRange(text, max, value)) {
    const int stringId = editId == kEditTrigFilter ? kStringTrigFilterRange
                         : editId == kEditEstFilter ? kStringEstFilterRange
                                                    : kStringDelayRange;
    pw::messageBox(FormatText(LoadString(stringId).c_str(), 0.0, max), LoadString(kStringWarningCaption),
                   pw::MB_OK | pw::MB_ICONWARNING, static_cast<QWidget*>(this));
    std::string scratch;
    SetControlText(this, editId, IoEditField(Custom(), editId, scratch));
    if (auto* edit = Control<QLineEdit>(this, editId)) {
      edit->setFocus();
      edit->selectAll();
    }
    return false;
  }
  const std::string stored = text == "---" ? text : FormatTenth(value);
  if (editId == kEditTrigFilter) Custom().triggerFilter = stored;
  if (editId == kEditEstFilter) Custom().estFilter = stored;
  if (editId == kEditDelay) Custom().SetVokaTrigDelay(stored);
  UpdateButtons();
  return true;
}

void CInputSignalSettingPage::OnRegister() {
  if (!m_password.empty()) {
    CPasswordDlg dialog(m_password, this);
    if (dialog.DoModal() != kIdOk) return;
  }
  m_signalSet.userSet.Assign(Custom());
  UpdateButtons();
}

void CInputSignalSettingPage::OnReadUser() {
  Custom().Assign(m_signalSet.userSet);
  ShowAssignment(m_signalSet.userSet);
  UpdateButtons();
}

int CInputSignalSettingPage::OnStartTriggerQuery(int wParam) const {
  if (wParam == -1 && m_signalSet.GetIoParam(m_signalSet.setting).estSelect == -1) return -1;
  return 0;
}

bool CInputSignalSettingPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  if (m_nMode == 0) {
    ShowControl(this, kButtonRegister, false);
    ShowControl(this, kButtonRead, false);
  }
  if (m_bDisabled) {
    for (int id : {kRadioFactory, kRadioUser, kRadioCustom}) EnableControl(this, id, false);
  } else {
    const int kind = m_signalSet.setting;
    SelectKind(kind);
    ShowAssignment(m_signalSet.GetIoParam(kind));
    UpdateButtons();
    if (!StateAllowsValues()) EnableControls(false);
  }
  CreateUnsignedDecimalEdit(this, kEditDelay, 0.0, kDelayMax, 10);
  CreateUnsignedDecimalEdit(this, kEditTrigFilter, 0.0, kFilterMax, 6);
  CreateUnsignedDecimalEdit(this, kEditEstFilter, 0.0, kFilterMax, 6);
  for (int id : {kEditDelay, kEditTrigFilter, kEditEstFilter}) {
    if (QWidget* edit = ControlWidget(this, id)) edit->installEventFilter(this);
  }
  return true;
}

bool CInputSignalSettingPage::eventFilter(QObject* watched, QEvent* event) {
  // The range message itself takes the focus from the edit: that is no leaving of the edit.
  if (event->type() == QEvent::FocusOut && !checkingEdit_ &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    const int id = watched->objectName().mid(2).toInt();
    if ((id == kEditTrigFilter || id == kEditEstFilter || id == kEditDelay) && !OnEditKillFocus(id)) {
      // Remembered until the events of this focus change are done.
      refusedEdit_ = id;
      QTimer::singleShot(0, this, [this] { refusedEdit_ = 0; });
    }
  }
  return CCommonBasePage::eventFilter(watched, event);
}

int CInputSignalSettingPage::FocusedControlId() const {
  if (focusedId != 0) return focusedId;
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !isAncestorOf(focus)) return 0;
  return focus->objectName().mid(2).toInt();
}

bool CInputSignalSettingPage::OnKillActive() {
  if (refusedEdit_ != 0) {
    // The edit already told the range and took its stored value back; the page stays, with
    // the focus back on the edit once the page shows again.
    if (auto* edit = Control<QLineEdit>(this, refusedEdit_)) {
      QTimer::singleShot(0, edit, [edit] {
        edit->setFocus();
        edit->selectAll();
      });
    }
    refusedEdit_ = 0;
    focusedId = 0;
    return false;
  }
  const int id = FocusedControlId();
  if (id == kEditTrigFilter || id == kEditEstFilter || id == kEditDelay) {
    const std::string text = ControlText(this, id);
    double value = 0;
    if (text != "---" && !IoValueInRange(text, IoEditMax(id), value)) {
      // The edit's own lose-focus handling tells the range and restores the stored value.
      OnEditKillFocus(id);
      focusedId = 0;
      return false;
    }
    const std::string stored = text == "---" ? text : FormatTenth(value);
    if (id == kEditTrigFilter) Custom().triggerFilter = stored;
    if (id == kEditEstFilter) Custom().estFilter = stored;
    if (id == kEditDelay) Custom().SetVokaTrigDelay(stored);
  }
  focusedId = 0;
  return true;
}

}  // namespace pelmora
