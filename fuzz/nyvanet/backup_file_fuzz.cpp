// Feeds arbitrary bytes as Nyvanet's backup file Portalis.ini, read as a run reads it: the MTU
// override of each adapter's section (ReadMtuOverride) and the MTUs the system gave the adapters
// an earlier run tuned (ReadSystemMtus). The file lies where the registry store's
// "ProgramFilesDir" says, inside the harness's folder.
//
// Checked: the MTUs kept are positive, of at most the sections read back, each under a hardware
// address; written back as a run writes them (WriteBackupFile) they read back the same (for
// addresses an adapter can have: no control characters, which a line of the file cannot hold,
// and no blanks at either end).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "netconfig/nyvanet/BackupFile.h"
#include "platform/registry/registry.h"

namespace {

// The backup file's path, the registry store pointed at the harness's folder once.
const std::string& BackupPath() {
  static const std::string path = [] {
    const std::string root = fuzz::TempFolder();
    ::setenv("TORMAVEX_REGISTRY_DIR", (root + "/registry").c_str(), 1);
    namespace reg = platform::registry;
    reg::Key key;
    if (reg::createKey(reg::Root::LocalMachine, nyvanet::kProgramFilesKey, key) != reg::kSuccess ||
        key.setString("ProgramFilesDir", root) != reg::kSuccess)
      std::abort();
    std::string found;
    if (!nyvanet::GetBackupFilePath(found) || found != root + nyvanet::kBackupRelativePath) std::abort();
    std::filesystem::create_directories(std::filesystem::path(found).parent_path());
    return found;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = BackupPath();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  for (const int16_t id : {-1, 0, 1, 7, 255, 256, 32767}) (void)nyvanet::ReadMtuOverride(id);

  const std::map<std::string, int32_t> mtus = nyvanet::ReadSystemMtus();
  if (mtus.size() > static_cast<size_t>(nyvanet::kMaxBackupEntries)) std::abort();
  nyvanet::BackupMap backup;
  for (const auto& [mac, mtu] : mtus) {
    if (mac.empty() || mtu <= 0) std::abort();
    for (const char c : mac)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return 0;
    // (A value cut at the reading's buffer may end in blanks, which the value read back loses.)
    if (mac.front() == ' ' || mac.back() == ' ') return 0;
    backup.emplace(mac, nyvanet::BackupInfo(1, 9000, mtu));
  }
  if (backup.empty()) return 0;
  if (!nyvanet::WriteBackupFile(backup)) std::abort();
  if (nyvanet::ReadSystemMtus() != mtus) std::abort();
  return 0;
}
