#include "qvutility/core/Password.h"

#include <algorithm>
#include <cctype>

#include "common/PasswordHash.h"

namespace qvutility {

bool IsAlphanumericText(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 0x80; });
}

bool IsStoredCodeForm(const std::string& code) {
  // crypt's texts of the methods the hashing routine makes: "$y$..." or "$6$...".
  if (code.size() < 8 || code[0] != '$') return false;
  if (code.rfind("$y$", 0) != 0 && code.rfind("$6$", 0) != 0) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '$' || c == '.' || c == '/' || c == '=';
  });
}

std::string MakeStoredCode(const std::string& password, bool& ok) {
  ok = true;
  if (password.empty()) return {};
  std::string stored = pelmora::HashPassword(password);
  ok = !stored.empty();
  return stored;
}

bool CheckPassword(const std::string& password, const std::string& code) {
  if (code.empty()) return password.empty();
  if (!IsStoredCodeForm(code)) return false;
  return pelmora::VerifyPassword(password, code);
}

void CPasswordBackoff::Failed() {
  delay_ = delay_.count() == 0 ? kFirst : std::min(delay_ * 2, kLongest);
}

}  // namespace qvutility
