#include "pelmora/options/SyncPages.h"

#include "pelmora/options/src/PageControls.h"
#include "pelmora/shell/StringTable.h"

namespace pelmora {

using namespace options_detail;

namespace {

constexpr int kSyncTemplate = 422, kExpTemplate = 429;
constexpr int kGroupQvTime = 1879, kGroupQvSync = 1880, kGroupJdTime = 1881, kGroupJdSync = 1882,
              kGroupEstView = 1883;
constexpr int kRadioTriggerReset = 1591, kRadioAEst = 1596;
constexpr int kComboQvExp = 1613, kComboJdExp = 1614, kComboWFrame = 2005, kComboWFrameSel = 2007;
constexpr int kLabelQvExp = 1887, kLabelJdExp = 1888, kLabelWFrame = 2095, kLabelWFrameSel = 2096;
constexpr int kStringNative = 899, kStringT3 = 892, kStringT4 = 893;

struct SyncRadio {
  int id;
  int value;
};
const SyncRadio kQvTimeRadios[] = {{1588, 1}, {1589, 2}, {1590, 3}, {1591, 4}};
const SyncRadio kJdTimeRadios[] = {{1592, 0}, {1593, 1}};
const SyncRadio kQvSyncRadios[] = {{1594, 1}, {1595, 4}, {1596, 5}};
const SyncRadio kJdSyncRadios[] = {{1597, 1}, {1598, 4}};
const SyncRadio kEstViewRadios[] = {{1900, 1}, {1901, 4}};

}  // namespace

CSyncSettingPage::CSyncSettingPage(bool optionsFlag, int mode, QWidget* parent)
    : CCommonBasePage(kSyncTemplate, 0, mode, parent), m_bOptions(optionsFlag) {
  auto* qvTimeBox = AddGroup(this, Grid(), kGroupQvTime, tr("QV Camera Time"), 0, 0);
  AddRadio(qvTimeBox, 1588, tr("Camera Internal Time"), 0);
  AddRadio(qvTimeBox, 1589, tr("QV-HUB Sync Time"), 1);
  AddRadio(qvTimeBox, 1590, tr("IRIG/K-HUB Time"), 2);
  AddRadio(qvTimeBox, 1591, tr("Trigger Reset"), 3);
  auto* qvSyncBox = AddGroup(this, Grid(), kGroupQvSync, tr("QV Camera Sync"), 1, 0);
  AddRadio(qvSyncBox, 1594, tr("Internal Sync"), 0);
  AddRadio(qvSyncBox, 1595, tr("EST Sync"), 1);
  AddRadio(qvSyncBox, 1596, tr("A-EST Sync(High accuracy)"), 2);
  auto* jdTimeBox = AddGroup(this, Grid(), kGroupJdTime, tr("jd Camera Time"), 0, 1);
  AddRadio(jdTimeBox, 1592, tr("Camera Internal Time"), 0);
  AddRadio(jdTimeBox, 1593, tr("IRIG Sync Time"), 1);
  auto* jdSyncBox = AddGroup(this, Grid(), kGroupJdSync, tr("jd Camera Sync"), 1, 1);
  AddRadio(jdSyncBox, 1597, tr("Internal Sync"), 0);
  AddRadio(jdSyncBox, 1598, tr("EST Sync"), 1);
  auto* estViewBox = AddGroup(this, Grid(), kGroupEstView, tr("QV EST VIEW Sync"), 2, 0);
  AddRadio(estViewBox, 1900, tr("OFF (Internal Sync)"), 0);
  AddRadio(estViewBox, 1901, tr("ON (EST/A-EST)"), 1);
  for (int id : {1588, 1589, 1590, 1591, 1592, 1593, 1594, 1595, 1596, 1597, 1598, 1900, 1901}) {
    connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this, [this, id] { OnRadio(id); });
  }
}

std::string CSyncSettingPage::FormatSyncText(int qvSync) {
  if (qvSync == 1) return "OFF";
  if (qvSync == 4 || qvSync == 5) return "ON";
  return {};
}

std::string CSyncSettingPage::FormatTimeText(int qvTime) {
  if (qvTime >= 1 && qvTime <= 3) return "OFF";
  if (qvTime == 4) return "ON";
  return {};
}

bool CSyncSettingPage::Qv8OrV6Open() const {
  const OptionSheetEnv* env = Env();
  return env && env->bar && !env->bar->Qv8AndV6Docs().empty();
}

bool CSyncSettingPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  const bool stateOk = m_nCamState == 4 || m_nCamState == 1;
  auto update = [this, stateOk](const auto& radios, int value) {
    bool enabled = stateOk && value != -2;
    for (const SyncRadio& r : radios) {
      SetChecked(this, r.id, r.value == value);
      EnableControl(this, r.id, enabled);
    }
  };
  update(kQvTimeRadios, qvTime);
  update(kJdTimeRadios, jdTime);
  // Values 2 to 4 show as "EST Sync".
  for (const SyncRadio& r : kQvSyncRadios) {
    SetChecked(this, r.id, r.value == qvSync || (r.id == 1595 && qvSync >= 2 && qvSync <= 4));
    EnableControl(this, r.id, stateOk && qvSync != -2);
  }
  update(kJdSyncRadios, jdSync);
  update(kEstViewRadios, qvEstView);
  const bool special = InConnectSheet() || Qv8OrV6Open();
  EnableControl(this, kRadioTriggerReset, stateOk && qvTime != -2 && special);
  EnableControl(this, kRadioAEst, stateOk && qvSync != -2 && special);
  const OptionSheetEnv* env = Env();
  if (env && env->jdGuiCompat) {
    for (int id : {1588, 1589, 1590, 1591, 1594, 1595, 1596, 1900, 1901, kGroupQvTime, kGroupQvSync, kGroupEstView}) {
      ShowControl(this, id, false);
    }
    MoveControlTo(this, kGroupJdTime, ControlWidget(this, kGroupQvTime));
    MoveControlTo(this, kGroupJdSync, ControlWidget(this, kGroupQvSync));
  }
  return true;
}

void CSyncSettingPage::EnableControls(bool enable) {
  for (int id : {1588, 1589, 1590, 1591, 1592, 1593, 1594, 1595, 1596, 1597, 1598, 1900, 1901}) {
    EnableControl(this, id, enable);
  }
}

void CSyncSettingPage::OnRadio(int id) {
  auto pick = [this, id](const auto& radios, int& member) {
    bool mine = false;
    for (const SyncRadio& r : radios) mine = mine || r.id == id;
    if (!mine) return;
    for (const SyncRadio& r : radios) {
      SetChecked(this, r.id, r.id == id);
      if (r.id == id) member = r.value;
    }
  };
  pick(kQvTimeRadios, qvTime);
  pick(kJdTimeRadios, jdTime);
  pick(kQvSyncRadios, qvSync);
  pick(kJdSyncRadios, jdSync);
  pick(kEstViewRadios, qvEstView);
}

bool CSyncSettingPage::OnApply() {
  if (!m_bOptions || qvTime != 4) {
    answer = -1;
    cameras.clear();
    agreed_.reset();
    return true;
  }
  const OptionSheetEnv* env = Env();
  TrigResetFszCheck check(env && env->bar ? env->bar->Qv8AndV6Docs() : std::vector<CDevCtlDoc*>{}, 0);
  check.estModeOverride = FormatSyncText(qvSync);
  check.trigSyncOverride = "ON";
  check.depthOverride.clear();
  cameras.clear();
  agreed_.reset();
  if (check.Run()) return true;
  answer = check.Confirm(this);
  if (answer == kIdYes) {
    // Only the cameras the check proposes a new frame for, not every camera it looked at.
    for (int i = 0; i < check.entries.GetCount(); ++i) cameras.push_back(check.entries.GetDoc(i));
    agreed_.emplace(check);
    return true;
  }
  return answer != kIdNo;
}

bool CSyncSettingPage::ApplyFrameSizes() { return answer != kIdYes || !agreed_ || agreed_->Apply(); }

CExpTimingSettingPage::CExpTimingSettingPage(bool optionsFlag, int mode, QWidget* parent)
    : CCommonBasePage(kExpTemplate, 0, mode, parent), m_bOptions(optionsFlag) {
  qvList = {LoadString(kStringNative), LoadString(kStringT3), LoadString(kStringT4)};
  jdList = {LoadString(kStringT3), LoadString(kStringT4)};
  auto* box = AddGroup(this, Grid(), 0, {}, 0, 0);
  AddLabel(box, kLabelQvExp, tr("QV Exposure Timing"), 0);
  AddLabel(box, kLabelJdExp, tr("jd Exposure Timing"), 1);
  AddLabel(box, kLabelWFrame, tr("DA-8 Frame Straddling"), 2);
  AddLabel(box, kLabelWFrameSel, tr("DA-8 Frame Straddling Disp"), 3);
  AddLabel(box, 0, tr("DA-8 Frame Straddling Time"), 4)->hide();
  int row = 0;
  for (int id : {kComboQvExp, kComboJdExp, kComboWFrame, kComboWFrameSel}) {
    connect(AddCombo(box, id, row++), qOverload<int>(&QComboBox::activated), this, [this, id] { OnSelChange(id); });
  }
  AddCombo(box, 2006, 4)->hide();
}

bool CExpTimingSettingPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  auto timingText = [](int code, bool qv) -> std::string {
    if (code == 3 && qv) return LoadString(kStringNative);
    if (code == 1) return LoadString(kStringT3);
    if (code == 2) return LoadString(kStringT4);
    if (code == -1) return "---";
    return {};
  };
  auto fillTiming = [this](int id, const std::string& current, const std::vector<std::string>& list) {
    auto* combo = Control<QComboBox>(this, id);
    combo->clear();
    if (current.empty() || current == "---") combo->addItem(QStringLiteral("---"));
    for (const std::string& item : list) combo->addItem(Q(item));
    combo->setCurrentIndex(combo->findText(Q(current)));
    if (current.empty()) combo->setEnabled(false);
  };
  fillTiming(kComboQvExp, timingText(qvTiming, true), qvList);
  fillTiming(kComboJdExp, timingText(jdTiming, false), jdList);
  const OptionSheetEnv* env = Env();
  const bool straddling = !m_bOptions || (env && env->bar && !env->bar->Qv8AndV6Docs().empty());
  auto* wFrameBox = Control<QComboBox>(this, kComboWFrame);
  auto* wSelBox = Control<QComboBox>(this, kComboWFrameSel);
  wFrameBox->clear();
  wSelBox->clear();
  if (straddling) {
    if (wFrame > 1) wFrameBox->addItem(QStringLiteral("---"));
    wFrameBox->addItems({QStringLiteral("ON"), QStringLiteral("OFF")});
    wFrameBox->setCurrentIndex(wFrame > 1 ? 0 : wFrame);
    if (wFrameSel > 2) wSelBox->addItem(QStringLiteral("---"));
    wSelBox->addItems({QStringLiteral("ANY"), QStringLiteral("1st"), QStringLiteral("2nd")});
    wSelBox->setCurrentIndex(wFrameSel > 2 ? 0 : wFrameSel);
  } else {
    wFrameBox->setEnabled(false);
    wSelBox->setEnabled(false);
  }
  if (m_nCamState == 2) {
    for (int id : {kComboQvExp, kComboJdExp, kComboWFrame}) EnableControl(this, id, false);
  } else if (m_nCamState != 1 && m_nCamState != 4) {
    EnableControls(false);
  }
  if (env && env->jdGuiCompat) {
    for (int id : {kLabelQvExp, kComboQvExp, kLabelWFrame, kComboWFrame, kLabelWFrameSel, kComboWFrameSel}) {
      ShowControl(this, id, false);
    }
    MoveControlTo(this, kLabelJdExp, ControlWidget(this, kLabelQvExp));
    MoveControlTo(this, kComboJdExp, ControlWidget(this, kComboQvExp));
  }
  return true;
}

void CExpTimingSettingPage::EnableControls(bool enable) {
  for (int id : {kComboQvExp, kComboJdExp, kComboWFrame, kComboWFrameSel}) EnableControl(this, id, enable);
}

void CExpTimingSettingPage::OnSelChange(int id) {
  const std::string text = ComboText(this, id);
  switch (id) {
    case kComboQvExp:
      qvTiming = text == LoadString(kStringNative) ? 3 : text == LoadString(kStringT3) ? 1
                 : text == LoadString(kStringT4)   ? 2
                 : text == "---"                   ? -1
                                                   : -2;
      break;
    case kComboJdExp:
      jdTiming = text == LoadString(kStringT3) ? 1 : text == LoadString(kStringT4) ? 2 : text == "---" ? -1 : -2;
      break;
    case kComboWFrame: wFrame = text == "OFF" ? 1 : text == "ON" ? 0 : 255; break;
    case kComboWFrameSel: wFrameSel = text == "ANY" ? 0 : text == "1st" ? 1 : text == "2nd" ? 2 : 255; break;
  }
}

bool CExpTimingSettingPage::OnApply() {
  if (!m_bOptions || wFrame != 0) {
    answer = -1;
    cameras.clear();
    agreed_.reset();
    return true;
  }
  const OptionSheetEnv* env = Env();
  StraddlingFszCheck check(env && env->bar ? env->bar->Qv8AndV6Docs() : std::vector<CDevCtlDoc*>{}, 0);
  check.estModeOverride = syncPage ? CSyncSettingPage::FormatSyncText(syncPage->qvSync) : std::string();
  check.trigSyncOverride = syncPage ? CSyncSettingPage::FormatTimeText(syncPage->qvTime) : std::string();
  check.recMethodOverride.clear();
  check.trecSwitchOverride.clear();
  check.wFrameOverride = "ON";
  cameras.clear();
  agreed_.reset();
  if (check.Run()) return true;
  answer = check.Confirm(this);
  if (answer == kIdYes) {
    for (int i = 0; i < check.proposals.GetCount(); ++i) cameras.push_back(check.proposals[i].doc);
    agreed_.emplace(check);
    return true;
  }
  return answer != kIdNo;
}

bool CExpTimingSettingPage::ApplyFrameSizes() { return answer != kIdYes || !agreed_ || agreed_->Apply(); }

}  // namespace pelmora
