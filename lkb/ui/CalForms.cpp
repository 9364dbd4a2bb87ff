#include "lkb/ui/CalForms.h"
#include "lkb/ui/LocaleStyle.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "lkb/ui/Texts.h"
#include "platform/window/MessageBox.h"
#include "platform/window/QtWindow.h"

namespace lkb {

TCalForm::TCalForm(Calibration& cal, const TMeasurePoint& first, const TMeasurePoint& second,
                   QWidget* parent)
    : QDialog(parent), model_(cal, first, second, localeNumberStyle()) {
  setObjectName("TCalForm");
  setWindowTitle(text(kTextCalibration));
  platform::window::keepTitleWhole(*this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* grid = new QGridLayout(this);
  distance_ = new QLineEdit(this);
  distance_->setObjectName("CalcDistanceEdit");
  units_ = new QComboBox(this);
  units_->setObjectName("CalcDistUCombo");
  units_->setEditable(true);
  units_->addItems({"mm", "cm", "m", "inches", "ft", "um"});
  calST_ = new QLabel(this);
  calST_->setObjectName("calST");
  ok_ = new QPushButton(text(kTextOk), this);
  ok_->setObjectName("OKButton");
  auto* cancel = new QPushButton(text(kTextCancel), this);
  cancel->setObjectName("CancelButton");
  grid->addWidget(new QLabel(text(kTextDistance), this), 0, 0);
  grid->addWidget(distance_, 0, 1);
  grid->addWidget(new QLabel(text(kTextUnits), this), 1, 0);
  grid->addWidget(units_, 1, 1);
  grid->addWidget(calST_, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 3, 0, 1, 2);

  // A calibration in "pixels" is offered in millimetres.
  if (cal.CalUnits == "pixels") model_.setUnits("mm");
  const QString shown = QString::fromStdString(model_.unitsShown());
  units_->setCurrentIndex(units_->findText(shown));
  units_->setEditText(shown);

  connect(distance_, &QLineEdit::textChanged, this, [this](const QString& t) {
    model_.setDistanceText(t.toStdString());
    refresh();
  });
  connect(units_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    model_.setUnits(t.toStdString());
    refresh();
  });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &TCalForm::reject);
  refresh();
}

void TCalForm::refresh() {
  calST_->setText(QString::fromStdString(model_.calText()));
  ok_->setEnabled(model_.okEnabled());
}

void TCalForm::reject() {
  model_.cancel();
  QDialog::reject();
}

TDirectCalValueForm::TDirectCalValueForm(const Calibration& cal, QWidget* parent)
    : QDialog(parent) {
  setObjectName("TDirectCalValueForm");
  setWindowTitle(text(kTextDirectCalTitle));
  platform::window::keepTitleWhole(*this);
  const DirectCalModel model(cal);
  value_ = new QDoubleSpinBox(this);
  value_->setObjectName("CalValEdit");
  value_->setDecimals(5);
  value_->setSingleStep(1);
  value_->setRange(-100000000000.0, 100000000000.0);
  value_->setValue(model.initialValue());
  units_ = new QComboBox(this);
  units_->setObjectName("UnitCombo");
  units_->setEditable(true);
  units_->addItems({"mm", "cm", "m", "inches", "ft", "pixel"});
  const QString shown = QString::fromStdString(model.initialUnits());
  units_->setCurrentIndex(units_->findText(shown));
  units_->setEditText(shown);
  auto* ok = new QPushButton(text(kTextOk), this);
  ok->setObjectName("OKButton");
  auto* cancel = new QPushButton(text(kTextCancel), this);
  cancel->setObjectName("CancelButton");
  auto* grid = new QGridLayout(this);
  grid->addWidget(value_, 0, 0);
  grid->addWidget(units_, 0, 1);
  grid->addWidget(new QLabel(text(kTextPerPixel), this), 0, 2);
  grid->addWidget(ok, 1, 1);
  grid->addWidget(cancel, 1, 2);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDirectCalValueForm::done(int result) {
  if (!DirectCalModel::mayClose(value_->value())) {
    platform::window::messageBox(text(kTextInvalidValue).toStdString(), "",
                                 platform::window::MB_OK, this);
    return;
  }
  QDialog::done(result);
}

}  // namespace lkb
