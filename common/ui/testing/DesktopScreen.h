#pragma once
// A desktop's screen for the offscreen platform, whose own screen (800 x 600) is smaller than any
// desktop of today. Made before a test program's QApplication, it gives the program one screen of
// 2560 x 1440 (when the platform is the plain offscreen one), so that a window sized to the room
// of its screen (a sheet as wide as its tabs) opens as it does on a desk; a test of a smaller desk
// gives its size (1280 x 1024). Its file goes with it.

#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace pelmora::uitest {

class DesktopScreen {
 public:
  explicit DesktopScreen(int width = 2560, int height = 1440) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    std::error_code error;
    file_ = std::filesystem::temp_directory_path(error) / ("tvx-desktop-screen-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file_) << R"({ "screens": [ { "name": "Desktop", "x": 0, "y": 0, "width": )" << width
                         << R"(, "height": )" << height << " } ] }\n";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(file_.string()));
  }
  ~DesktopScreen() {
    std::error_code error;
    if (!file_.empty()) std::filesystem::remove(file_, error);
  }
  DesktopScreen(const DesktopScreen&) = delete;
  DesktopScreen& operator=(const DesktopScreen&) = delete;

 private:
  std::filesystem::path file_;
};

}  // namespace pelmora::uitest
