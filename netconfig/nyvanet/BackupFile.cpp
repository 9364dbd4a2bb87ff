#include "netconfig/nyvanet/BackupFile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/dynlib/dynlib.h"
#include "platform/profile/profile.h"
#include "platform/registry/registry.h"
#include "ulvolib/Utility/winregs.h"

namespace nyvanet {
namespace reg = platform::registry;

bool GetBackupFilePath(std::string& path) {
  reg::Key key;
  std::string folder;
  if (reg::openKey(reg::Root::LocalMachine, kProgramFilesKey, reg::Access::Read, key) != reg::kSuccess ||
      key.getString("ProgramFilesDir", folder) != reg::kSuccess) {
    const std::string own = platform::dynlib::programFolder();
    if (own.empty()) return false;
    path = own + (own.back() == '/' ? "" : "/") + kBackupFileName;
    return true;
  }
  if (folder.size() >= kProgramFilesDirSize) folder.resize(kProgramFilesDirSize - 1);
  const size_t zero = folder.find('\0');
  if (zero != std::string::npos) folder.resize(zero);
  path = folder + kBackupRelativePath;
  return true;
}

int32_t ReadMtuOverride(int16_t id) {
  std::string path;
  if (!GetBackupFilePath(path)) return -1;
  const int entries = platform::profile::getInt(path, "PROGRAM", "ENTRY", 0);
  if (entries == 0 || entries < id) return -1;
  const std::string section = "NIC" + std::to_string(id + 1);
  const std::string text =
      platform::profile::getString(path, section.c_str(), "MTU", "", kMtuOverrideBuffer);
  if (text.empty()) return -1;
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool WriteBackupFile(const BackupMap& backup) {
  if (backup.empty()) return false;
  std::string path;
  if (!GetBackupFilePath(path)) return false;
  if (!platform::profile::writeString(path, "PROGRAM", "ENTRY", std::to_string(backup.size()).c_str()))
    return false;
  bool ok = true;
  int number = 1;
  for (const auto& [mac, info] : backup) {
    const std::string section = "NIC" + std::to_string(number++);
    ok &= platform::profile::writeString(path, section.c_str(), "MAC_ADDRESS", mac.c_str());
    ok &= platform::profile::writeString(path, section.c_str(), "BCKUP_VAL",
                                         std::to_string(info.previousValue).c_str());
    ok &= platform::profile::writeString(path, section.c_str(), "BCKUP_MTU",
                                         std::to_string(info.previousMtu).c_str());
    if (info.systemMtu > 0)
      ok &= platform::profile::writeString(path, section.c_str(), "SYSTEM_MTU",
                                           std::to_string(info.systemMtu).c_str());
  }
  return ok;
}

std::map<std::string, int32_t> ReadSystemMtus() {
  std::map<std::string, int32_t> found;
  std::string path;
  if (!GetBackupFilePath(path)) return found;
  const int entries = platform::profile::getInt(path, "PROGRAM", "ENTRY", 0);
  for (int n = 1; n <= entries && n <= kMaxBackupEntries; ++n) {
    const std::string section = "NIC" + std::to_string(n);
    const std::string mac = platform::profile::getString(path, section.c_str(), "MAC_ADDRESS", "", kMacTextBuffer);
    const int mtu = platform::profile::getInt(path, section.c_str(), "SYSTEM_MTU", -1);
    if (!mac.empty() && mtu > 0) found.emplace(mac, mtu);
  }
  return found;
}

namespace {

std::string Trimmed(const std::string& text) {
  const size_t a = text.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return text.substr(a, text.find_last_not_of(" \t\r") - a + 1);
}

// The length of the decimal number at the start of a trimmed text (a sign, then 1 to 10
// digits); 0 when it does not begin with one.
size_t LeadingNumber(const std::string& t) {
  const size_t start = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  size_t end = start;
  while (end < t.size() && t[end] >= '0' && t[end] <= '9') ++end;
  return end == start || end - start > 10 ? 0 : end;
}

// A whole decimal number, as the program writes its values.
bool IsWholeNumber(const std::string& text) {
  const std::string t = Trimmed(text);
  const size_t n = LeadingNumber(t);
  return n != 0 && n == t.size();
}

// The user's own MTU override: empty (no override), or text that begins with the number taken.
bool IsMtuOverride(const std::string& text) {
  const std::string t = Trimmed(text);
  return t.empty() || LeadingNumber(t) != 0;
}

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

}  // namespace

int BackupFileDamage(std::string& path) {
  if (!GetBackupFilePath(path)) return kDamageNone;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kDamageNone;  // none yet
  std::string line;
  bool any = false;
  bool first = true;
  size_t read = 0;
  while (std::getline(in, line)) {
    read += line.size() + 1;
    if (read > kMaxBackupBytes) return kDamageLine;
    // An editor's byte-order mark before the first line is no part of it (the reader skips it).
    if (first && line.rfind(kUtf8Bom, 0) == 0) line.erase(0, sizeof kUtf8Bom - 1);
    first = false;
    const std::string t = Trimmed(line);
    if (t.empty() || t[0] == ';') continue;
    any = true;
    // A section name in brackets (what follows the bracket is not read), or a key and its value.
    const bool section = t.front() == '[' && t.find(']') != std::string::npos;
    if ((!section && t.find('=') == std::string::npos) || t.find('\0') != std::string::npos) return kDamageLine;
  }
  if (!any) return kDamageNone;
  const std::string entries = platform::profile::getString(path, "PROGRAM", "ENTRY", "", kMacTextBuffer);
  if (!IsWholeNumber(entries) || std::atoi(entries.c_str()) < 0 || std::atoi(entries.c_str()) > kMaxBackupEntries)
    return kDamageEntries;
  const int count = std::atoi(entries.c_str());
  for (int n = 1; n <= count; ++n) {
    const std::string section = "NIC" + std::to_string(n);
    for (const char* key : {"BCKUP_VAL", "BCKUP_MTU", "SYSTEM_MTU", "MTU"}) {
      const std::string value = platform::profile::getString(path, section.c_str(), key, "\x01", kMacTextBuffer);
      if (value == "\x01") continue;
      // The program writes its values whole; the user's override is read by its leading number.
      if (std::strcmp(key, "MTU") == 0 ? !IsMtuOverride(value) : !IsWholeNumber(value)) return kDamageValue;
    }
  }
  return kDamageNone;
}

std::map<std::string, int32_t> ReadSystemMtuRecord() {
  std::map<std::string, int32_t> found;
  reg::Key key;
  if (reg::openKey(reg::Root::LocalMachine, kSystemMtuKey, reg::Access::Read, key) != reg::kSuccess) return found;
  std::vector<std::string> names;
  if (key.valueNames(names) != reg::kSuccess) return found;
  for (const std::string& mac : names) {
    uint32_t mtu = 0;
    if (key.getDword(mac, mtu) == reg::kSuccess && mtu > 0 && mtu <= static_cast<uint32_t>(kMaxMtuOverride))
      found.emplace(mac, static_cast<int32_t>(mtu));
  }
  return found;
}

bool WriteSystemMtuRecord(const BackupMap& backup) {
  reg::Key key;
  if (reg::createKey(reg::Root::LocalMachine, kSystemMtuKey, key) != reg::kSuccess) return false;
  bool ok = true;
  for (const auto& [mac, info] : backup)
    if (info.systemMtu > 0) ok &= key.setDword(mac, static_cast<uint32_t>(info.systemMtu)) == reg::kSuccess;
  return ok;
}

bool WriteNicList(const std::vector<std::string>& macs) {
  reg::Key key;
  if (reg::createKey(reg::Root::LocalMachine, kNicListKey, key) != reg::kSuccess) return false;
  uint32_t oldCount = 0;
  try {
    ulvo::CRreg read(kNicListKey);
    if (read.QueryDword("NicCount", oldCount) != reg::kSuccess) oldCount = 0;
  } catch (const std::exception&) {
    return false;
  }
  for (uint32_t i = 1; i <= oldCount && i <= 0xFFFF; ++i) key.deleteValue("NicMAC" + std::to_string(i));
  bool ok = key.setDword("NicCount", static_cast<uint32_t>(macs.size())) == reg::kSuccess;
  for (size_t i = 0; i < macs.size(); ++i)
    ok &= key.setString("NicMAC" + std::to_string(i + 1), macs[i]) == reg::kSuccess;
  return ok;
}

bool FormatSystemMessage(int32_t code, std::string& text) {
  const char* message = reg::statusText(code);
  if (!message || !*message || std::strcmp(message, "unknown status") == 0) return false;
  text = message;
  return true;
}

}  // namespace nyvanet
