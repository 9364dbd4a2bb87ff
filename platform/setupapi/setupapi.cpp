#include "platform/setupapi/setupapi.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace platform::setupapi {
namespace {

thread_local uint32_t tLastError = 0;

}  // namespace

uint32_t GetLastError() { return tLastError; }
void SetLastError(uint32_t code) { tLastError = code; }

std::optional<std::string> ErrorText(uint32_t code) {
  static const std::map<uint32_t, const char*> texts = {
      {kErrorSuccess, "The operation completed successfully."},
      {kErrorFileNotFound, "The system cannot find the file specified."},
      {kErrorPathNotFound, "The system cannot find the path specified."},
      {kErrorAccessDenied, "Access is denied."},
      {kErrorInvalidHandle, "The handle is invalid."},
      {kErrorInvalidData, "The data is invalid."},
      {kErrorWriteFault, "The system cannot write to the specified device."},
      {kErrorInvalidParameter, "The parameter is incorrect."},
      {kErrorInsufficientBuffer, "The data area passed to a system call is too small."},
      {kErrorNoMoreItems, "No more data is available."},
      {kErrorInvalidClass, "The class is invalid."},
      {kErrorNoSuchDevinst, "The device instance does not exist in the hardware tree."},
      {kErrorInvalidClassInstaller, "The class installer is invalid."},
  };
  const auto it = texts.find(code);
  if (it == texts.end()) return std::nullopt;
  return std::string(it->second);
}

std::string FailureLine(const std::string& step) {
  const uint32_t code = GetLastError();
  std::string line;
  if (auto text = ErrorText(code)) {
    line = step + " FAILURE: " + *text + "\n";
  } else {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", code);
    line = step + " FAILURE: (" + hex + ")\n";
  }
  SetLastError(code);
  return line;
}

std::string SystemFolder() {
  if (const char* dir = std::getenv("TORMAVEX_SYSTEM_DIR"); dir && *dir) return dir;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
    return std::string(data) + "/tormavex/system";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/share/tormavex/system";
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  Guid g;
  size_t b = 0;
  for (size_t i = 1; i < 37;) {
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    int v = 0;
    for (int k = 0; k < 2; ++k) {
      const char c = text[i + static_cast<size_t>(k)];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else return std::nullopt;
      v = v * 16 + d;
    }
    g.bytes[b++] = static_cast<uint8_t>(v);
    i += 2;
  }
  return g;
}

std::string Guid::Text() const {
  char out[40];
  std::snprintf(out, sizeof out,
                "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return out;
}

}  // namespace platform::setupapi
