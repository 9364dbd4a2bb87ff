// A lens-control program for the road tests. Arguments: a report file, then the words of one
// "AUX" command (none: no AUX). It writes "started" to the report, connects to the program's
// lens-control link, says "INIT" and, once answered, sends the AUX command; every text the
// link sends back goes into the report, one a line. It ends on "EXIT", or with status 2 when
// the link cannot be reached or nothing ends it within two minutes.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/window/ProgramLink.h"

namespace pw = platform::window;

namespace {

constexpr int kConnectWaitMs = 10000;
constexpr int kRunLimitMs = 120000;

void Report(const char* path, const std::string& line) {
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

void Post(QLocalSocket& socket, const std::string& text) {
  pw::LinkMessage m;
  m.message = pw::kWmCopyData;
  m.data = QByteArray(text.c_str(), static_cast<qsizetype>(text.size() + 1));  // with its NUL
  socket.write(pw::EncodeLinkMessage(m, true));
  socket.flush();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  const char* report = argv[1];
  std::string aux;
  for (int i = 2; i < argc; ++i) aux += std::string(aux.empty() ? "AUX " : " ") + argv[i];
  Report(report, "started");

  QLocalSocket socket;
  const QString path = QString::fromStdString(pw::LinkSocketPath("LENS CONTROL"));
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    socket.connectToServer(path);
    if (socket.waitForConnected(1000)) break;
    if (clock.elapsed() > kConnectWaitMs) {
      Report(report, "no link");
      return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  Post(socket, "INIT");

  QByteArray buffer;
  while (clock.elapsed() < kRunLimitMs) {
    if (!socket.waitForReadyRead(200)) {
      if (socket.state() != QLocalSocket::ConnectedState) break;
      continue;
    }
    buffer += socket.readAll();
    for (;;) {
      pw::LinkMessage m;
      bool posted = false, complete = false;
      qsizetype used = 0;
      if (!pw::DecodeLinkMessage(buffer, m, posted, complete, &used) || !complete) break;
      buffer.remove(0, used);
      const std::string text(m.data.constData(), qstrnlen(m.data.constData(), m.data.size()));
      Report(report, text);
      if (text == "EXIT") return 0;
      if (text == "OK" && !aux.empty()) {
        Post(socket, aux);
        aux.clear();
      }
    }
  }
  Report(report, "no EXIT");
  return 2;
}
