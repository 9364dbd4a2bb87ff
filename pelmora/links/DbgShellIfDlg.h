#pragma once
// CDBGShellIfDlg, the modeless window 112 "DBG_SHELL_IF" through which an outside debug shell
// drives the control bar's cameras with raw text commands. The window listens on its link
// socket in the per-user runtime folder (found by its caption; peers of another user are
// refused). The shell sends "INIT,..." or "DBG,<camera>,<command>" as copy-data texts; the
// window answers "CARS,Re-><camera>,OK|NG|ERROR" to the shell's own window, whose caption the
// options file names (section DBG_SHELL_IF_DLG_HWND), and passes the cameras' answer lines on
// as "CAM,<line>". The last 100 texts received and sent stay in the window's log.
#include <QListWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/BaseDialog.h"
#include "pelmora/cambar/CameraBarHosts.h"

namespace platform::window {
class LinkWindow;
struct LinkMessage;
}  // namespace platform::window

namespace pelmora {

// What the window needs of the control bar that owns it.
class IDbgShellBar {
 public:
  virtual ~IDbgShellBar() = default;
  // Hands the command text to camera document `camera`; non-zero when the camera took it, 0
  // when there is no such camera, it is not connected or it refused.
  virtual int SendDbgShellCommand(int camera, const std::string& command) = 0;
  // The camera's answer text held without its line end, and emptying it.
  virtual std::string HeldDbgText() const = 0;
  virtual void ClearDbgText() = 0;
};

class CDBGShellIfDlg : public CBaseDialog, public ILinkReplyWindow {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 112;
  static constexpr int kLogId = 1075;
  static constexpr int kMaxLogLines = 100;
  static constexpr unsigned kReplyMessage = 0x8000 + 1;  // WM_APP+1
  static constexpr const char* kDefaultCaption = "DBG_SHELL_IF";
  static constexpr const char* kShellSection = "DBG_SHELL_IF_DLG_HWND";
  static constexpr const char* kShellClass = "#32770";
  static constexpr const char* kShellCaption = "DBG_SHELL_IF_DLG";
  // How long a text to the shell may wait for the shell's answer.
  static constexpr int kShellSendTimeoutMs = 2000;

  // Names the shell's window in the options file at `optionsPath`.
  CDBGShellIfDlg(IDbgShellBar& bar, std::string optionsPath);
  ~CDBGShellIfDlg() override;

  // Makes the modeless window with the caption `title` (empty: "DBG_SHELL_IF") and starts
  // listening for the shell; false (noted in the log) when the link's socket cannot be made.
  bool Create(const std::string& title);
  const std::string& Caption() const { return caption_; }
  bool IsListening() const { return listening_; }

  // The caption of the shell's window when it is running, else empty.
  std::string FindShell() const;
  // Sends the text (with its zero byte) to the shell: the shell's result, 0 without a shell.
  int64_t SendToShell(const std::string& text);
  // SendToShell, then the text into the log whether or not it was delivered.
  int64_t Report(const std::string& text);
  void AddLog(const std::string& text);
  // One request from the shell, as its bytes arrived.
  int64_t OnCopyData(const std::string& data);
  // The reply posted to the window itself: 0 OK, 1 NG, 2 ERROR; other codes send nothing.
  int64_t OnReply(int64_t code);

  // ---- ILinkReplyWindow: a camera's answer line ----
  void Reply(const std::string& line) override { Report(line); }

  QListWidget* Log() const { return log_; }
  std::vector<std::string> LogLines() const;
  const std::string& RequestId() const { return requestId_; }

 private:
  // A window without its link serves no shell: the base's Create without a title stays out
  // of reach.
  using CBaseDialog::Create;
  int64_t OnLinkMessage(const platform::window::LinkMessage& m);
  void PostReply(int code);

  QListWidget* log_ = nullptr;
  std::string title_;
  std::string shellWindow_;  // the shell found at the last send
  std::string requestId_;
  IDbgShellBar& bar_;
  std::string optionsPath_;
  std::string caption_;
  bool listening_ = false;
  platform::window::LinkWindow* link_ = nullptr;
};

// The window as the control bar keeps it: made when the cameras have connected (once, and
// only while the program's debug switch is on), destroyed when they are closed. Camera answer
// lines reach the window while it exists.
class CDBGShellLink : public ILinkReplyWindow {
 public:
  CDBGShellLink(IDbgShellBar& bar, std::string optionsPath, std::function<bool()> debugOn)
      : bar_(bar), optionsPath_(std::move(optionsPath)), debugOn_(std::move(debugOn)) {}
  ~CDBGShellLink() override;

  void OnJdCamerasConnected() override;
  void OnJdCamerasClosed() override;
  CDBGShellIfDlg* Window() const { return window_.get(); }

  void Reply(const std::string& line) override;

 private:
  IDbgShellBar& bar_;
  std::string optionsPath_;
  std::function<bool()> debugOn_;
  std::unique_ptr<CDBGShellIfDlg> window_;
};

}  // namespace pelmora
