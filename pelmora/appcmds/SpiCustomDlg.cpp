#include "pelmora/appcmds/SpiCustomDlg.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

namespace {

// The rows' texts: row i is switch i of the superimpose settings.
constexpr int kRowStrings[CSpiParam::kCount] = {4137, 4138, 4139, 4140, 4141, 4142, 4143, 4144, 4145, 4149};

}  // namespace

CSpiCustomDlg::CSpiCustomDlg(CSpiParam& edited, CSpiParam& settings, std::function<void()> redraw, QWidget* parent)
    : CBaseDialog(kTemplateId, parent), edited_(edited), settings_(settings), saved_(edited), redraw_(std::move(redraw)) {
  setWindowTitle(tr("Select superimposed"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(tr("Please select the items to display."), this));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("id%1").arg(kList));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumWidth(100);
  column->addWidget(list_);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, tr("Cancel")));
  column->addLayout(buttons);
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnItemChanged(list_->row(item)); });
}

bool CSpiCustomDlg::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  ready_ = false;
  list_->clear();
  for (int i = 0; i < CSpiParam::kCount; ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(LoadString(kRowStrings[i])), list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(edited_.GetValue(i) != 0 ? Qt::Checked : Qt::Unchecked);
  }
  ready_ = true;
  return true;
}

void CSpiCustomDlg::CopyChecks() {
  for (int i = 0; i < CSpiParam::kCount && i < list_->count(); ++i) {
    edited_.SetValue(i, list_->item(i)->checkState() == Qt::Checked ? 1 : 0);
  }
}

void CSpiCustomDlg::OnItemChanged(int) {
  if (!ready_) return;
  CopyChecks();
  settings_ = edited_;
  if (redraw_) redraw_();
}

void CSpiCustomDlg::OnOK() {
  CopyChecks();
  EndDialog(1);
}

void CSpiCustomDlg::OnCancel() {
  settings_ = saved_;
  if (redraw_) redraw_();
  EndDialog(2);
}

}  // namespace pelmora
