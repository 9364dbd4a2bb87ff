#pragma once
// Small windows of the frame windows:
// - CPreViewBar (template 113): the green "Preview" bar with "Format Conversion" (32827) and
//   "Close" (32911); its buttons report their command ids through `command`.
// - CPropertyDlg (template 258, "Property"): a resizable window that shows a multi-line text
//   (edit 1163) and OK; the text keeps its lines whether given with "\r\n" or "\n".
// - CCmdUiDlg: a dialog whose controls are enabled, checked and labelled by update rules that
//   run on an idle timer while it is shown (controls without a rule stay as they are).

#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>

#include "common/ui/AnchorLayout.h"
#include "common/ui/BaseDialog.h"

class QPlainTextEdit;

namespace pelmora {

class CColorStatic;

class CPreViewBar : public QWidget {
  Q_OBJECT
 public:
  explicit CPreViewBar(QWidget* parent = nullptr);
  // Builds the bar as a child of the frame; 0, or -1 without a frame.
  int Create(QWidget* parentFrame);
  CColorStatic* Label() const { return label_; }

 signals:
  void command(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CColorStatic* label_ = nullptr;
};

class CPropertyDlg : public CBaseDialog {
  Q_OBJECT
 public:
  explicit CPropertyDlg(QWidget* parent = nullptr);

  // The icon of that number from the program's icon files ("icons/<id>.png" in the program's
  // folder); without the file the dialog keeps the program's own icon.
  void SetIconId(int id);
  // Keeps the text with "\n" line ends and shows it when the window exists.
  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }
  bool OnInitDialog() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* edit_;
  QIcon icon_;
  std::string text_;
  AnchorLayout layout_;
};

// What an update rule sets on one control.
class CControlUI {
 public:
  explicit CControlUI(int id) : id_(id) {}
  int GetID() const { return id_; }
  void Enable(bool enable = true) { enabled_ = enable; }
  void SetCheck(int check = 1) {
    check_ = check;
    checkSet_ = true;
  }
  void SetText(const std::string& text) {
    text_ = text;
    textSet_ = true;
  }
  bool IsEnabled() const { return enabled_; }
  int GetCheck() const { return check_; }

 private:
  friend class CCmdUiDlg;
  int id_;
  bool enabled_ = true;
  int check_ = 0;
  bool checkSet_ = false;
  std::string text_;
  bool textSet_ = false;
};

class CCmdUiDlg : public CBaseDialog {
  Q_OBJECT
 public:
  using UpdateRule = std::function<void(CControlUI& ui)>;
  static constexpr int kIdleIntervalMs = 200;

  explicit CCmdUiDlg(unsigned templateId, QWidget* parent = nullptr);

  void OnUpdateControl(int id, UpdateRule rule);
  // Runs every control's rule once (also what the idle timer does).
  void UpdateDialogControls();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::map<int, UpdateRule> rules_;
  QTimer idle_;
};

}  // namespace pelmora
