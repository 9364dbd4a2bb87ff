#include "common/registry_settings.h"

#include <cstring>

#include "platform/registry/registry.h"
#include "ulvolib/Utility/winregs.h"

namespace pelmora {

namespace {

constexpr const char* kConversionServerKey =
    "CLSID\\{8597B741-59AA-11D5-8125-00B0D02DDC96}\\InprocServer32";

// The number `name` of `subKey`, or nothing when the key, the value or the read fails.
bool ReadNumber(const char* subKey, const char* name, uint32_t& value) {
  try {
    ulvo::CRreg key(subKey, ulvo::HKEY_LOCAL_MACHINE, ulvo::KEY_READ);
    uint32_t v = 0;
    if (key.QueryDword(name, v) != 0) return false;
    value = v;
    return true;
  } catch (...) {
    return false;  // a missing key leaves the default in force
  }
}

// A text value read with CRreg::QueryString, cut at its terminating zero.
std::string ReadText(ulvo::RegRoot root, const char* subKey, const char* name) {
  try {
    ulvo::CRreg key(subKey, root, ulvo::KEY_READ);
    std::string text;
    if (key.QueryString(name, text) != 0) return std::string();
    const size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
  } catch (...) {
    return std::string();
  }
}

}  // namespace

bool ReadHumanErrorSetting() {
  uint32_t v = 0;
  return ReadNumber("SOFTWARE\\vey\\Quorvel", "HumanErrorEnable", v) && v != 0;
}

bool ReadJdGuiCompatFromRegistry() {
  uint32_t v = 0;
  return ReadNumber("SOFTWARE\\vey\\Pelmora", "jdGUICompati", v) && v == 1;
}

bool ReadPkvSaveMode() {
  uint32_t v = 0;
  return ReadNumber("SOFTWARE\\vey\\AVI_DOWNLOAD", "PkvSaveMode", v) && v == 1;
}

int GetMaxOpenCount() {
  namespace reg = platform::registry;
  reg::Key key;
  if (reg::openKey(reg::Root::LocalMachine, "SOFTWARE\\vey\\JD_PKVD_FC", reg::Access::Read, key) !=
      reg::kSuccess) {
    return 0;
  }
  uint32_t size = 0;
  if (key.queryValue("MaxOpenCount", nullptr, nullptr, &size) != reg::kSuccess) return 0;
  // Only a value that fits the 4-byte number is read; a longer one would overrun it.
  if (size == 0 || size > 4) return 0;
  uint8_t bytes[4] = {};
  if (key.queryValue("MaxOpenCount", nullptr, bytes, &size) != reg::kSuccess) return 0;
  const uint32_t v = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                     static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return static_cast<int>(v);
}

int MaxOpenCountOrDefault() {
  const int count = GetMaxOpenCount();
  return count > 0 ? count : kDefaultMaxOpenCount;
}

std::string GetConversionServerPath() {
  return ReadText(ulvo::HKEY_CLASSES_ROOT, kConversionServerKey, nullptr);
}

std::string ReadActivityLogPath(const char* component) {
  if (!component || !*component) return std::string();
  const std::string subKey = std::string("SOFTWARE\\vey\\") + component;
  return ReadText(ulvo::HKEY_LOCAL_MACHINE, subKey.c_str(), "ActLogPath");
}

}  // namespace pelmora
