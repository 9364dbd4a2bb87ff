#include "zeloax3/Commands/ttParameter.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace zeloax3 {

namespace {

constexpr const char* kSource = "Commands/ttParameter";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

ttParamillegalFomat::ttParamillegalFomat(int line)
    : ulvoException(kSource, line, 0, 0, "tt param illegal format ") {}
ttParamillegalRange::ttParamillegalRange(int line)
    : ulvoException(kSource, line, 0, 0, "tt param illegal range ") {}
ttParamOutofrange::ttParamOutofrange(int line)
    : ulvoException(kSource, line, 0, 0, "tt param out of range ") {}

// ---- ttParam ----

void ttParam::Dump(std::ostream& out) const { out << "    Type\t= " << TypeName() << '\n'; }

std::string ttParam::GetValueText() const { throw ttParamillegalFomat(__LINE__); }

// ---- ttDecVal ----

ttDecVal::ttDecVal(const std::string& token) { SetFromText(token); }

bool ttDecVal::IsValidText(const std::string& text) const {
  if (text.empty()) return false;
  if (!IsDigit(text[0]) && text[0] != '+' && text[0] != '-') return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

void ttDecVal::SetFromText(const std::string& text) {
  int sign = 1;
  std::string rest = text;
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
    sign = rest[0] == '-' ? -1 : 1;
    rest.erase(0, 1);
  }
  if (!IsValidText(rest)) return;
  errno = 0;
  const long long read = std::strtoll(rest.c_str(), nullptr, 10);  // saturates at the bounds
  if (sign < 0)
    value = read == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                             : -read;
  else
    value = read;
}

void ttDecVal::WriteText(std::ostream& out) const { out << ' ' << value; }

void ttDecVal::SetULong(std::uint32_t) { throw ttParamillegalFomat(__LINE__); }
void ttDecVal::SetString(const std::string&) { throw ttParamillegalFomat(__LINE__); }

void ttDecVal::Dump(std::ostream& out) const {
  ttParam::Dump(out);
  out << "    Value\t= " << value << '\n';
}

void ttDecVal::SetRange(std::int64_t lo, std::int64_t hi) {
  if (!(lo == 0 && hi == -1) && lo > hi) throw ttParamillegalRange(__LINE__);
  lower = lo;
  upper = hi;
}

std::int64_t ttDecVal::SetValue(std::int64_t v) {
  if (v < lower || v > upper) throw ttParamOutofrange(__LINE__);
  value = v;
  return value;
}

// ---- ttHexVal ----

ttHexVal::ttHexVal(const std::string& token) { SetFromText(token); }

bool ttHexVal::IsValidText(const std::string& text) const {
  if (text.empty() || text[0] != '$') return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (HexDigit(text[i]) < 0) return false;
  return true;
}

void ttHexVal::SetFromText(const std::string& text) {
  if (IsValidText(text)) value = ParseHex(text);
}

void ttHexVal::WriteText(std::ostream& out) const {
  static const char kDigits[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  std::uint32_t v = value;
  do {
    digits[n++] = kDigits[v & 0xF];
    v >>= 4;
  } while (v != 0);
  out << " $";
  while (n > 0) out << digits[--n];
}

void ttHexVal::SetInt64(std::int64_t) { throw ttParamillegalFomat(__LINE__); }
void ttHexVal::SetLong(std::int32_t) { throw ttParamillegalFomat(__LINE__); }
void ttHexVal::SetString(const std::string&) { throw ttParamillegalFomat(__LINE__); }

void ttHexVal::Dump(std::ostream& out) const {
  ttParam::Dump(out);
  out << "    Value\t= " << value << '\n';
}

void ttHexVal::SetRange(std::uint32_t lo, std::uint32_t hi) {
  if (lo != 0 && lo > hi) throw ttParamillegalRange(__LINE__);
  lower = lo;
  upper = hi;
}

std::uint32_t ttHexVal::SetValue(std::uint32_t v) {
  if (v < lower || v > upper) throw ttParamOutofrange(__LINE__);
  value = v;
  return value;
}

std::uint32_t ttHexVal::ParseHex(const std::string& text) {
  size_t i = 1;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      i + 2 < text.size() && HexDigit(text[i + 2]) >= 0)
    i += 2;
  std::uint64_t number = 0;
  bool any = false;
  for (; i < text.size(); ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0) break;
    number = number * 16 + static_cast<std::uint64_t>(d);
    if (number > 0xFFFFFFFFull) return 0;
    any = true;
  }
  return any ? static_cast<std::uint32_t>(number) : 0;
}

// ---- ttStr ----

bool ttStr::IsValidText(const std::string& text) const {
  if (text.empty() || text[0] != '"') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') return true;
    if (text[i] == '\\') return i + 1 < text.size() && text[i + 1] == '"';
  }
  return false;
}

void ttStr::SetFromText(const std::string& text) {
  if (!IsValidText(text)) return;
  value = text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
}

void ttStr::WriteText(std::ostream& out) const { out << " \"" << value << '"'; }

void ttStr::SetInt64(std::int64_t) { throw ttParamillegalFomat(__LINE__); }
void ttStr::SetULong(std::uint32_t) { throw ttParamillegalFomat(__LINE__); }
void ttStr::SetLong(std::int32_t) { throw ttParamillegalFomat(__LINE__); }

// The camera closes a quoted text at a quote of either kind, so an apostrophe ends the text as
// a double quote does.
void ttStr::CheckQuotable(const std::string& text, int line) {
  if (text.find_first_of("\"'\r\n") != std::string::npos ||
      (!text.empty() && text.back() == '\\'))
    throw ttParamillegalFomat(line);
}

void ttStr::SetString(const std::string& text) {
  CheckQuotable(text, __LINE__);
  value = text;
}

void ttStr::Dump(std::ostream& out) const {
  ttParam::Dump(out);
  out << "    Value\t= " << value << '\n';
}

// ---- ttSel ----

bool ttSel::IsValidText(const std::string& text) const {
  for (const std::string& entry : selections)
    if (entry == text) return true;
  return false;
}

void ttSel::SetFromText(const std::string& text) {
  if (!IsValidText(text)) return;
  value = text.size() < 2 ? std::string() : text.substr(1, text.size() - 2);
}

void ttSel::SetString(const std::string& text) {
  CheckQuotable(text, __LINE__);
  if (!IsValidText(text)) throw ttParamOutofrange(__LINE__);
  value = text;
}

void ttSel::SetSelection(const std::string& list) {
  if (list.empty()) return;
  std::string entry;
  bool open = false;
  for (char c : list) {
    if (c == '\n') break;
    if (c == ' ') continue;
    const auto u = static_cast<unsigned char>(c);
    if (!open) {
      if (u < 32 || u == 127) continue;
      entry.assign(1, c);
      open = true;
    } else if (c == '\t') {
      selections.push_back(entry);
      entry.clear();
      open = false;
    } else {
      entry += c;
    }
  }
  selections.push_back(open ? entry : std::string());
}

}  // namespace zeloax3
