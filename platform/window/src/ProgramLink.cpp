#include "platform/window/ProgramLink.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QVariant>

#include <cerrno>
#include <cstring>

#include "platform/window/SingleInstance.h"

namespace platform::window {

namespace {

constexpr char kFrameMagic[4] = {'T', 'V', 'X', 'L'};
constexpr char kReplyMagic[4] = {'T', 'V', 'X', 'R'};
constexpr qsizetype kHeaderBytes = 4 + 4 + 4 + 8 + 8 + 4;
constexpr qsizetype kReplyBytes = 12;
constexpr const char* kPrefix = "link-";
constexpr const char* kSuffix = ".sock";

void Put(QByteArray& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint64_t Get(const QByteArray& in, qsizetype at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool Unhex(const std::string& h, std::string& out) {
  if (h.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < h.size(); i += 2) {
    auto val = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    const int a = val(h[i]), b = val(h[i + 1]);
    if (a < 0 || b < 0) return false;
    out += static_cast<char>(a * 16 + b);
  }
  return true;
}

// Connects to a caption's window and checks that it belongs to this user.
bool Connect(QLocalSocket& socket, const std::string& caption, int timeoutMs) {
  const std::string path = LinkSocketPath(caption);
  if (path.empty()) return false;
  socket.connectToServer(QString::fromStdString(path));
  if (!socket.waitForConnected(timeoutMs)) return false;
  if (!PeerIsSameUser(static_cast<int>(socket.socketDescriptor()))) {
    socket.abort();
    return false;
  }
  return true;
}

bool Write(QLocalSocket& socket, const QByteArray& frame, int timeoutMs) {
  if (socket.write(frame) != frame.size()) return false;
  while (socket.bytesToWrite() > 0)
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
  return true;
}

}  // namespace

bool PeerIsUser(int socketFd, unsigned uid) {
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return len == sizeof(cred) && cred.uid == uid;
}

QByteArray EncodeLinkMessage(const LinkMessage& m, bool posted) {
  QByteArray out(kFrameMagic, 4);
  Put(out, posted ? 1 : 0, 4);
  Put(out, m.message, 4);
  Put(out, static_cast<uint64_t>(m.wParam), 8);
  Put(out, m.dwData, 8);
  Put(out, static_cast<uint64_t>(m.data.size()), 4);
  out.append(m.data);
  return out;
}

bool DecodeLinkMessage(const QByteArray& in, LinkMessage& m, bool& posted, bool& complete,
                       qsizetype* used) {
  complete = false;
  const qsizetype have = std::min<qsizetype>(in.size(), 4);
  if (std::memcmp(in.constData(), kFrameMagic, static_cast<size_t>(have)) != 0) return false;
  if (in.size() < kHeaderBytes) return true;
  const uint64_t flags = Get(in, 4, 4);
  if (flags > 1) return false;
  const uint64_t count = Get(in, 28, 4);
  if (count > static_cast<uint64_t>(kMaxLinkData)) return false;
  const qsizetype total = kHeaderBytes + static_cast<qsizetype>(count);
  if (in.size() < total) return true;
  posted = flags == 1;
  m.message = static_cast<uint32_t>(Get(in, 8, 4));
  m.wParam = static_cast<int64_t>(Get(in, 12, 8));
  m.dwData = Get(in, 20, 8);
  m.data = in.mid(kHeaderBytes, static_cast<qsizetype>(count));
  if (used) *used = total;
  complete = true;
  return true;
}

std::string LinkSocketPath(const std::string& caption) {
  if (caption.empty() || caption.size() > kMaxLinkCaption) return {};
  const std::string folder = SingleInstance::RuntimeFolder();
  if (folder.empty()) return {};
  std::string path = folder + "/" + kPrefix + Hex(caption) + kSuffix;
  // A socket's path must fit its address with the terminating zero; a longer one would be cut
  // (or refused) by the system and name another socket.
  if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
  return path;
}

std::vector<std::string> FindLinkWindows(const std::string& prefix) {
  std::vector<std::string> found;
  const std::string folder = SingleInstance::RuntimeFolder();
  if (folder.empty()) return found;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return found;
  const size_t pl = std::strlen(kPrefix), sl = std::strlen(kSuffix);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() <= pl + sl || name.compare(0, pl, kPrefix) != 0 ||
        name.compare(name.size() - sl, sl, kSuffix) != 0)
      continue;
    std::string caption;
    if (Unhex(name.substr(pl, name.size() - pl - sl), caption) &&
        caption.compare(0, prefix.size(), prefix) == 0)
      found.push_back(caption);
  }
  ::closedir(dir);
  return found;
}

LinkWindow::LinkWindow(std::string caption, Handler handler, QObject* parent)
    : QObject(parent), peerCheck(PeerIsSameUser), caption_(std::move(caption)),
      handler_(std::move(handler)) {}

LinkWindow::~LinkWindow() {
  if (server_) server_->close();
}

bool LinkWindow::Listen() {
  path_ = LinkSocketPath(caption_);
  if (path_.empty()) {
    error_ = "no link socket for the caption \"" + caption_ + "\"";
    return false;
  }
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(QString::fromStdString(path_));
  if (!server_->listen(QString::fromStdString(path_))) {
    error_ = server_->errorString().toStdString();
    return false;
  }
  // Readable and writable by this user only (the listener leaves it executable too).
  if (::chmod(path_.c_str(), S_IRUSR | S_IWUSR) != 0) {
    error_ = std::string("cannot restrict the link socket: ") + std::strerror(errno);
    server_->close();
    return false;
  }
  connect(server_, &QLocalServer::newConnection, this, &LinkWindow::OnNewConnection);
  return true;
}

void LinkWindow::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    if (!peerCheck || !peerCheck(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      socket->deleteLater();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] {
      if (lastPeer_ == socket) lastPeer_ = nullptr;
    });
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void LinkWindow::OnReadyRead(QLocalSocket* socket) {
  // A handler may run the event loop (a camera command waits for its answer) and a sender that
  // gave up meanwhile takes its socket with it: nothing is written to a socket that has gone.
  const QPointer<QLocalSocket> alive(socket);
  QByteArray buffer = socket->property("linkBuffer").toByteArray();
  buffer += socket->readAll();
  for (;;) {
    LinkMessage m;
    bool posted = false, complete = false;
    qsizetype used = 0;
    if (!DecodeLinkMessage(buffer, m, posted, complete, &used)) {
      socket->abort();
      return;
    }
    if (!complete) break;
    buffer.remove(0, used);
    lastPeer_ = socket;
    const int64_t result = handler_ ? handler_(m) : 0;
    if (!alive) return;
    if (!posted) {
      QByteArray reply(kReplyMagic, 4);
      Put(reply, static_cast<uint64_t>(result), 8);
      socket->write(reply);
      socket->flush();
    }
  }
  socket->setProperty("linkBuffer", buffer);
}

bool LinkWindow::PostToLastPeer(const LinkMessage& m) {
  if (lastPeer_ == nullptr || m.data.size() > kMaxLinkData || lastPeer_->state() != QLocalSocket::ConnectedState)
    return false;
  const QByteArray frame = EncodeLinkMessage(m, true);
  if (lastPeer_->write(frame) != frame.size()) return false;
  while (lastPeer_->bytesToWrite() > 0)
    if (!lastPeer_->waitForBytesWritten(kLinkTimeoutMs)) return false;
  return true;
}

std::optional<int64_t> SendLinkMessage(const std::string& caption, const LinkMessage& m,
                                       int timeoutMs) {
  if (m.data.size() > kMaxLinkData) return std::nullopt;
  QLocalSocket socket;
  if (!Connect(socket, caption, timeoutMs) || !Write(socket, EncodeLinkMessage(m, false), timeoutMs))
    return std::nullopt;
  QByteArray reply;
  while (reply.size() < kReplyBytes) {
    if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(timeoutMs)) return std::nullopt;
    reply += socket.read(kReplyBytes - reply.size());
  }
  if (std::memcmp(reply.constData(), kReplyMagic, 4) != 0) return std::nullopt;
  return static_cast<int64_t>(Get(reply, 4, 8));
}

bool PostLinkMessage(const std::string& caption, const LinkMessage& m, int timeoutMs) {
  if (m.data.size() > kMaxLinkData) return false;
  QLocalSocket socket;
  if (!Connect(socket, caption, timeoutMs)) return false;
  const bool ok = Write(socket, EncodeLinkMessage(m, true), timeoutMs);
  socket.disconnectFromServer();
  return ok;
}

}  // namespace platform::window
