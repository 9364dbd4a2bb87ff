#pragma once
// The point measurement settings: which row of the point list is selected after the shown
// frame changed, and whether the RGB values of measured points go into the coordinates file.
// A modal sheet of two pages with OK and Cancel (no Apply); the caller reads the values after
// OK.

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QTabWidget;

namespace pelmora {

// Page "Point No. Settings": 0 selects row 0 after a frame change, 1 keeps the row.
class RetiCfgPNo : public QWidget {
  Q_OBJECT
 public:
  enum : int { IDC_SELECT_ZERO = 1269, IDC_KEEP = 1270 };
  explicit RetiCfgPNo(QWidget* parent = nullptr);
  // Sets the radio buttons from the value.
  void OnInitDialog();
  int value = 0;

 private:
  QRadioButton* zero_ = nullptr;
  QRadioButton* keep_ = nullptr;
};

// Page "Save the RGB data": the save flag bound to its check box.
class RetiCfgOutput : public QWidget {
  Q_OBJECT
 public:
  enum : int { IDC_SAVE_RGB = 1438 };
  explicit RetiCfgOutput(QWidget* parent = nullptr);
  void OnInitDialog();
  // Reads the check box into the value (the data exchange on OK).
  void SaveData();
  int value = 0;

 private:
  QCheckBox* save_ = nullptr;
};

class ReticleCfgSheet : public QDialog {
  Q_OBJECT
 public:
  ReticleCfgSheet(int captionId, QWidget* parent, int firstPage);
  RetiCfgPNo& PointNoPage() { return *pointNo_; }
  RetiCfgOutput& OutputPage() { return *output_; }
  // Shows the pages with their values; QDialog::Accepted after OK.
  int DoModal();
  void accept() override;
  void showEvent(QShowEvent* event) override;

 private:
  QTabWidget* tabs_ = nullptr;
  RetiCfgPNo* pointNo_ = nullptr;
  RetiCfgOutput* output_ = nullptr;
  bool initialised_ = false;
};

// The point list dialog's settings handler runs this sheet: true after OK with the values.
bool RunReticleCfgSheet(QWidget* owner, int& selectType, int& saveRgb);

}  // namespace pelmora
