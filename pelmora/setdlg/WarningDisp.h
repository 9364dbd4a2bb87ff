#pragma once
// CWarningDisp (template 446, "Warning"): the program's one warning log. The multi-camera control
// bar makes it at start-up and adds every warning a camera document, a camera frame or the bar
// raises; each warning becomes one line after a local time stamp. The log keeps the newest
// lines (the maximum count plus the empty line after the last line break), can be cleared and
// copied to the clipboard, and beeps on a new warning when the program's option says so. The
// window is modeless and resizable; its place is kept on the primary screen.

#include <QIcon>
#include <QPointer>

#include <ctime>
#include <functional>
#include <string>

#include "common/ui/AnchorLayout.h"
#include "common/ui/BaseDialog.h"
#include "pelmora/cambar/CameraBarHosts.h"

namespace pelmora {
// The dialog's name for the shared anchor layout.
using CAnchorLayout = AnchorLayout;
}  // namespace pelmora

class QPlainTextEdit;
class QRect;

namespace pelmora {

// What the window asks of the program.
struct WarningDispHosts {
  // The option "beep on warning"; unset: no beep.
  std::function<bool()> beepOnWarning;
  // The option "warning window open", written when the operator closes the window.
  std::function<void(bool open)> setWindowOpen;
  // Lets every camera report its last warning again (after Clear).
  std::function<void()> resetCameraWarnings;
};

class CWarningDisp : public CBaseDialog, public IWarningLogWindow {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 446;
  static constexpr int kIdLog = 1163;
  static constexpr int kIdClose = 1;
  static constexpr int kIdClear = 1764;
  static constexpr int kIdCopy = 1759;
  static constexpr int kDefaultWidth = 300;
  static constexpr int kDefaultHeight = 400;
  static constexpr int kDefaultMaxLines = 100;

  explicit CWarningDisp(QWidget* parent = nullptr);

  // Makes the window (initialised, placed, hidden), a window of its own owned by the owner.
  bool CreateModeless();
  // The window the log stays in front of (the main frame); it stays a window of its own.
  void SetOwner(QWidget* owner);
  // Widens the window (never beyond the screen) until its longest line fits; it never narrows.
  void FitWidthToText();
  // Appends one warning after the stamp of the present local time.
  void AddWarning(const std::string& text);
  // Replaces the log ("\r\n" kept as "\n").
  void SetLogText(const std::string& text);
  const std::string& LogText() const { return m_log; }
  // Lays the controls out for the present size and shows the window.
  void ShowLog();
  // The window's place (left, top) and its size.
  WindowRect GetPlacement() const;
  void SetIcon(const QIcon& icon) { m_icon = icon; }

  // The control bar's view of the window.
  void AddLine(const std::string& text) override { AddWarning(text); }
  bool IsVisible() const override;
  void Show(bool show) override;
  void Place(const WindowRect& rect, int lineCount) override;
  WindowRect Rect() const override { return GetPlacement(); }

  bool OnInitDialog() override;
  // "Close", Escape and the close box: the window hides and the log stays.
  void OnOK() override { OnClose(); }
  void OnCancel() override { OnClose(); }
  void OnClose();
  void OnClear();
  void OnCopyToClipboard();

  // "[yyyy/mm/dd hh:mm:ss]" of a local time.
  static std::string FormatStamp(const std::tm& local);
  // Drops lines from the front until the text holds at most maxLines + 1 lines (the last one
  // being the empty line after the final line break).
  static void TrimLines(std::string& log, int maxLines);
  // Where the window goes: its stored place while it lies on the screen, else the screen's
  // top-left corner.
  static QPoint PlaceOnScreen(const WindowRect& rect, const QRect& screen);

  WarningDispHosts hosts;
  int m_left = -1;
  int m_top = -1;
  int m_width = kDefaultWidth;
  int m_height = kDefaultHeight;
  int m_maxLines = kDefaultMaxLines;
  // Set when the bar shows the window; cleared when the operator closes it.
  int m_shown = 0;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowText();
  void ApplyPlacement();

  std::string m_log;
  QIcon m_icon;
  QPointer<QWidget> m_owner;
  QPlainTextEdit* m_edit = nullptr;
  CAnchorLayout m_layout;
};

}  // namespace pelmora
