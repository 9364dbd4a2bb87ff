#include "pelmora/options/CommonBasePage.h"

#include <QLabel>

#include "pelmora/options/src/PageControls.h"

namespace pelmora {

using namespace options_detail;

namespace {

constexpr int kIndicatorIconId = 1902;
constexpr int kIndicatorTextId = 1903;
constexpr int kStringEffective = 4093;
constexpr int kStringInvalid = 4094;
constexpr int kStringAttachFirst = 4125;
constexpr int kRadioEffective = 1842;
constexpr int kRadioInvalid = 1843;
constexpr int kConnectionTemplate = 470;
constexpr int kConnectionCaption = 4097;

}  // namespace

CCommonBasePage::CCommonBasePage(unsigned templateId, int captionId, int mode, QWidget* parent)
    : COptionPage(templateId, captionId > 0 ? Str(captionId) : QString(), parent), m_nMode(mode) {
  auto* outer = new QVBoxLayout(this);
  auto* indicator = new QHBoxLayout();
  indicator->addWidget(WithId(new QLabel(this), kIndicatorIconId));
  auto* text = WithId(new QLabel(this), kIndicatorTextId);
  indicator->addWidget(text, 1);
  outer->addLayout(indicator);
  grid_ = new QGridLayout();
  outer->addLayout(grid_);
  outer->addStretch();
}

const OptionSheetEnv* CCommonBasePage::Env() const { return m_pSheet ? &m_pSheet->Env() : nullptr; }

bool CCommonBasePage::OnInitDialog() {
  COptionPage::OnInitDialog();
  if (m_nMode == 1) m_nCamState = 4;
  UpdateConnectIndicator();
  if (m_nMode != 1 && !m_bDisabled) HideConnectIndicator();
  return true;
}

void CCommonBasePage::UpdateConnectIndicator() {
  auto* text = Control<QLabel>(this, kIndicatorTextId);
  if (m_nMode == 1) {
    const OptionSheetEnv* env = Env();
    const bool on = env && env->workingConnectSwitch && *env->workingConnectSwitch != 0;
    if (text) text->setText(Str(on ? kStringEffective : kStringInvalid));
    indicatorIcon_ = on ? kIconEffective : kIconInvalid;
  } else {
    if (text) text->setText(Str(kStringAttachFirst));
    indicatorIcon_ = kIconNotConnected;
  }
  if (auto* icon = Control<QLabel>(this, kIndicatorIconId)) icon->setText(QStringLiteral("[%1]").arg(indicatorIcon_));
}

void CCommonBasePage::HideConnectIndicator() {
  ShowControl(this, kIndicatorIconId, false);
  ShowControl(this, kIndicatorTextId, false);
  indicatorIcon_ = 0;
}

void CCommonBasePage::OnSetActive() {
  if (ControlWidget(this, kIndicatorTextId)->isVisibleTo(this) || m_nMode == 1) UpdateConnectIndicator();
  if (m_bDisabled) EnableControls(false);
}

void CCommonBasePage::EnableControls(bool enable) {
  for (QWidget* child : findChildren<QWidget*>()) {
    const QString name = child->objectName();
    if (name == QStringLiteral("id%1").arg(kIndicatorIconId) || name == QStringLiteral("id%1").arg(kIndicatorTextId)) {
      continue;
    }
    if (qobject_cast<QGroupBox*>(child)) continue;
    child->setEnabled(enable);
  }
}

CConnectionSettingPage::CConnectionSettingPage(QWidget* parent)
    : CCommonBasePage(kConnectionTemplate, kConnectionCaption, 0, parent) {
  auto* box = AddGroup(this, Grid(), 0, {}, 0, 0);
  AddRadio(box, kRadioEffective, tr("EFFECTIVE: "), 0);
  AddLabel(box, 0, tr("I perform \"Settings at beginning of camera connection\" of Pelmora at the time of camera connection"), 0, 1);
  AddRadio(box, kRadioInvalid, tr("INVALIDITY: "), 1);
  AddLabel(box, 0, tr("The parameter of the camera is not changed at the beginning of the camera connection."), 1, 1);
  for (int id : {kRadioEffective, kRadioInvalid}) {
    connect(Control<QRadioButton>(this, id), &QRadioButton::clicked, this,
            [this, id] { CheckRadioIn(this, {kRadioEffective, kRadioInvalid}, id); });
  }
}

bool CConnectionSettingPage::OnInitDialog() {
  CCommonBasePage::OnInitDialog();
  const OptionSheetEnv* env = Env();
  const bool on = env && env->workingConnectSwitch && *env->workingConnectSwitch != 0;
  CheckRadioIn(this, {kRadioEffective, kRadioInvalid}, on ? kRadioEffective : kRadioInvalid);
  return true;
}

bool CConnectionSettingPage::OnKillActive() {
  const OptionSheetEnv* env = Env();
  if (env && env->workingConnectSwitch) *env->workingConnectSwitch = IsChecked(this, kRadioEffective) ? 1 : 0;
  return true;
}

}  // namespace pelmora
