#pragma once
// CThmbLayoutSetDlg, "Layout Setting of Sync Display": the automatic grid or a custom number of
// rows and columns. The caller presets the custom flag, columns, rows and maximum and reads the
// first three back after OK; out-of-range numbers keep the dialog open.

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;
class QToolButton;

namespace pelmora {

class CThmbLayoutSetDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kCustomButton = 1820;
  static constexpr int kAutoButton = 1821;
  static constexpr int kRowsEdit = 1765;
  static constexpr int kRowsSpin = 1922;
  static constexpr int kColumnsEdit = 1807;
  static constexpr int kColumnsSpin = 1921;

  explicit CThmbLayoutSetDlg(QWidget* parent = nullptr);

  // Puts the values into the controls (the dialog's start).
  void OnInitDialog();
  // The up-down control's notification: the number in its edit minus `delta`, kept within
  // 1 ... maximum, written back ("up" is a delta of -1).
  void OnDeltaPos(int spinId, int delta);
  // Takes the controls' values; false (with the reason shown) when a number is out of range.
  bool TakeValues();
  void EnableCustomControls(bool enable);

  int custom = 0;
  int columns = 4;
  int rows = 4;
  int maximum = 16;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QRadioButton* custom_ = nullptr;
  QRadioButton* auto_ = nullptr;
  QLineEdit* rowsEdit_ = nullptr;
  QLineEdit* columnsEdit_ = nullptr;
  QWidget* rowsSpin_ = nullptr;
  QWidget* columnsSpin_ = nullptr;
  bool initialised_ = false;
};

}  // namespace pelmora
