#include "lkb/tests/ui/Fixtures.h"

#include <QPainter>

#include <cstdlib>
#include <fstream>
#include <random>

namespace lkb::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device rd;
  path_ = fs::temp_directory_path() / ("lkb_ui_" + std::to_string(rd()));
  fs::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

QImage testFrame(int width, int height, int i) {
  QImage img(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uchar* p = img.scanLine(y) + 3 * x;
      p[0] = static_cast<uchar>(x * 255 / std::max(1, width - 1) / 2);
      p[1] = static_cast<uchar>(y * 255 / std::max(1, height - 1) / 2);
      p[2] = 64;
    }
  QPainter painter(&img);
  const int side = std::max(2, width / 8);
  painter.fillRect((i * 4) % std::max(1, width - side), height / 3, side, side, Qt::white);
  return img;
}

fs::path writeSequence(const fs::path& folder, const std::string& base, int count, int width,
                       int height) {
  fs::create_directories(folder);
  fs::path first;
  for (int i = 0; i < count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "%s_%04d.bmp", base.c_str(), i);
    const fs::path file = folder / name;
    testFrame(width, height, i).save(QString::fromStdString(file.string()), "BMP");
    if (i == 0) first = file;
  }
  return first;
}

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
}

fs::path outputFolder() {
  const char* env = std::getenv("TORMAVEX_TEST_OUTPUT");
  const fs::path folder = env ? fs::path(env) : fs::temp_directory_path() / "lkb-test-output";
  fs::create_directories(folder);
  return folder;
}

void isolate(LkbProgram& program, const fs::path& folder) {
  const fs::path registry = folder / "registry";
  fs::create_directories(registry);
  ::setenv("TORMAVEX_REGISTRY_DIR", registry.c_str(), 1);
  program.iniFolder = folder / "ini";
  // 2026-03-14 09:26:53 local time of the pinned test time zone.
  program.clock = [] { return std::time_t{1773448013}; };
}

}  // namespace lkb::testing
