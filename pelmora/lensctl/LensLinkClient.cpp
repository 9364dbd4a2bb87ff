#include "pelmora/lensctl/LensLinkClient.h"

#include <utility>

#include "platform/window/ProgramLink.h"

namespace pw = platform::window;

LensLinkClient::LensLinkClient(std::string caption, QObject* parent) : QObject(parent), caption_(std::move(caption)) {
  retry_.setSingleShot(true);
  connect(&retry_, &QTimer::timeout, this, &LensLinkClient::TryConnect);
  connect(&socket_, &QLocalSocket::connected, this, &LensLinkClient::connected);
  connect(&socket_, &QLocalSocket::readyRead, this, &LensLinkClient::Read);
  connect(&socket_, &QLocalSocket::disconnected, this, &LensLinkClient::closed);
  connect(&socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
    if (socket_.state() == QLocalSocket::ConnectedState) return;
    // Pelmora makes the link once its JD cameras are connected: until then, try again.
    if (waitedMs_ >= kConnectWaitMs) {
      emit unreachable();
      return;
    }
    waitedMs_ += kRetryMs;
    retry_.start(kRetryMs);
  });
}

void LensLinkClient::Start() { TryConnect(); }

void LensLinkClient::TryConnect() {
  socket_.abort();
  socket_.connectToServer(QString::fromStdString(pw::LinkSocketPath(caption_)));
}

void LensLinkClient::Post(const std::string& text) {
  if (socket_.state() != QLocalSocket::ConnectedState) return;
  pw::LinkMessage m;
  m.message = pw::kWmCopyData;
  m.data = QByteArray(text.c_str(), static_cast<qsizetype>(text.size() + 1));  // with its NUL
  socket_.write(pw::EncodeLinkMessage(m, true));
  socket_.flush();
}

void LensLinkClient::Read() {
  buffer_ += socket_.readAll();
  for (;;) {
    pw::LinkMessage m;
    bool posted = false, complete = false;
    qsizetype used = 0;
    if (!pw::DecodeLinkMessage(buffer_, m, posted, complete, &used) || !complete) return;
    buffer_.remove(0, used);
    if (m.message != pw::kWmCopyData) continue;
    emit received(QString::fromLatin1(m.data.constData(), qstrnlen(m.data.constData(), m.data.size())));
  }
}
