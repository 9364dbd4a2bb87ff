#pragma once
// Windowing of the WK-series cameras: several horizontal image windows per frame. The dialog
// edits a frame rate, a high-sensitivity switch, one horizontal position and width common to
// all windows and the list of windows with their own vertical position and height. The
// read-only variant only shows a setting. The dialog works on its own copy; the caller reads
// the result after OK.

#include <QDialog>
#include <QTableWidget>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelmora {

template <typename T>
struct Rect {
  T x = 0;
  T y = 0;
  T width = 0;
  T height = 0;
  bool operator==(const Rect&) const = default;
};
using WindowRect = Rect<unsigned long>;

struct WindowingSetting {
  uint32_t frameRate = 0;
  int highSensitivity = 0;  // 0 off, 1 on
  std::vector<WindowRect> windows;
};

// The frame rates a windowing dialog offers: the second field of every ","-separated entry of
// at least eight blank-separated fields, in ascending text order.
std::vector<std::string> ParseWindowingRates(const std::string& text);

// The dialog's list of windows (columns "Y" and "HEIGHT").
class CWndingLst : public QTableWidget {
  Q_OBJECT
 public:
  explicit CWndingLst(QWidget* parent = nullptr);
  void Fill(WindowingSetting* setting);
  void SetRow(int index, const WindowRect& window);
  void ChangeSelected(const WindowRect& window);
  void AddWindow(const WindowRect& window);
  void DeleteSelected();
  int Selected() const { return selected_; }
  void Select(int index);

 signals:
  // A click on the list (the dialog loads the selected window into its edits).
  void listClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ScrollToSelected();
  WindowingSetting* setting_ = nullptr;
  int selected_ = -1;
};

class CWindowingDlg : public QDialog {
  Q_OBJECT
 public:
  enum : int {
    IDC_X = 1765,
    IDC_Y = 1766,
    IDC_WIDTH = 1767,
    IDC_HEIGHT = 1768,
    IDC_X_SPIN = 2200,
    IDC_WIDTH_SPIN = 2140,
    IDC_Y_SPIN = 2141,
    IDC_HEIGHT_SPIN = 2142,
    IDC_ADD = 2201,
    IDC_CHANGE = 2202,
    IDC_LIST = 2205,
    IDC_DELETE = 2206,
    IDC_RATE = 2207,
    IDC_SENSITIVITY = 1933,
  };

  CWindowingDlg(void* camera, int cameraNumber, const WindowingSetting& setting, const std::string& rateText,
                QWidget* parent = nullptr);

  // The result after OK.
  const WindowingSetting& Setting() const { return setting_; }
  const std::vector<std::string>& Rates() const { return rates_; }

  virtual bool HasNoSelection() const;
  virtual void UpdateOk();
  virtual void UpdateAdd();
  virtual void UpdateChange();
  virtual void UpdateDelete();
  // Runs the four update rules (after every change of the dialog's state).
  void RunUpdates();

  // Fills the controls from the copy; runs once, when the dialog is first shown.
  virtual void OnInitDialog();
  void OnListClick();
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnSensitivity();
  void accept() override;

  QLineEdit* Edit(int id) const;
  QComboBox* RateBox() const { return rate_; }
  CWndingLst* List() const { return list_; }
  QPushButton* Button(int id) const;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  WindowRect WindowFromEdits() const;
  unsigned long EditValue(int id) const;

  void* camera_;
  int cameraNumber_;
  WindowingSetting setting_;
  QLineEdit* x_ = nullptr;
  QLineEdit* y_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  CWndingLst* list_ = nullptr;
  QComboBox* rate_ = nullptr;
  QPushButton* sensitivity_ = nullptr;
  std::vector<std::string> rates_;
  bool initialised_ = false;
};

// The same setting shown read-only: only OK stays usable.
class CPWindowingDlg : public CWindowingDlg {
  Q_OBJECT
 public:
  using CWindowingDlg::CWindowingDlg;
  void UpdateOk() override {}
  void UpdateAdd() override {}
  void UpdateChange() override {}
  void UpdateDelete() override {}
  void OnInitDialog() override;
};

}  // namespace pelmora
