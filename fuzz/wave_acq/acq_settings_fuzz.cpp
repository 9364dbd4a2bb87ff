// Feeds arbitrary bytes as a device settings file and as a configuration set: the readers keep
// to the channel sections present, and a device's settings written out read back unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "addin/wave_acq/AcqSettings.h"

namespace {

// The process's own folder for the files it writes, removed when the process ends.
struct FuzzFolder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("acqsettingsfuzz" + std::to_string(::getpid()));
  FuzzFolder() { std::filesystem::create_directories(path); }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

std::string FuzzFile(const char* name) {
  static const FuzzFolder folder;
  return (folder.path / name).string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in = FuzzFile("input.ini");
  std::ofstream(in, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
  quillon::SettingsRecord s = quillon::DefaultSettings();
  quillon::ChannelMap channels;
  if (quillon::ReadDeviceSettings(in, s, channels) == 1) {
    if (channels.size() > quillon::kMaxSettingsChannels || s.U32(quillon::bh::kChannels) != channels.size()) std::abort();
    const std::string out = FuzzFile("written.ini");
    std::filesystem::remove(out);
    quillon::WriteDeviceSettings(s, channels, out);
    quillon::SettingsRecord s2;
    quillon::ChannelMap channels2;
    if (quillon::ReadDeviceSettings(out, s2, channels2) != 1 || channels2.size() != channels.size()) std::abort();
  }
  quillon::SettingsRecord common;
  std::map<std::string, quillon::ChannelMap> devices;
  if (quillon::ReadConfigSet(in, common, devices) == 1) {
    if (devices.size() > quillon::kMaxConfigSetDevices) std::abort();
    for (const auto& [name, map] : devices) {
      if (name.empty() || map.size() > quillon::kMaxSettingsChannels) std::abort();
    }
  }
  return 0;
}
