#include "pelmora/syncdisplay/ThmbLayoutSetDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace pelmora {

namespace {

namespace pw = platform::window;

QString Id(int id) { return QStringLiteral("id%1").arg(id); }

// An up-down control: two arrow buttons reporting a delta of -1 (up) or +1 (down).
QWidget* MakeSpin(QWidget* parent, int id, const std::function<void(int)>& notify) {
  auto* spin = new QWidget(parent);
  spin->setObjectName(Id(id));
  auto* column = new QVBoxLayout(spin);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* up = new QToolButton(spin);
  up->setArrowType(Qt::UpArrow);
  up->setObjectName("up");
  auto* down = new QToolButton(spin);
  down->setArrowType(Qt::DownArrow);
  down->setObjectName("down");
  column->addWidget(up);
  column->addWidget(down);
  QObject::connect(up, &QToolButton::clicked, spin, [notify] { notify(-1); });
  QObject::connect(down, &QToolButton::clicked, spin, [notify] { notify(1); });
  return spin;
}

// The number the text begins with; text that is no number counts as 0.
int NumberOf(const QString& text) { return static_cast<int>(std::strtol(text.toStdString().c_str(), nullptr, 10)); }

}  // namespace

CThmbLayoutSetDlg::CThmbLayoutSetDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(Id(487));
  setWindowTitle(tr("Layout Setting of Sync Display"));
  auto* outer = new QVBoxLayout(this);
  auto* layout = new QGroupBox(tr("Layout Setting of Sync Display"), this);
  auto* modes = new QVBoxLayout(layout);
  custom_ = new QRadioButton(tr("Custom"), layout);
  custom_->setObjectName(Id(kCustomButton));
  auto_ = new QRadioButton(tr("Auto"), layout);
  auto_->setObjectName(Id(kAutoButton));
  modes->addWidget(custom_);
  modes->addWidget(auto_);
  auto* settings = new QGroupBox(tr("Custom Setting ( Row / Column )"), layout);
  auto* grid = new QGridLayout(settings);
  rowsEdit_ = new QLineEdit(settings);
  rowsEdit_->setObjectName(Id(kRowsEdit));
  columnsEdit_ = new QLineEdit(settings);
  columnsEdit_->setObjectName(Id(kColumnsEdit));
  rowsSpin_ = MakeSpin(settings, kRowsSpin, [this](int delta) { OnDeltaPos(kRowsSpin, delta); });
  columnsSpin_ = MakeSpin(settings, kColumnsSpin, [this](int delta) { OnDeltaPos(kColumnsSpin, delta); });
  grid->addWidget(new QLabel(tr("Row"), settings), 0, 0);
  grid->addWidget(rowsEdit_, 0, 1);
  grid->addWidget(rowsSpin_, 0, 2);
  grid->addWidget(new QLabel(tr("Column"), settings), 1, 0);
  grid->addWidget(columnsEdit_, 1, 1);
  grid->addWidget(columnsSpin_, 1, 2);
  modes->addWidget(settings);
  outer->addWidget(layout);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(Id(1));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(Id(2));
  outer->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CThmbLayoutSetDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(custom_, &QRadioButton::clicked, this, [this] { EnableCustomControls(true); });
  connect(auto_, &QRadioButton::clicked, this, [this] { EnableCustomControls(false); });
  // The title is longer than the controls are wide.
  platform::window::keepTitleWhole(*this);
}

void CThmbLayoutSetDlg::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CThmbLayoutSetDlg::OnInitDialog() {
  rowsEdit_->setText(QString::number(rows));
  columnsEdit_->setText(QString::number(columns));
  custom_->setChecked(custom != 0);
  auto_->setChecked(custom == 0);
  EnableCustomControls(custom != 0);
}

void CThmbLayoutSetDlg::EnableCustomControls(bool enable) {
  for (QWidget* w : {static_cast<QWidget*>(columnsEdit_), columnsSpin_, static_cast<QWidget*>(rowsEdit_), rowsSpin_}) {
    w->setEnabled(enable);
  }
}

void CThmbLayoutSetDlg::OnDeltaPos(int spinId, int delta) {
  QLineEdit* edit = spinId == kColumnsSpin ? columnsEdit_ : spinId == kRowsSpin ? rowsEdit_ : nullptr;
  if (!edit) return;
  const int value = std::clamp(NumberOf(edit->text()) - delta, 1, std::max(1, maximum));
  edit->setText(QString::number(value));
}

bool CThmbLayoutSetDlg::TakeValues() {
  for (auto [edit, target] : {std::pair{columnsEdit_, &columns}, std::pair{rowsEdit_, &rows}}) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (!ok || value < 1 || value > maximum) {
      pw::messageBox(FormatText("Enter an integer between %d and %d.", 1, maximum), LoadString(120),
                     pw::MB_OK | pw::MB_ICONEXCLAMATION, this);
      edit->setFocus();
      edit->selectAll();
      return false;
    }
    *target = value;
  }
  return true;
}

void CThmbLayoutSetDlg::accept() {
  if (custom_->isChecked()) custom = 1;
  else if (auto_->isChecked()) custom = 0;
  if (!TakeValues()) return;
  QDialog::accept();
}

}  // namespace pelmora
