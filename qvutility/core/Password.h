#pragma once
// The utility's password as stored in Password/Code: a salted slow hash in the text form that
// the main program's registration password uses (common/PasswordHash), never the password
// itself or anything that turns back into it. An empty code means no password. A code that is
// not in the hash form is a broken setting: the gate refuses, and only a new password set by an
// administrator replaces it.

#include <chrono>
#include <string>

namespace qvutility {

inline constexpr size_t kMaxNewPassword = 32;
inline constexpr size_t kMaxEnteredPassword = 64;

// Letters and digits only (ASCII).
bool IsAlphanumericText(const std::string& text);
// True for a code in the stored hash form.
bool IsStoredCodeForm(const std::string& code);
// The stored form of a new password: empty for an empty password; empty with `ok` false when no
// hash can be made.
std::string MakeStoredCode(const std::string& password, bool& ok);
// True when the password matches a code in the hash form (an empty code matches the empty
// password only).
bool CheckPassword(const std::string& password, const std::string& code);

// The pause before the next try after wrong passwords: one second, doubling up to eight.
class CPasswordBackoff {
 public:
  static constexpr std::chrono::milliseconds kFirst{1000};
  static constexpr std::chrono::milliseconds kLongest{8000};
  void Failed();
  void Succeeded() { delay_ = std::chrono::milliseconds{0}; }
  std::chrono::milliseconds Delay() const { return delay_; }

 private:
  std::chrono::milliseconds delay_{0};
};

}  // namespace qvutility
