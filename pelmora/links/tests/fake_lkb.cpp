// A measurement program for the tests. Started as "fake_lkb /ack <link>", it notes what it
// inherited (open descriptors beyond the standard ones, its working folder) in the file named
// by FAKE_LKB_LOG, listens as "L.K.B. fake", posts the ready message with the handshake pair to
// the link and notes every information file path it is handed ("PATH <path>"), answering 1.
// It ends one second after the first hand-over, or after ten seconds.
#include <dirent.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/window/ProgramLink.h"

namespace pw = platform::window;

namespace {

constexpr int kFakeLkbLifeMs = 10000;
constexpr int kFakeLkbAfterHandOverMs = 1000;

std::string FakeLkbExtraDescriptors() {
  std::string list;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return "?";
  const int own = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const int fd = std::atoi(e->d_name);
    if (fd > 2 && fd != own) list += " " + std::to_string(fd);
  }
  ::closedir(dir);
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  // Looked at before anything here opens a descriptor of its own.
  const std::string inherited = FakeLkbExtraDescriptors();
  char cwd[4096] = "";
  if (!::getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  std::string ack;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "/ack") == 0) ack = argv[i + 1];
  const char* logPath = std::getenv("FAKE_LKB_LOG");
  std::ofstream log(logPath ? logPath : "/dev/null", std::ios::app);
  log << "FDS" << inherited << "\nCWD " << cwd << "\nACK " << ack << "\n" << std::flush;

  QCoreApplication app(argc, argv);
  pw::LinkWindow window("L.K.B. fake", [&](const pw::LinkMessage& m) -> int64_t {
    if (m.message != pw::kWmCopyData || m.dwData != 0x424B4C20) return 0;
    const int end = m.data.indexOf('\0');
    log << "PATH " << m.data.left(end < 0 ? m.data.size() : end).toStdString() << "\n" << std::flush;
    QTimer::singleShot(kFakeLkbAfterHandOverMs, &app, &QCoreApplication::quit);
    return 1;
  });
  if (!window.Listen()) return 2;
  pw::LinkMessage ready;
  ready.message = pw::kLkbReadyMessage;
  ready.wParam = pw::kLkbHandshakeW;
  ready.dwData = pw::kLkbHandshakeL;
  if (!ack.empty() && !pw::PostLinkMessage(ack, ready)) log << "NOREADY\n" << std::flush;
  QTimer::singleShot(kFakeLkbLifeMs, &app, &QCoreApplication::quit);
  return QCoreApplication::exec();
}
