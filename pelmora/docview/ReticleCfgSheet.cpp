#include "pelmora/docview/ReticleCfgSheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "pelmora/docview/src/ControlIds.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

// The pages exist in English and Japanese.
QString T(const char* english, const char* japanese) {
  return QString::fromUtf8(CurrentLanguage() == kLangJapanese ? japanese : english);
}

}  // namespace

RetiCfgPNo::RetiCfgPNo(QWidget* parent) : QWidget(parent) {
  setObjectName(IdName(308));
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(T("Select Point No. after frame changed.", "フレーム変更後のポイントNo.の選択"), this);
  auto* inner = new QVBoxLayout(group);
  zero_ = new QRadioButton(T("Select Point No. 0.", "ポイントNo.0を選択する"), group);
  zero_->setObjectName(IdName(IDC_SELECT_ZERO));
  keep_ = new QRadioButton(T("Keep Point No. at previous frame.", "前フレームのポイントNo.を保持する"), group);
  keep_->setObjectName(IdName(IDC_KEEP));
  inner->addWidget(zero_);
  inner->addWidget(keep_);
  layout->addWidget(group);
  layout->addStretch();
  connect(zero_, &QRadioButton::clicked, this, [this] { value = 0; });
  connect(keep_, &QRadioButton::clicked, this, [this] { value = 1; });
}

void RetiCfgPNo::OnInitDialog() {
  zero_->setChecked(value == 0);
  keep_->setChecked(value != 0);
}

RetiCfgOutput::RetiCfgOutput(QWidget* parent) : QWidget(parent) {
  setObjectName(IdName(385));
  auto* layout = new QVBoxLayout(this);
  save_ = new QCheckBox(T("Save the RGB data of a coordinates point to the file.", "座標点のRGBデータをファイルに保存する"),
                        this);
  save_->setObjectName(IdName(IDC_SAVE_RGB));
  layout->addWidget(save_);
  layout->addStretch();
}

void RetiCfgOutput::OnInitDialog() { save_->setChecked(value == 1); }

void RetiCfgOutput::SaveData() { value = save_->isChecked() ? 1 : 0; }

ReticleCfgSheet::ReticleCfgSheet(int captionId, QWidget* parent, int firstPage) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(LoadString(captionId)));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  pointNo_ = new RetiCfgPNo(tabs_);
  output_ = new RetiCfgOutput(tabs_);
  tabs_->addTab(pointNo_, T("Point No. Settings", "ポイントNo.設定"));
  tabs_->addTab(output_, T("Save the RGB data", "RGBデータの保存"));
  tabs_->setCurrentIndex(firstPage == 1 ? 1 : 0);
  layout->addWidget(tabs_);
  // No Apply button: the values take effect when the caller reads them after OK.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(IdName(1));
  buttons->button(QDialogButtonBox::Cancel)->setText(T("Cancel", "キャンセル"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(IdName(2));
  connect(buttons, &QDialogButtonBox::accepted, this, &ReticleCfgSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ReticleCfgSheet::reject);
  layout->addWidget(buttons);
}

void ReticleCfgSheet::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    pointNo_->OnInitDialog();
    output_->OnInitDialog();
  }
  // Both tabs whole (the Japanese ones take more room than the pages).
  platform::window::keepTabsWhole(*tabs_);
  QDialog::showEvent(event);
}

void ReticleCfgSheet::accept() {
  output_->SaveData();
  QDialog::accept();
}

int ReticleCfgSheet::DoModal() { return exec(); }

bool RunReticleCfgSheet(QWidget* owner, int& selectType, int& saveRgb) {
  constexpr int kCaption = 522;
  ReticleCfgSheet sheet(kCaption, owner, 0);
  sheet.PointNoPage().value = selectType;
  sheet.OutputPage().value = saveRgb;
  if (sheet.DoModal() != QDialog::Accepted) return false;
  selectType = sheet.PointNoPage().value;
  saveRgb = sheet.OutputPage().value;
  return true;
}

}  // namespace pelmora
