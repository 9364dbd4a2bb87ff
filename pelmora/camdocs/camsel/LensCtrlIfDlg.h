#pragma once
// CLensCtrlIfDlg, the hidden window 310 "LENS CONTROL" of the lens-control link: an outside
// lens-control program drives the lens of a JD camera through the auxiliary serial port of the
// camera selected in the camera list. The program connects to the link's socket in the
// per-user runtime folder (found by the caption; peers of another user are refused) and sends
// texts, each with its terminating NUL, as copy-data messages: "INIT" is answered "OK", "AUX"
// with words sends each word to the port ("ERROR" when one cannot be sent). The camera's port
// replies and "EXIT", when the cameras go, are posted back to the connected program the same
// way. The window keeps the last 100 texts sent and received in its log.

#include <QListWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "common/ui/BaseDialog.h"
#include "pelmora/cambar/CameraBarHosts.h"

namespace platform::window {
class LinkWindow;
struct LinkMessage;
}  // namespace platform::window

namespace pelmora {

// What the link needs of its owner, the control bar.
class ILensCtrlBar {
 public:
  virtual ~ILensCtrlBar() = default;
  // Sends one word out of the auxiliary port of the JD camera selected in the camera list;
  // non-zero when the camera confirmed it, 0 with the reason when no connected JD camera is
  // selected or the camera did not confirm.
  virtual int SendAuxPortWord(const std::string& word, std::string& reason) = 0;
  // A word of the lens-control program that could not be sent, with its reason, for the
  // program's error log.
  virtual void ReportAuxFailure(const std::string& text) = 0;
};

// The bar's auxiliary-port operation over the camera list bar's selected document.
int SendAuxPortWord(ICameraControlBars* cameraBars, const std::string& word, std::string& reason);

class CLensCtrlIfDlg : public CBaseDialog, public ILinkReplyWindow {
  Q_OBJECT
 public:
  static constexpr unsigned kTemplateId = 310;
  static constexpr int kLogId = 1275;
  static constexpr int kMaxLogLines = 100;
  static constexpr unsigned kResultMessage = 0x8000 + 1;  // WM_APP+1
  static constexpr int kResultOk = 0;
  static constexpr int kResultError = 2;
  static constexpr const char* kDefaultCaption = "LENS CONTROL";
  // How long a send waits for the peer's window to take the text.
  static constexpr int kPeerTimeoutMs = 1000;

  explicit CLensCtrlIfDlg(ILensCtrlBar& bar);
  ~CLensCtrlIfDlg() override;

  // Makes the hidden modeless window with the caption (empty: "LENS CONTROL") and starts
  // listening for the lens-control program; false (noted in the log) when the link's socket
  // cannot be made.
  bool Create(const std::string& caption);
  const std::string& Caption() const { return caption_; }

  // The lens-control program's window: with a title, texts go to the link window of that
  // caption, looked up anew before every send, so the program may come and go; without one
  // they go back to the program that last spoke to the link. Link windows have no class:
  // the class text is kept with the title.
  void SetPeer(const std::string& peerTitle, const std::string& peerClass);
  const std::string& PeerTitle() const { return peerTitle_; }
  const std::string& PeerClass() const { return peerClass_; }

  // Posts the text to the lens-control program: 1 when it went out, 0 when there is no such
  // program.
  int SendText(const std::string& text);
  // SendText, then the text into the log whether or not it was delivered.
  int SendAndLog(const std::string& text);
  void AddLog(const std::string& text);
  // One message from the lens-control program (its bytes as received).
  int64_t OnCopyData(const std::string& data);
  // The private result message: 0 sends "OK", 2 "ERROR"; other codes nothing. Returns 1.
  int64_t OnResult(int64_t code);

  // ---- ILinkReplyWindow: a camera's auxiliary-port reply ----
  void Reply(const std::string& line) override { SendAndLog(line); }

  QListWidget* Log() const { return log_; }
  std::vector<std::string> LogLines() const;

 private:
  // A window without its link serves no program: the base's Create without a caption stays
  // out of reach.
  using CBaseDialog::Create;
  int64_t OnLinkMessage(const platform::window::LinkMessage& m);
  void PostResult(int code);

  ILensCtrlBar& bar_;
  std::string caption_;
  std::string peerTitle_;
  std::string peerClass_;
  QListWidget* log_ = nullptr;
  platform::window::LinkWindow* link_ = nullptr;
};

// The link as the control bar keeps it: made when the JD cameras have been connected (once),
// ended with "EXIT" when they are disconnected. Camera replies reach the link while it exists.
class CLensCtrlLink : public ILinkReplyWindow {
 public:
  // The peer the link window is given (CLensCtrlIfDlg::SetPeer); empty: the program that
  // speaks to the link.
  explicit CLensCtrlLink(ILensCtrlBar& bar, std::string peerTitle = {}, std::string peerClass = {})
      : bar_(bar), peerTitle_(std::move(peerTitle)), peerClass_(std::move(peerClass)) {}
  ~CLensCtrlLink() override;

  void OnJdCamerasConnected() override;
  void OnJdCamerasClosed() override;
  CLensCtrlIfDlg* Window() const { return window_.get(); }

  void Reply(const std::string& line) override;

 private:
  ILensCtrlBar& bar_;
  std::string peerTitle_;
  std::string peerClass_;
  std::unique_ptr<CLensCtrlIfDlg> window_;
};

}  // namespace pelmora
