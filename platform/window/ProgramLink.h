#pragma once
// The per-user link between programs: a receiving window listens on a local socket of its own
// in the private runtime folder (mode 0600), named after its caption; another program finds it
// by caption (or caption prefix) and hands it window messages, WM_COPYDATA included. A message
// is one frame (message number, wParam, dwData, at most 64 KiB of bytes); a sent message is
// answered by the receiver's result, a posted one is not. Peers of another user are refused on
// either side.

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace platform::window {

struct LinkMessage {
  uint32_t message = 0;
  int64_t wParam = 0;
  uint64_t dwData = 0;  // lParam of a plain message, the tag of WM_COPYDATA
  QByteArray data;      // the copy-data bytes (empty for plain messages)
};

inline constexpr uint32_t kWmCopyData = 0x004A;
inline constexpr qsizetype kMaxLinkData = 64 * 1024;
// Longest caption a link window may have.
inline constexpr size_t kMaxLinkCaption = 40;
// How long a sender waits for the receiver by default.
inline constexpr int kLinkTimeoutMs = 5000;

// The measurement program's ready message: posted to the window named with "/ack" once it can
// take a file, with this fixed pair as wParam and lParam (dwData); the program that started it
// accepts the message only with exactly this pair.
inline constexpr uint32_t kLkbReadyMessage = 5121;
inline constexpr uint32_t kLkbHandshakeW = 0x4C4B4231;  // "LKB1"
inline constexpr uint32_t kLkbHandshakeL = 0x52454459;  // "REDY"

// Frames: "TVXL", flags (1 = posted, no answer), message, wParam, dwData, byte count, bytes;
// all little-endian. Answers: "TVXR" and the 64-bit result.
QByteArray EncodeLinkMessage(const LinkMessage& m, bool posted);
// False for anything malformed or over the limits; `complete` tells whether more is needed.
bool DecodeLinkMessage(const QByteArray& in, LinkMessage& m, bool& posted, bool& complete,
                       qsizetype* used = nullptr);

// True when the peer at the other end of a connected local socket runs as `uid`.
bool PeerIsUser(int socketFd, unsigned uid);

// The socket of a caption; empty when the caption is empty, too long or there is no private
// runtime folder.
std::string LinkSocketPath(const std::string& caption);
// Captions of the link windows whose caption starts with `prefix`.
std::vector<std::string> FindLinkWindows(const std::string& prefix);

class LinkWindow : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<int64_t(const LinkMessage&)>;
  LinkWindow(std::string caption, Handler handler, QObject* parent = nullptr);
  ~LinkWindow() override;

  // Starts listening; false (see error()) when the socket cannot be made.
  bool Listen();
  const std::string& caption() const { return caption_; }
  const std::string& error() const { return error_; }

  // Who may talk to this window; the same user only, unless a test puts in its own check.
  std::function<bool(int socketFd)> peerCheck;

  // Posts a message back on the connection of the peer that sent the last message, while that
  // connection stays open (a link that answers its peer rather than a window of its own);
  // false when there is none or it could not be written.
  bool PostToLastPeer(const LinkMessage& m);
  bool HasLastPeer() const { return lastPeer_ != nullptr; }

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* socket);

  std::string caption_;
  Handler handler_;
  std::string error_;
  std::string path_;
  QLocalServer* server_ = nullptr;
  QLocalSocket* lastPeer_ = nullptr;
};

// Sends to the window of this caption and waits for its result; nothing when there is no such
// window, it is not this user's, or it does not answer in time.
std::optional<int64_t> SendLinkMessage(const std::string& caption, const LinkMessage& m,
                                       int timeoutMs = kLinkTimeoutMs);
// Posts without waiting for a result; false when it could not be delivered.
bool PostLinkMessage(const std::string& caption, const LinkMessage& m,
                     int timeoutMs = kLinkTimeoutMs);

}  // namespace platform::window
