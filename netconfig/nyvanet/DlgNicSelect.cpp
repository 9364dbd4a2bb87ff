#include "netconfig/nyvanet/DlgNicSelect.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "netconfig/nyvanet/Strings.h"

namespace nyvanet {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

CDlgNicSelect::CDlgNicSelect(QWidget* parent) : QDialog(parent) {
  setObjectName("id6000dialog");
  setWindowTitle(Q(Text(kCaption)));
  auto* top = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  auto* instruction = new QLabel(Q(Text(kInstruction)));
  instruction->setWordWrap(true);
  auto* restart = new QLabel(Q(Text(kRestart)));
  restart->setWordWrap(true);
  texts->addWidget(instruction);
  texts->addWidget(restart);
  top->addLayout(texts, 1);
  auto* buttons = new QVBoxLayout;
  auto* ok = new QPushButton(Q(Text(kOk)));
  ok->setObjectName("id1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Q(Text(kCancel)));
  cancel->setObjectName("id2");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addStretch();
  top->addLayout(buttons);

  list_ = new QTableWidget(0, 5);
  list_->setObjectName("id6000");
  QStringList titles;
  for (int i = 0; i < 5; ++i) titles << Q(Text(kColumnTitles + i));
  list_->setHorizontalHeaderLabels(titles);
  for (int i = 0; i < 5; ++i)
    list_->horizontalHeaderItem(i)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  const int widths[] = {250, 100, 100, 100, 60};
  for (int i = 0; i < 5; ++i) list_->setColumnWidth(i, widths[i]);
  list_->verticalHeader()->hide();
  list_->setShowGrid(true);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(list_, 1);
  resize(640, 320);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CDlgNicSelect::OnInitDialog() {
  list_->setRowCount(static_cast<int>(boards.size()));
  for (size_t i = 0; i < boards.size(); ++i) {
    const NicBoardInfo& b = boards[i];
    const int row = static_cast<int>(i);
    auto* name = new QTableWidgetItem(Q(b.name));
    name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
    const int16_t state = i < states.size() ? states[i] : -1;
    name->setCheckState(state == (windows2000 ? 0 : 1) ? Qt::Checked : Qt::Unchecked);
    list_->setItem(row, 0, name);
    list_->setItem(row, 1, new QTableWidgetItem(Q(b.ipAddress)));
    list_->setItem(row, 2, new QTableWidgetItem(Q(b.subnetMask)));
    list_->setItem(row, 3, new QTableWidgetItem(Q(b.gateway)));
    list_->setItem(row, 4, new QTableWidgetItem(b.mtu == -1 ? Q(Text(kDefaultMtu)) : QString::number(b.mtu)));
  }
  const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
  setWindowIcon(icon);
}

void CDlgNicSelect::OnOK() {
  states.resize(static_cast<size_t>(list_->rowCount()), -1);
  for (int row = 0; row < list_->rowCount(); ++row) {
    const bool ticked = list_->item(row, 0) && list_->item(row, 0)->checkState() == Qt::Checked;
    states[static_cast<size_t>(row)] = ticked ? (windows2000 ? 0 : 1) : -1;
  }
  accept();
}

}  // namespace nyvanet
