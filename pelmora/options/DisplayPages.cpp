#include "pelmora/options/DisplayPages.h"

#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace options_detail;

namespace {

constexpr int kOsdTemplate = 443, kWarningTemplate = 445;
constexpr int kComboDisplay = 1750, kComboFrameCount = 1751, kComboCafm = 1752, kComboDateTime = 1753,
              kComboDisplayMode = 1754, kComboRelTime = 1755;
const int kWarningBoxes[] = {1754, 1755, 1752, 1753, 1758};
constexpr int kCheckSound = 1756, kCheckWindow = 1757;

struct OsdItem {
  const char* value;
  int stringId;       // 0: the literal text
  const char* literal;
};

QString OsdItemText(const OsdItem& item) { return item.stringId ? Str(item.stringId) : QString::fromUtf8(item.literal); }

const std::vector<OsdItem>& OsdItems(int id) {
  static const std::vector<OsdItem> display = {{"NONE", 233, ""}, {"FRAME", 234, ""}, {"ALL", 235, ""}};
  static const std::vector<OsdItem> mode = {{"ALWAYS", 4006, ""}, {"STOP", 4007, ""}};
  static const std::vector<OsdItem> counter = {{"C", 236, ""}, {"O", 237, ""}, {"P", 239, ""}, {"A", 238, ""}};
  static const std::vector<OsdItem> relTime = {{"0", 4086, ""}, {"1", 4087, ""}};
  static const std::vector<OsdItem> dateTime = {{"TRIG", 0, "Trigger"}, {"CRNT", 0, "Current"}};
  static const std::vector<OsdItem> cafm = {{"OFF", 0, "OFF"}, {"ON", 245, ""}, {"BLK", 246, ""}};
  switch (id) {
    case kComboDisplay: return display;
    case kComboDisplayMode: return mode;
    case kComboFrameCount: return counter;
    case kComboRelTime: return relTime;
    case kComboDateTime: return dateTime;
    default: return cafm;
  }
}

}  // namespace

COsdSettingPage::COsdSettingPage(int mode, QWidget* parent) : CCommonBasePage(kOsdTemplate, 0, mode, parent) {
  auto* box = AddGroup(this, Grid(), 0, {}, 0, 0);
  const struct {
    int id;
    const char* label;
  } rows[] = {{kComboDisplay, "On screen display"},
              {kComboDisplayMode, "OSD Display Mode"},
              {kComboFrameCount, "Frame Counter Display"},
              {kComboRelTime, "Standard at frame relative time"},
              {kComboDateTime, "DATETIME Display when recording"},
              {kComboCafm, "CAFM"}};
  int row = 0;
  for (const auto& r : rows) {
    AddLabel(box, 0, tr(r.label), row);
    connect(AddCombo(box, r.id, row++), qOverload<int>(&QComboBox::activated), this, [this, id = r.id] { OnSelChange(id); });
  }
}

bool COsdSettingPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  auto fill = [this](int id, const std::string& value) {
    auto* combo = Control<QComboBox>(this, id);
    combo->clear();
    QString shown;
    for (const OsdItem& item : OsdItems(id)) {
      if (value == item.value) shown = OsdItemText(item);
    }
    // "N" shows as the frame counter text.
    if (id == kComboFrameCount && value == "N") shown = Str(236);
    if (value.empty() || value == "---" || shown.isEmpty()) combo->addItem(QStringLiteral("---"));
    for (const OsdItem& item : OsdItems(id)) combo->addItem(OsdItemText(item));
    combo->setCurrentIndex(shown.isEmpty() ? (value == "---" ? 0 : -1) : combo->findText(shown));
    if (value.empty()) combo->setEnabled(false);
  };
  fill(kComboDisplay, display);
  fill(kComboFrameCount, frameCount);
  fill(kComboCafm, cafm);
  fill(kComboDateTime, dateTime);
  fill(kComboDisplayMode, displayMode);
  // The relative-time standard: -1 (the cameras differ) shows "---"; a value it does not know
  // shows nothing and disables the box.
  fill(kComboRelTime, relTime == 0 || relTime == 1 ? std::to_string(relTime) : relTime == -1 ? "---" : "");
  if (!StateAllowsValues()) EnableControls(false);
  return true;
}

void COsdSettingPage::EnableControls(bool enable) {
  for (int id : {kComboDisplay, kComboFrameCount, kComboCafm, kComboDateTime, kComboDisplayMode, kComboRelTime}) {
    EnableControl(this, id, enable);
  }
}

void COsdSettingPage::OnSelChange(int id) {
  const QString text = Q(ComboText(this, id));
  std::string value;
  bool matched = false;
  for (const OsdItem& item : OsdItems(id)) {
    if (text == OsdItemText(item)) value = item.value, matched = true;
  }
  switch (id) {
    case kComboDisplay: display = matched ? value : std::string(); break;
    case kComboDisplayMode: displayMode = matched ? value : "---"; break;
    case kComboFrameCount: frameCount = matched ? value : "---"; break;
    case kComboDateTime: dateTime = matched ? value : "---"; break;
    case kComboCafm: cafm = matched ? value : "---"; break;
    case kComboRelTime:
      if (matched) relTime = std::stoi(value);
      break;
  }
}

CWarningDispSettingPage::CWarningDispSettingPage(int mode, QWidget* parent)
    : CCommonBasePage(kWarningTemplate, 0, mode, parent) {
  auto* box = AddGroup(this, Grid(), 0, {}, 0, 0);
  const char* labels[] = {"FRM RATE", "IRQ", "BATTERY", "RTC BATT", "Black Balance"};
  for (int i = 0; i < 5; ++i) {
    connect(AddCheck(box, kWarningBoxes[i], tr(labels[i]), i), &QCheckBox::clicked, this,
            [this, id = kWarningBoxes[i]] { OnCheck(id); });
  }
  connect(AddCheck(box, kCheckSound, tr("When warning, sound is sounded."), 5), &QCheckBox::clicked, this,
          [this] { OnCheck(kCheckSound); });
  connect(AddCheck(box, kCheckWindow, tr("When warning, The warning window is opened."), 6), &QCheckBox::clicked,
          this, [this] { OnCheck(kCheckWindow); });
}

int CWarningDispSettingPage::GetWarningMask() const {
  int mask = 0;
  for (int i = 0; i < 5; ++i) {
    if (states_[i] != 0) mask |= 1 << i;
  }
  return mask;
}

void CWarningDispSettingPage::SetWarningMask(int mask) {
  for (int i = 0; i < 5; ++i) states_[i] = (mask >> i) & 1;
}

void CWarningDispSettingPage::SetWarningStates(const std::vector<int>& states) {
  if (states.empty()) {
    m_bDisabled = true;
    return;
  }
  for (size_t i = 0; i < states.size() && i < 5; ++i) states_[i] = states[i];
}

bool CWarningDispSettingPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  for (int i = 0; i < 5; ++i) {
    auto* box = Control<QCheckBox>(this, kWarningBoxes[i]);
    if (states_[i] == 2) box->setTristate(true);
    box->setCheckState(states_[i] == 2 ? Qt::PartiallyChecked : states_[i] ? Qt::Checked : Qt::Unchecked);
  }
  SetChecked(this, kCheckSound, sound != 0);
  SetChecked(this, kCheckWindow, window != 0);
  if (m_nMode == 1) {
    ShowControl(this, kCheckSound, false);
    ShowControl(this, kCheckWindow, false);
  }
  if (!StateAllowsValues()) EnableControls(false);
  return true;
}

void CWarningDispSettingPage::EnableControls(bool enable) {
  for (int id : kWarningBoxes) EnableControl(this, id, enable);
}

void CWarningDispSettingPage::OnCheck(int id) {
  auto* box = Control<QCheckBox>(this, id);
  // Qt's order differs: off, indeterminate, on.
  const Qt::CheckState checked = box->checkState();
  const int state = checked == Qt::PartiallyChecked ? 2 : checked == Qt::Checked ? 1 : 0;
  if (id == kCheckSound) {
    sound = state;
  } else if (id == kCheckWindow) {
    window = state;
  } else {
    for (int i = 0; i < 5; ++i) {
      if (kWarningBoxes[i] == id) states_[i] = state;
    }
  }
}

}  // namespace pelmora
