#include "ulvolib/Utility/winregs.h"

#include <cstring>
#include <vector>

namespace ulvo {

namespace reg = platform::registry;

namespace {

// A null value name stands for the key's default value.
const char* valueName(const char* name) { return name ? name : ""; }

}  // namespace

CReg::CReg(const char* subKey, RegRoot root, RegAccess access) {
  const RegStatus status = reg::openKey(root, subKey ? subKey : "", access, key);
  if (status != reg::kSuccess) {
    throw RegError("ulvoLib/Utility/winregs", 32, 0, static_cast<int>(status), "RegError");
  }
}

// The key closes with its handle object.
CReg::~CReg() = default;

CRreg::CRreg(const char* subKey, RegRoot root, RegAccess access) : CReg(subKey, root, access) {}

RegStatus CRreg::QueryString(const char* name, std::string& text) {
  uint32_t size = 0;
  RegStatus status = key.queryValue(valueName(name), nullptr, nullptr, &size);
  if (status != reg::kSuccess) return status;
  text.resize(size);
  return key.queryValue(valueName(name), nullptr, text.data(), &size);
}

RegStatus CRreg::QueryDword(const char* name, uint32_t& value) {
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  uint32_t size = sizeof bytes;
  const RegStatus status = key.queryValue(valueName(name), nullptr, bytes, &size);
  if (status == reg::kSuccess) {
    // A shorter value replaces only the bytes it has, like a raw 4-byte read.
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  }
  return status;
}

RegStatus CRreg::ReadText(const char* name, std::string& text) { return QueryString(name, text); }
RegStatus CRreg::ReadNumber(const char* name, uint32_t& value) { return QueryDword(name, value); }

CRWReg::CRWReg(const char* subKey, RegRoot root, RegAccess access)
    : CReg(subKey, root, access) {}

RegStatus CRWReg::ReadString(const char* name, std::string& text) {
  constexpr uint32_t kBufferSize = 16384;
  std::vector<char> buffer(kBufferSize, '\0');
  uint32_t size = kBufferSize;
  reg::ValueType type = reg::ValueType::None;
  const RegStatus status = key.queryValue(valueName(name), &type, buffer.data(), &size);
  if (status == reg::kSuccess && type == reg::ValueType::String && size < kBufferSize) {
    text.assign(buffer.data(), strnlen(buffer.data(), size));
  }
  return status;
}

RegStatus CRWReg::ReadDword(const char* name, uint32_t& value) {
  uint8_t bytes[4] = {};
  uint32_t size = sizeof bytes;
  reg::ValueType type = reg::ValueType::None;
  const RegStatus status = key.queryValue(valueName(name), &type, bytes, &size);
  if (status == reg::kSuccess && type == reg::ValueType::Dword) {
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  }
  return status;
}

RegStatus CRWReg::WriteString(const char* name, const std::string& text) {
  if (text.size() >= UINT32_MAX) return reg::kInvalidParameter;
  return key.setValue(valueName(name), reg::ValueType::String, text.c_str(),
                      static_cast<uint32_t>(text.size() + 1));
}

RegStatus CRWReg::WriteDword(const char* name, uint32_t value) {
  return key.setDword(valueName(name), value);
}

RegStatus CRWReg::ReadText(const char* name, std::string& text) { return ReadString(name, text); }
RegStatus CRWReg::ReadNumber(const char* name, uint32_t& value) { return ReadDword(name, value); }

}  // namespace ulvo
