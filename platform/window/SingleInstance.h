#pragma once
// One instance of a program per user, and the link through which a later start reaches the
// running one. The first instance holds a per-user lock file named after the program for its
// whole life and, once its main window is up, listens on a local socket beside it; a later
// instance finds the lock taken, connects, hands over its file arguments (the running instance
// brings its main window to the front and takes them as it sees fit), and ends.
//
// Both files live in a private folder (mode 0700) in $XDG_RUNTIME_DIR ("tormavex"), or in
// /tmp/tormavex-<uid> when that variable is unset; the socket is created with mode 0600, and a
// peer that is not the same user is refused on either side.

#include <QObject>
#include <QStringList>

#include <string>
#include <vector>

class QLocalServer;
class QLocalSocket;

namespace platform::window {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // Limits of one hand-over: how many files, how long one path may be.
  static constexpr int kMaxFiles = 256;
  static constexpr int kMaxPathBytes = 4096;

  explicit SingleInstance(std::string instanceName, QObject* parent = nullptr);
  ~SingleInstance() override;

  // The private runtime folder (created when missing); empty, with a reason, when it cannot be
  // made or is not private to this user.
  static std::string RuntimeFolder(std::string* error = nullptr);

  // Takes the lock. True: this is the first instance. False: another instance holds it, or
  // (see error()) the lock could not be made at all.
  bool Acquire();
  bool HoldsLock() const { return lockFd_ >= 0; }

  // First instance: starts listening for later instances.
  bool Listen();
  // Later instance: connects to the running one (trying again for up to `timeoutMs` while it
  // is still starting), hands over the files and waits for its acknowledgement.
  bool Activate(const std::vector<std::string>& files, int timeoutMs);

  const std::string& error() const { return error_; }
  std::string LockPath() const;
  std::string SocketPath() const;

  // Encoding of a hand-over: "TVXA", a 32-bit count, then each path as a 32-bit length and its
  // bytes (little-endian). Decode answers false for anything malformed or beyond the limits;
  // `complete` tells whether more bytes are needed.
  static QByteArray EncodeHandOver(const std::vector<std::string>& files);
  static bool DecodeHandOver(const QByteArray& data, std::vector<std::string>& files,
                             bool& complete);

 signals:
  // A later instance asked to be taken over, with its file arguments.
  void activationRequested(const QStringList& files);

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* socket);

  std::string instanceName_;
  std::string folder_;
  std::string error_;
  int lockFd_ = -1;
  QLocalServer* server_ = nullptr;
};

// True when the peer at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(int socketFd);

}  // namespace platform::window
