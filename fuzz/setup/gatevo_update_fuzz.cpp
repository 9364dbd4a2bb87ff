// Feeds arbitrary bytes as Gatevo's settings file GATEVO.INI and the update file it names, read
// as Gatevo and the board library read them: the setting gives the update file's path relative
// to the program's folder, and that file is read and checked whole before the board could be
// touched.
//
// Input: the settings file up to the first "\0\0"; what follows is the file "update.pld" beside
// it (a setting naming another file of the folder finds none; one naming a file elsewhere is
// taken apart only).
//
// Checked: a setting taken is the folder, a slash and at most one line of the file, no longer
// than the path limit; the update file's reading at that path agrees with the reading of its
// bytes, and only a taken file gives an image.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "platform/board/ktrb.h"
#include "platform/board/LogicFile.h"
#include "setup/gatevo/UpdateSetting.h"

namespace {

void GatevoWrite(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = fuzz::TempFolder();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find(std::string_view("\0\0", 2));
  const std::string_view setting = input.substr(0, split);
  const std::string_view update = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);
  GatevoWrite(folder + "/" + gatevo::kSettingsFile, setting);
  GatevoWrite(folder + "/update.pld", update);

  std::string path = "untouched";
  const int read = gatevo::ReadUpdateFileSetting(folder, path);
  if (read == -2) {
    if (path != "untouched") std::abort();
    return 0;
  }
  if (read != 0) std::abort();  // the file is there
  const std::string prefix = folder + "/";
  if (path.size() > gatevo::kPathLimit - 1 || path.compare(0, prefix.size(), prefix) != 0) std::abort();
  const std::string line = path.substr(prefix.size());
  if (line.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) std::abort();
  if (std::string_view(setting).substr(0, line.size()) != line) std::abort();

  // Files of the program's folder only: a path that leaves it would read whatever the machine holds.
  if (line.find('/') != std::string::npos) return 0;
  std::vector<uint8_t> image;
  const int32_t status = platform::board::ReadLogicFileAt(path.c_str(), image);
  if (line == "update.pld") {
    std::vector<uint8_t> direct;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(update.data()), update.size());
    if (status != platform::board::ReadLogicFile(bytes, direct) || image != direct) std::abort();
  }
  if ((status == KTRB_OK) == image.empty()) std::abort();
  return 0;
}
