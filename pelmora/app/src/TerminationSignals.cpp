#include "pelmora/app/src/TerminationSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace pelmora::detail {

namespace {

int g_signalFds[2] = {-1, -1};
bool g_terminationRequested = false;

// Closes every modal window that is open now; a box that start-up shows after the signal is
// closed by the timer that calls this again.
void DismissModalWindows() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (int i = 0; i < 16; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    modal->close();
  }
}

// Only async-signal-safe work here: one byte into the pipe; the event loop does the rest.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(g_signalFds[0], &byte, 1);
}

}  // namespace

bool CatchTerminationSignals() {
  if (g_signalFds[0] >= 0) return true;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0) {
    return false;
  }
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool ok = true;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) ok &= ::sigaction(sig, &action, nullptr) == 0;
  return ok;
}

void QuitOnTerminationSignals(QCoreApplication& app) {
  if (g_signalFds[1] < 0) return;
  // Bytes written before the notifier exists wait in the pair and wake it on the first turn of
  // the event loop.
  auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    char buffer[16];
    while (::read(g_signalFds[1], buffer, sizeof(buffer)) > 0) {
    }
    if (!g_terminationRequested) {
      g_terminationRequested = true;
      auto* dismisser = new QTimer(&app);
      QObject::connect(dismisser, &QTimer::timeout, &app, &DismissModalWindows);
      dismisser->start(50);
    }
    DismissModalWindows();
    // Every event loop ends at once, the nested ones of a camera command's wait included. A
    // quit would first ask each window to close, and a window that may not close now (the
    // loop's window while its download runs, a download's progress) would keep the program
    // running; the frame's own close runs at the normal exit.
    QCoreApplication::exit(0);
  });
}

bool TerminationRequested() { return g_terminationRequested; }

}  // namespace pelmora::detail
