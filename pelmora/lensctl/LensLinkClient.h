#pragma once
// The lens-control program's side of Pelmora's lens-control link: it connects to the link's
// per-user socket (found by the link's caption), posts texts as copy-data messages that carry
// their NUL, and hands on every text the link posts back.

#include <QByteArray>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <string>

class LensLinkClient : public QObject {
  Q_OBJECT
 public:
  // How long the client tries to reach the link before it gives up.
  static constexpr int kConnectWaitMs = 10000;
  static constexpr int kRetryMs = 200;

  explicit LensLinkClient(std::string caption, QObject* parent = nullptr);

  // Tries to reach the link until kConnectWaitMs have passed: connected() or unreachable().
  void Start();
  void Post(const std::string& text);

 signals:
  void connected();
  void unreachable();
  void received(const QString& text);
  void closed();

 private:
  void TryConnect();
  void Read();

  std::string caption_;
  QLocalSocket socket_;
  QTimer retry_;
  int waitedMs_ = 0;
  QByteArray buffer_;
};
