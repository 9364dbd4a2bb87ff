// A debug shell for the tests: listens as the shell's window "DBG_SHELL_IF_DLG", sends each
// request given on the command line to the window "DBG_SHELL_IF" and prints what comes back:
// "RESULT <n>" for the send's result ("RESULT none" without an answer) and "RECV <text>" for
// every text the window sends. After a request it waits for the window's reply (and the "CAM,"
// text after an OK), or a short time for requests that get none; "--linger <ms>" waits that
// long after the last request.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <chrono>
#include <thread>

#include "platform/window/ProgramLink.h"

namespace pw = platform::window;

namespace {

constexpr int kFakeShellReplyWaitMs = 1500;

struct FakeShellState {
  std::vector<std::string> received;
};

void FakeShellPump(int ms, const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < ms && !(done && done())) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::vector<std::string> requests;
  int linger = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--linger") == 0 && i + 1 < argc) linger = std::atoi(argv[++i]);
    else requests.emplace_back(argv[i]);
  }
  FakeShellState state;
  pw::LinkWindow window("DBG_SHELL_IF_DLG", [&](const pw::LinkMessage& m) -> int64_t {
    if (m.message != pw::kWmCopyData) return 0;
    const QByteArray bytes = m.data.left(m.data.indexOf('\0') < 0 ? m.data.size() : m.data.indexOf('\0'));
    state.received.push_back(bytes.toStdString());
    std::printf("RECV %s\n", bytes.constData());
    std::fflush(stdout);
    return 1;
  });
  if (!window.Listen()) {
    std::fprintf(stderr, "fake shell: %s\n", window.error().c_str());
    return 2;
  }
  for (const std::string& request : requests) {
    const size_t before = state.received.size();
    pw::LinkMessage m;
    m.message = pw::kWmCopyData;
    m.data = QByteArray::fromStdString(request);
    m.data.append('\0');
    const auto result = pw::SendLinkMessage("DBG_SHELL_IF", m);
    if (result) std::printf("RESULT %lld\n", static_cast<long long>(*result));
    else std::printf("RESULT none\n");
    std::fflush(stdout);
    FakeShellPump(kFakeShellReplyWaitMs, [&] {
      for (size_t i = before; i < state.received.size(); ++i) {
        const std::string& text = state.received[i];
        if (text.rfind("CARS,", 0) != 0) continue;
        if (text.size() < 3 || text.compare(text.size() - 3, 3, ",OK") != 0) return true;
        return i + 1 < state.received.size();  // the CAM text follows an OK
      }
      return false;
    });
  }
  FakeShellPump(linger, nullptr);
  return 0;
}
