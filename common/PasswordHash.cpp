#include "common/PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace pelmora {
namespace {

// Methods in the order they are tried: yescrypt, then SHA-512 (default cost each).
constexpr const char* kMethods[] = {"$y$", "$6$"};

// crypt's text of a password for a setting (empty on failure). The working area is large;
// it lives on the heap and is wiped afterwards.
std::string Crypt(const std::string& password, const char* setting) {
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const char* result = crypt_rn(password.c_str(), setting, data.get(), static_cast<int>(sizeof(crypt_data)));
  std::string out = result && result[0] != '*' ? std::string(result) : std::string();
  explicit_bzero(data.get(), sizeof(crypt_data));
  return out;
}

}  // namespace

std::string HashPassword(const std::string& password) {
  for (const char* method : kMethods) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // Without random bytes given, the library takes them from the system.
    if (!crypt_gensalt_rn(method, 0, nullptr, 0, setting, sizeof setting)) continue;
    std::string stored = Crypt(password, setting);
    if (!stored.empty()) return stored;
  }
  return {};
}

bool VerifyPassword(const std::string& password, const std::string& stored) {
  if (stored.empty() || stored[0] != '$') return false;
  const std::string computed = Crypt(password, stored.c_str());
  if (computed.empty()) return false;
  // Constant time over the stored form's length: every byte is compared.
  unsigned char difference = computed.size() == stored.size() ? 0 : 1;
  for (size_t i = 0; i < stored.size(); ++i) {
    const unsigned char c = i < computed.size() ? static_cast<unsigned char>(computed[i]) : 0;
    difference |= static_cast<unsigned char>(c ^ static_cast<unsigned char>(stored[i]));
  }
  return difference == 0;
}

}  // namespace pelmora
