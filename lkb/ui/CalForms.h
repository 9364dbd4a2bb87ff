#pragma once
// The two calibration dialogs: "Calibration" (a typed distance between the two picked points)
// and "Set 2D Calibration Value" (the size of one pixel).

#include <QDialog>

#include <memory>

#include "lkb/core/Calibration.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lkb {

class TCalForm : public QDialog {
  Q_OBJECT
 public:
  TCalForm(Calibration& cal, const TMeasurePoint& first, const TMeasurePoint& second,
           QWidget* parent = nullptr);
  CalDialogModel& model() { return model_; }

  QLineEdit* distanceEdit() const { return distance_; }
  QComboBox* unitCombo() const { return units_; }
  QLabel* calST() const { return calST_; }
  QPushButton* okButton() const { return ok_; }

  void reject() override;

 private:
  void refresh();

  CalDialogModel model_;
  QLineEdit* distance_;
  QComboBox* units_;
  QLabel* calST_;
  QPushButton* ok_;
};

class TDirectCalValueForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDirectCalValueForm(const Calibration& cal, QWidget* parent = nullptr);
  QDoubleSpinBox* valueEdit() const { return value_; }
  QComboBox* unitCombo() const { return units_; }

  void done(int result) override;

 private:
  QDoubleSpinBox* value_;
  QComboBox* units_;
};

}  // namespace lkb
