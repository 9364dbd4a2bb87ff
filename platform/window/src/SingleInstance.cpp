#include "platform/window/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::window {

namespace {

constexpr char kMagic[4] = {'T', 'V', 'X', 'A'};
constexpr char kAck = 'K';
// How long a later instance may take to send its hand-over.
constexpr int kHandOverTimeoutMs = 5000;
// Longest path a local socket address holds (with its terminating zero).
constexpr size_t kMaxSocketPath = 108;
constexpr qsizetype kMaxMessageBytes =
    8 + static_cast<qsizetype>(SingleInstance::kMaxFiles) * (4 + SingleInstance::kMaxPathBytes);

void PutU32(QByteArray& out, quint32 v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

quint32 GetU32(const QByteArray& in, qsizetype at) {
  quint32 v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<quint32>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

// Makes `path` a folder private to this user, or checks that it already is one.
bool EnsurePrivateFolder(const std::string& path, std::string* error) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    if (error) *error = path + ": not a folder private to this user";
    return false;
  }
  return true;
}

}  // namespace

bool PeerIsSameUser(int socketFd) {
  struct ucred cred {};
  socklen_t len = sizeof(cred);
  if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  return len == sizeof(cred) && cred.uid == ::geteuid();
}

SingleInstance::SingleInstance(std::string instanceName, QObject* parent)
    : QObject(parent), instanceName_(std::move(instanceName)) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

std::string SingleInstance::RuntimeFolder(std::string* error) {
  std::string base;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    base = std::string(runtime) + "/tormavex";
  } else {
    base = "/tmp/tormavex-" + std::to_string(::geteuid());
  }
  if (!EnsurePrivateFolder(base, error)) return {};
  return base;
}

std::string SingleInstance::LockPath() const { return folder_ + "/" + instanceName_ + ".lock"; }
std::string SingleInstance::SocketPath() const { return folder_ + "/" + instanceName_ + ".sock"; }

bool SingleInstance::Acquire() {
  error_.clear();
  if (instanceName_.empty() || instanceName_.find('/') != std::string::npos) {
    error_ = "invalid instance name";
    return false;
  }
  folder_ = RuntimeFolder(&error_);
  if (folder_.empty()) return false;
  const int fd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error_ = LockPath() + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) error_ = LockPath() + ": " + std::strerror(err);
    return false;
  }
  lockFd_ = fd;
  return true;
}

bool SingleInstance::Listen() {
  if (lockFd_ < 0) {
    error_ = "the instance lock is not held";
    return false;
  }
  if (server_) return true;
  if (SocketPath().size() >= kMaxSocketPath) {
    error_ = SocketPath() + ": the path is too long for a local socket";
    return false;
  }
  // Holding the lock, no other instance listens: a socket file left by a crashed run goes.
  QLocalServer::removeServer(QString::fromStdString(SocketPath()));
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(QString::fromStdString(SocketPath()))) {
    error_ = SocketPath() + ": " + server_->errorString().toStdString();
    delete server_;
    server_ = nullptr;
    return false;
  }
  ::chmod(SocketPath().c_str(), 0600);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  return true;
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
      socket->abort();
      continue;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    // A peer that never completes its message does not hold the connection open.
    QTimer::singleShot(kHandOverTimeoutMs, socket, [socket] { socket->abort(); });
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void SingleInstance::OnReadyRead(QLocalSocket* socket) {
  QByteArray buffer = socket->property("handOver").toByteArray();
  buffer += socket->readAll();
  std::vector<std::string> files;
  bool complete = false;
  if (!DecodeHandOver(buffer, files, complete)) {
    socket->abort();
    return;
  }
  if (!complete) {
    socket->setProperty("handOver", buffer);
    return;
  }
  socket->setProperty("handOver", QByteArray());
  socket->write(&kAck, 1);
  socket->flush();
  socket->disconnectFromServer();
  QStringList list;
  for (const auto& f : files) list << QString::fromStdString(f);
  emit activationRequested(list);
}

bool SingleInstance::Activate(const std::vector<std::string>& files, int timeoutMs) {
  error_.clear();
  if (folder_.empty()) folder_ = RuntimeFolder(&error_);
  if (folder_.empty()) return false;
  const QByteArray message = EncodeHandOver(files);
  if (message.isEmpty()) {
    error_ = "too many or too long file arguments";
    return false;
  }
  QDeadlineTimer deadline(timeoutMs);
  QLocalSocket socket;
  for (;;) {
    socket.connectToServer(QString::fromStdString(SocketPath()));
    if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) break;
    if (deadline.hasExpired()) {
      error_ = "no running instance answers at " + SocketPath();
      return false;
    }
    QThread::msleep(50);
  }
  if (!PeerIsSameUser(static_cast<int>(socket.socketDescriptor()))) {
    error_ = "the running instance belongs to another user";
    return false;
  }
  socket.write(message);
  if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
    error_ = "the hand-over could not be sent";
    return false;
  }
  while (socket.bytesAvailable() < 1) {
    if (deadline.hasExpired() ||
        !socket.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)))) {
      error_ = "the running instance did not acknowledge";
      return false;
    }
  }
  char ack = 0;
  return socket.read(&ack, 1) == 1 && ack == kAck;
}

QByteArray SingleInstance::EncodeHandOver(const std::vector<std::string>& files) {
  if (files.size() > static_cast<size_t>(kMaxFiles)) return {};
  QByteArray out(kMagic, 4);
  PutU32(out, static_cast<quint32>(files.size()));
  for (const auto& f : files) {
    if (f.size() > static_cast<size_t>(kMaxPathBytes)) return {};
    PutU32(out, static_cast<quint32>(f.size()));
    out.append(f.data(), static_cast<qsizetype>(f.size()));
  }
  return out;
}

bool SingleInstance::DecodeHandOver(const QByteArray& data, std::vector<std::string>& files,
                                    bool& complete) {
  files.clear();
  complete = false;
  if (data.size() > kMaxMessageBytes) return false;
  const qsizetype magicLen = std::min<qsizetype>(data.size(), 4);
  if (std::memcmp(data.constData(), kMagic, static_cast<size_t>(magicLen)) != 0) return false;
  if (data.size() < 8) return true;
  const quint32 count = GetU32(data, 4);
  if (count > static_cast<quint32>(kMaxFiles)) return false;
  qsizetype at = 8;
  for (quint32 i = 0; i < count; ++i) {
    if (data.size() - at < 4) return true;
    const quint32 len = GetU32(data, at);
    if (len > static_cast<quint32>(kMaxPathBytes)) return false;
    at += 4;
    if (data.size() - at < static_cast<qsizetype>(len)) return true;
    std::string path(data.constData() + at, len);
    if (path.find('\0') != std::string::npos) return false;
    files.push_back(std::move(path));
    at += len;
  }
  if (at != data.size()) return false;  // bytes beyond the message
  complete = true;
  return true;
}

}  // namespace platform::window
