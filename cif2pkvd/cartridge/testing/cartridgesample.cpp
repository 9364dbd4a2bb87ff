// cartridgesample: writes an older recorder's data cartridge to try the import without a
// recorder: the image file imge.dat and the version file iver.dat, into the folder given (the
// working folder without one). Its two scenes are vi recordings of grey bars that move by a
// step a frame: "bars" (frames -20 to 39 at 500 frames a second) and "short" (frames 0 to 9).
#include <cstdio>
#include <filesystem>
#include <string>

#include "cif2pkvd/cartridge/testing/CartridgeFixture.h"

namespace fx = cif2pkvd::testing;

namespace {

// A vi scene of `width` x `height` pixels whose frame n shows eight grey bars moved by n.
fx::ViSpec BarScene(const char* title, int32_t first, int32_t last, uint16_t width, uint16_t height) {
  fx::ViSpec s;
  s.title = title;
  s.first = s.rangeA = first;
  s.last = s.rangeB = last;
  s.x0 = 0;
  s.x1 = static_cast<uint16_t>(width / 4);  // the frame window counts groups of four pixels
  s.y0 = 0;
  s.y1 = height;
  s.rate = 500;
  s.refRowBytes = 16;
  // As a recorder stores it: the scene's colour matrix, which keeps grey grey.
  s.matrix = fx::NeutralMatrix();
  s.fill = [width](int32_t frame, size_t j) {
    const size_t x = (j % width + static_cast<size_t>(frame - (-1000)) * 2) % width;
    return static_cast<uint8_t>(32 + (x * 8 / width) * 28);
  };
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
    std::printf("usage: cartridgesample [folder]\n"
                "Writes an older recorder's data cartridge (imge.dat and iver.dat) with the scenes\n"
                "\"bars\" and \"short\", to import with Pelmora's File > Open Data Cartridge.\n");
    return argc == 2 ? 0 : 2;
  }
  const std::string folder = argc == 2 ? argv[1] : ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  try {
    const fx::Bytes bars = fx::ViScene(BarScene("bars", -20, 39, 256, 192));
    const fx::Bytes shortScene = fx::ViScene(BarScene("short", 0, 9, 256, 192));
    std::printf("%s\n", fx::WriteCartridge(folder, {{"vi  ", bars, 'A', 1}, {"vi  ", shortScene, 'B', 2}}).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cartridgesample: %s\n", e.what());
    return 1;
  }
  return 0;
}
