#pragma once
// The dialog bases most dialogs of the program derive from.
//
// CShowCloseBoxDlg decides at initialisation whether the dialog keeps its close box: without
// it the dialog has a caption only (no close box, no minimise or maximise box) and a fixed
// size. CButtonLockDlg adds the lock set: while the subclass applies (DoOK) or discards
// (DoCancel) its settings, which may take an exchange with a camera, every control of the set
// (OK and Cancel, plus what the subclass adds), the window's Close command and the dialog
// itself are disabled; they are enabled again when the call returns, whatever it answers.
//
// CFontSetDialog, CFontSetPropertySheet and CFontSetPropertyPage give their direct child
// controls the program font (GetProgramFont: the face of string 4293 at 9 points, resolved by
// fontconfig), so that English and Japanese texts look alike. A sheet is a dialog with a tab
// widget whose pages borrow the sheet's font; its tabs go into rows over the pages when one row
// of them does not fit the screen (platform/window/TabRows.h).

#include <QFont>
#include <QString>

#include <set>
#include <vector>

#include "common/ui/BaseDialog.h"

class QTabWidget;

namespace pelmora {

class CShowCloseBoxDlg : public CBaseDialog {
  Q_OBJECT
 public:
  CShowCloseBoxDlg(unsigned templateId, bool showCloseBox, QWidget* parent = nullptr);

  bool ShowsCloseBox() const { return showCloseBox_; }
  // Without the close box: caption only, fixed size.
  bool OnInitDialog() override;

 private:
  bool showCloseBox_;
};

class CButtonLockDlg : public CShowCloseBoxDlg {
  Q_OBJECT
 public:
  CButtonLockDlg(unsigned templateId, bool showCloseBox, QWidget* parent = nullptr);

  // Puts OK (1) and Cancel (2) into the lock set; subclasses add their ids after calling it.
  bool OnInitDialog() override;
  // Enables or disables every control of the lock set (ids without a control are skipped)
  // and the window's Close command.
  void EnableLockButtons(bool enable);
  void EnableLockedControls(bool enable) { EnableLockButtons(enable); }
  bool IsCloseEnabled() const { return closeEnabled_; }

  // Locked: DoOK; when it answers true the dialog ends with kIdOk. Unlocked again afterwards.
  void OnOK() override;
  // The same with DoCancel and kIdCancel (Escape and the Close command arrive here too).
  void OnCancel() override;

  // Applies the settings; true lets the dialog close.
  virtual bool DoOK() = 0;
  // Discards or restores them; true lets the dialog close.
  virtual bool DoCancel() = 0;

  std::set<unsigned> lockIds;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunLocked(bool (CButtonLockDlg::*action)(), int result);

  bool closeEnabled_ = true;
};

// The program font (see UiHooks::programFont).
QFont GetProgramFont();
// Gives each direct child widget of `parent` the font; widgets nested deeper keep theirs.
void SetFontOfDirectChildren(QWidget* parent, const QFont& font);

class CFontSetDialog : public CBaseDialog {
  Q_OBJECT
 public:
  explicit CFontSetDialog(unsigned templateId, QWidget* parent = nullptr);
  bool OnInitDialog() override;
  const QFont& Font() const { return font_; }

 private:
  QFont font_;
};

class CFontSetPropertyPage : public QWidget {
  Q_OBJECT
 public:
  explicit CFontSetPropertyPage(unsigned templateId, const QString& caption = {}, QWidget* parent = nullptr);

  // Remembers the sheet's font; the same pointer comes back.
  virtual const QFont* SetPageFont(const QFont* font);
  const QFont* PageFont() const { return pageFont_; }
  const QString& Caption() const { return caption_; }
  // Runs once before the page is first shown: the borrowed font goes to the direct children.
  virtual bool OnInitDialog();
  void EnsureInitialised();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  const QFont* pageFont_ = nullptr;
  QString caption_;
  bool initialised_ = false;
};

class CFontSetPropertySheet : public CBaseDialog {
  Q_OBJECT
 public:
  explicit CFontSetPropertySheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

  // Adds the page as a tab and lends it the sheet's font; null when the page is null.
  const QFont* AddFontPage(CFontSetPropertyPage* page);
  // A page without the sheet's font (it keeps its own).
  void AddPage(QWidget* page, const QString& caption);
  bool OnInitDialog() override;

  QTabWidget* Tabs() const { return tabs_; }
  const QFont& Font() const { return font_; }
  int GetActiveIndex() const;
  void SetActivePage(int index);

 protected:
  // Every tab shows whole: the sheet is as wide as its tab bar, up to the screen's width, past
  // which the tabs go into rows.
  void showEvent(QShowEvent* event) override;
  // Ctrl+PageDown / Ctrl+PageUp: the next / the previous page.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QFont font_;
  QTabWidget* tabs_;
  int firstPage_;
};

}  // namespace pelmora
