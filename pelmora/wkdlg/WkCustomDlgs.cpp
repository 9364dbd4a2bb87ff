#include "pelmora/wkdlg/WkCustomDlgs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

#include "pelmora/wkdlg/WkNewFuncDlg.h"
#include "pelmora/wkdlg/WkBoxes.h"

namespace pelmora {
namespace {

QLineEdit* WkCustomEdit(QWidget* parent, int id) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QStringLiteral("id%1").arg(id));
  return edit;
}

QComboBox* WkCustomCombo(QWidget* parent, int id, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QStringLiteral("id%1").arg(id));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->addItems(items);
  return box;
}

void WkCustomShowText(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  if (index >= 0) {
    box->setCurrentIndex(index);
  } else {
    box->setCurrentIndex(-1);
    box->setEditText(text);
  }
}

QHBoxLayout* WkCustomButtons(CBaseDialog* dialog, bool readOnly) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(dialog->AddPushButton(1, QStringLiteral("OK")));
  QPushButton* cancel = dialog->AddPushButton(2, QStringLiteral("キャンセル"));
  row->addWidget(cancel);
  if (readOnly) cancel->hide();
  return row;
}

int WkCustomNumber(const QLineEdit* edit) { return std::atoi(edit->text().toStdString().c_str()); }

}  // namespace

CWKCstmDresDlg::CWKCstmDresDlg(const CCustomDresParam& value, bool readOnly, QWidget* parent)
    : CBaseDialog(529, parent), value_(value), readOnly_(readOnly) {
  setWindowTitle(QStringLiteral("カスタムドレス"));
  auto* form = new QFormLayout;
  count_ = WkCustomCombo(this, IDC_COUNT, {"1", "2", "3"});
  form->addRow(QStringLiteral("ドレススロープ数(1～3)"), count_);
  for (int i = 0; i < kMaxSlopes; ++i) {
    slopes_[i] = WkCustomEdit(this, kSlopeIds[i]);
    lengths_[i] = WkCustomEdit(this, kLengthIds[i]);
    form->addRow(QStringLiteral("傾き[%1]").arg(i + 1), slopes_[i]);
    form->addRow(QStringLiteral("長さ[%1]").arg(i + 1), lengths_[i]);
  }
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(WkCustomButtons(this, readOnly));
}

bool CWKCstmDresDlg::OnInitDialog() {
  count_->setEnabled(!readOnly_);
  for (int i = 0; i < kMaxSlopes; ++i) {
    slopes_[i]->setEnabled(!readOnly_);
    lengths_[i]->setEnabled(!readOnly_);
  }
  WkCustomShowText(count_, QString::number(value_.slopeCount));
  for (int i = 0; i < kMaxSlopes && i < value_.slopeCount && i < static_cast<int>(value_.slopes.size()); ++i) {
    slopes_[i]->setText(QString::number(value_.slopes[static_cast<size_t>(i)].first));
    lengths_[i]->setText(QString::number(value_.slopes[static_cast<size_t>(i)].second));
  }
  return true;
}

void CWKCstmDresDlg::OnOK() {
  if (readOnly_) {
    EndDialog(1);
    return;
  }
  const int count = std::atoi(count_->currentText().toStdString().c_str());
  // The dialog has three rows: a count beyond them would send rows nobody entered.
  if (count < 1 || count > kMaxSlopes) {
    ShowWkRefusal("ドレススロープ数は1～3で入力してください。", this);
    return;
  }
  std::vector<std::pair<int32_t, int32_t>> slopes;
  for (int i = 0; i < count; ++i) slopes.emplace_back(WkCustomNumber(slopes_[i]), WkCustomNumber(lengths_[i]));
  value_.slopeCount = count;
  value_.slopes = std::move(slopes);
  EndDialog(1);
}

CWKCstmImgTrgDlg::CWKCstmImgTrgDlg(const CItCustomParam& value, bool readOnly, QWidget* parent)
    : CBaseDialog(530, parent), value_(value), readOnly_(readOnly) {
  setWindowTitle(QStringLiteral("カスタムイメージトリガ"));
  auto* form = new QFormLayout;
  type_ = WkCustomCombo(this, IDC_TYPE, {"RATE", "DIST", "ABS"});
  over_ = WkCustomEdit(this, IDC_OVER);
  under_ = WkCustomEdit(this, IDC_UNDER);
  // The template's labels name the camera's fields as the camera spells them.
  auto label = [this](int id, const QString& text) {
    auto* shown = new QLabel(text, this);
    shown->setObjectName(QStringLiteral("id%1").arg(id));
    return shown;
  };
  form->addRow(label(kTypeLabel, QStringLiteral("type（“RATE”,”DIST”,”ABS”）")), type_);
  form->addRow(label(kOverLabel, QStringLiteral("over")), over_);
  form->addRow(label(kUnderLabel, QStringLiteral("under")), under_);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addLayout(WkCustomButtons(this, readOnly));
}

bool CWKCstmImgTrgDlg::OnInitDialog() {
  for (QWidget* w : {static_cast<QWidget*>(type_), static_cast<QWidget*>(over_), static_cast<QWidget*>(under_)})
    w->setEnabled(!readOnly_);
  WkCustomShowText(type_, QString::fromStdString(value_.type));
  over_->setText(QString::number(value_.over));
  under_->setText(QString::number(value_.under));
  return true;
}

void CWKCstmImgTrgDlg::OnOK() {
  if (!readOnly_) {
    const std::string type = type_->currentText().toStdString();
    value_.type = type;
    value_.over = static_cast<int16_t>(WkCustomNumber(over_));
    value_.under = static_cast<int16_t>(WkCustomNumber(under_));
  }
  EndDialog(1);
}

void InstallWkCustomDialogs() {
  CWkNewFuncDlg::DresDialog() = [](CCustomDresParam& copy, bool viewOnly, QWidget* parent) {
    CWKCstmDresDlg dialog(copy, viewOnly, parent);
    const int result = dialog.DoModal();
    if (result == 1) copy = dialog.Value();
    return result;
  };
  CWkNewFuncDlg::ImgTrgDialog() = [](CItCustomParam& copy, bool viewOnly, QWidget* parent) {
    CWKCstmImgTrgDlg dialog(copy, viewOnly, parent);
    const int result = dialog.DoModal();
    if (result == 1) copy = dialog.Value();
    return result;
  };
}

}  // namespace pelmora
