// LKB, the measurement program: measures lengths, areas, angles and velocities on recorded
// frames. One instance runs per user; a later start hands its acknowledge link to the running
// one and ends.

#include <QApplication>
#include <QMenuBar>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lkb/ui/Master.h"
#include "lkb/ui/Program.h"
#include "lkb/ui/Texts.h"
#include "platform/window/ProgramLink.h"
#include "platform/window/QtWindow.h"
#include "platform/window/SingleInstance.h"

namespace {

// The running main window's link, in either language.
constexpr const char* kCaptionPrefix = "L.K.B. ";

const char* const kUsage =
    "Usage: LKB [/ack <link name>]\n"
    "Measures lengths, areas, angles, rotational frequencies and velocities on AVI files,\n"
    "recorded files and numbered TIFF, JPEG and BMP sequences.\n"
    "  /ack <link name>  started by the main program: answer its window when ready and end\n"
    "                    with the last video window\n"
    "  --help            show this text and end\n"
    "A second start hands its acknowledge link to the running LKB and ends; the running LKB\n"
    "notes each hand-over on its standard error with the layout it then shows.\n";

struct Arguments {
  bool help = false;
  std::string ack;
};

Arguments parse(int argc, char** argv) {
  Arguments a;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) a.help = true;
    else if (std::strcmp(argv[i], "/ack") == 0 && i + 1 < argc) a.ack = argv[++i];
    // other arguments are ignored
  }
  return a;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = parse(argc, argv);
  if (args.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.ack.size() > lkb::kMaxAckNameBytes) {
    std::fputs("LKB: the acknowledge link name is too long.\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  platform::window::SingleInstance instance(lkb::kInstanceLockName);
  if (!instance.Acquire()) {
    if (!instance.error().empty()) {
      std::fprintf(stderr, "LKB: %s\n", instance.error().c_str());
      return 1;
    }
    // Another LKB runs: it takes this start's acknowledge link (none switches it to the
    // normal layout) and comes to the front. Without a running main window this start ends
    // silently.
    const auto running = platform::window::FindLinkWindows(kCaptionPrefix);
    if (!running.empty()) {
      platform::window::LinkMessage m;
      m.message = lkb::kMessageTakeOver;
      m.data = QByteArray::fromStdString(args.ack);
      platform::window::SendLinkMessage(running.front(), m);
    }
    return 0;
  }
  platform::window::installQtSupport();
  // The toolkit's own texts (standard buttons, file dialogs) in the program's language.
  platform::window::useToolkitLanguage(lkb::textLanguage());
  QApplication::setApplicationName(lkb::text(lkb::kTextTitle));
  lkb::LkbProgram program;
  int result = 0;
  {
    lkb::TMaster master(program);
    master.setAck(args.ack);
    master.applyLayout();
    if (!master.listenLink())
      std::fprintf(stderr, "LKB: %s\n", master.link()->error().c_str());
    master.show();
    if (!args.ack.empty()) {
      platform::window::LinkMessage ready;
      ready.message = lkb::kMessageReady;
      ready.wParam = lkb::kHandshakeW;
      ready.dwData = lkb::kHandshakeL;
      if (!platform::window::PostLinkMessage(args.ack, ready))
        std::fprintf(stderr, "LKB: the program that started LKB does not answer.\n");
    }
    QObject::connect(&master, &lkb::TMaster::lastVideoClosedWithAck, &app, &QApplication::quit);
    // What the window shows after a hand-over: the compact layout has no menu.
    QObject::connect(&master, &lkb::TMaster::tookOver, &master, [&master] {
      const bool menu = master.menuBar()->isVisible();
      std::fprintf(stderr, "LKB: handed over by a later start: %s layout, %d x %d, %s\n",
                   master.compact() ? "compact" : "normal", master.width(), master.height(),
                   menu ? "menu" : "no menu");
    });
    result = QApplication::exec();
  }
  platform::window::removeQtSupport();
  return result;
}
