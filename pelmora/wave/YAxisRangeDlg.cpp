#include "pelmora/wave/YAxisRangeDlg.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

#include "pelmora/wave/GraphDialogTexts.h"

namespace pelmora {

namespace {
QString RangeDlgNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return QString::fromLatin1(text);
}
}  // namespace

YAxisRangeDlg::YAxisRangeDlg(QWidget* parent, std::uint8_t type, double min, double max)
    : CBaseDialog(kTemplateId, parent), scaleType(type), minimum(min), maximum(max) {
  setWindowTitle(QStringLiteral("Y Axis Scale Control"));
  auto named = [](QWidget* w, int id) {
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
  };
  dataRadio = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("The maximum and minimum of Wave data."), this), 1741));
  inputRadio = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("Input Range"), this), 1742));
  manualRadio = static_cast<QRadioButton*>(named(new QRadioButton(QStringLiteral("Manual Input"), this), 1694));
  minLabel = static_cast<QLabel*>(named(new QLabel(QStringLiteral("Minimum"), this), 1745));
  maxLabel = static_cast<QLabel*>(named(new QLabel(QStringLiteral("Maximum"), this), 1746));
  minEdit = static_cast<QLineEdit*>(named(new QLineEdit(this), 1743));
  maxEdit = static_cast<QLineEdit*>(named(new QLineEdit(this), 1744));
  auto* group = new QButtonGroup(this);
  for (QRadioButton* r : {dataRadio, inputRadio, manualRadio}) {
    group->addButton(r);
    connect(r, &QRadioButton::clicked, this, &YAxisRangeDlg::OnScaleRadio);
  }
  minEdit->installEventFilter(this);
  maxEdit->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dataRadio);
  layout->addWidget(inputRadio);
  layout->addWidget(manualRadio);
  auto* grid = new QGridLayout;
  grid->addWidget(minLabel, 0, 0);
  grid->addWidget(minEdit, 0, 1);
  grid->addWidget(maxLabel, 1, 0);
  grid->addWidget(maxEdit, 1, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(AddPushButton(1, QStringLiteral("OK")));
  buttons->addWidget(AddPushButton(2, QStringLiteral("Cancel")));
  layout->addLayout(buttons);
}

void YAxisRangeDlg::EnableManual(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{minLabel, maxLabel, minEdit, maxEdit}) w->setEnabled(on);
}

bool YAxisRangeDlg::OnInitDialog() {
  dataRadio->setChecked(scaleType == 0);
  inputRadio->setChecked(scaleType == 1);
  manualRadio->setChecked(scaleType == 2);
  minEdit->setText(RangeDlgNumber(minimum));
  maxEdit->setText(RangeDlgNumber(maximum));
  EnableManual(scaleType == 2);
  return true;
}

void YAxisRangeDlg::OnScaleRadio() { EnableManual(manualRadio->isChecked()); }

bool YAxisRangeDlg::CheckEdit(QLineEdit* edit) {
  const int refusal = CheckNumberText(edit->text().toStdString());
  if (refusal == 0) return true;
  ShowGraphDlgWarning(GraphDlgText(refusal), this);
  return false;
}

bool YAxisRangeDlg::CheckOrder() {
  if (!manualRadio->isChecked()) return true;
  if (std::atof(maxEdit->text().toStdString().c_str()) >= std::atof(minEdit->text().toStdString().c_str())) return true;
  ShowGraphDlgWarning(GraphDlgText(956), this);
  return false;
}

bool YAxisRangeDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == minEdit || watched == maxEdit) && isVisible()) {
    if (CheckEdit(static_cast<QLineEdit*>(watched))) CheckOrder();
  }
  return CBaseDialog::eventFilter(watched, event);
}

void YAxisRangeDlg::OnOK() {
  if (!CheckEdit(minEdit) || !CheckEdit(maxEdit) || !CheckOrder()) return;
  scaleType = dataRadio->isChecked() ? 0 : inputRadio->isChecked() ? 1 : manualRadio->isChecked() ? 2 : 0;
  minimum = std::atof(minEdit->text().toStdString().c_str());
  maximum = std::atof(maxEdit->text().toStdString().c_str());
  EndDialog(1);
}

}  // namespace pelmora
