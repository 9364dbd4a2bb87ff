#include "common/ttdb/ttParameter.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "ulvolib/Utility/SplitStringEx.h"

namespace ttdb {

namespace {

constexpr const char* kSource = "commands/ttParameter";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from `pos`, decimal, wrapping at 64 bits.
uint64_t Decimal(const std::string& text, size_t pos) {
  uint64_t v = 0;
  while (pos < text.size() && IsDigit(text[pos])) v = v * 10 + static_cast<uint64_t>(text[pos++] - '0');
  return v;
}

uint64_t Hexadecimal(const std::string& text, size_t pos) {
  uint64_t v = 0;
  while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[pos++])));
    v = (v << 4) | static_cast<uint64_t>(IsDigit(c) ? c - '0' : c - 'a' + 10);
  }
  return v;
}

// An unsigned pair is refused when its minimum is above its maximum, unless the minimum is 0.
void CheckUnsignedRange(uint64_t minimum, uint64_t maximum) {
  if (minimum > maximum && minimum != 0) throw MakeIllegalRangeHex(kSource, __LINE__, minimum, maximum);
}

// Characters of a UTF-8 text (bytes that do not continue a character).
size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

ttSettings& Settings() {
  static ttSettings settings;
  return settings;
}

}  // namespace

const ttSettings& GetSettings() { return Settings(); }
void SetSettings(ttSettings settings) { Settings() = std::move(settings); }

ttParamOutofrange MakeOutOfRange(const char* source, int line) {
  return ttParamOutofrange(source, line, GetSettings().outOfRange);
}

ttParamOutofrange MakeOutOfRange(const char* source, int line, int64_t value, int64_t lowest, int64_t highest) {
  std::ostringstream text;
  text << ":" << value << "->" << lowest << " - " << highest;
  return MakeOutOfRangeText(source, line, text.str());
}

ttParamOutofrange MakeOutOfRange(const char* source, int line, const std::string& value,
                                 const std::vector<std::string>& list) {
  std::string text = ":" + value + "->";
  for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + list[i];
  return MakeOutOfRangeText(source, line, text);
}

ttParamOutofrange MakeOutOfRangeText(const char* source, int line, const std::string& detail) {
  return ttParamOutofrange(source, line, GetSettings().outOfRange + detail);
}

ttParamLimitLen MakeLimitLen(const char* source, int line, int length, int limit) {
  char text[80];
  std::snprintf(text, sizeof text, ": len :[ %d ] > limit len[ %d ]", length, limit);
  return ttParamLimitLen(source, line, GetSettings().limitLen + text);
}

ttParamillegalRange MakeIllegalRange(const char* source, int line, int64_t lowest, int64_t highest) {
  std::ostringstream text;
  text << GetSettings().illegalRange << ":" << lowest << " - " << highest;
  return ttParamillegalRange(source, line, text.str());
}

ttParamillegalRange MakeIllegalRangeHex(const char* source, int line, uint64_t lowest, uint64_t highest) {
  char text[64];
  std::snprintf(text, sizeof text, ":0x%" PRIx64 " - 0x%" PRIx64, lowest, highest);
  return ttParamillegalRange(source, line, GetSettings().illegalRange + text);
}

int64_t ReadTokenNumber(const std::string& token) {
  if (!token.empty() && token[0] == '$') return static_cast<int64_t>(Hexadecimal(token, 1));
  size_t pos = 0;
  while (pos < token.size() && std::isspace(static_cast<unsigned char>(token[pos]))) ++pos;
  bool negative = false;
  if (pos < token.size() && (token[pos] == '-' || token[pos] == '+')) negative = token[pos++] == '-';
  const uint64_t v = Decimal(token, pos);
  return negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

// ---- base ----

void ttParam::WrongType(const char* type) const {
  throw ttParamillegalFomat(kSource, __LINE__, std::string("tt param illegal format :") + type);
}

void ttParam::Dump(std::ostream& out) const { out << "    Type\t= " << TypeName() << "\n"; }
std::string ttParam::GetValueText() const { WrongType("char Type"); }
int64_t ttParam::GetInt64() const { WrongType("__int64 Type"); }
uint64_t ttParam::GetUInt64() const { WrongType("unsinged __int64 Type"); }

// ---- decimal ----

bool ttDecVal::IsValidText(const std::string& text) const {
  if (text.empty() || !(IsDigit(text[0]) || text[0] == '-' || text[0] == '+')) return false;
  for (size_t i = 1; i < text.size(); ++i)
    if (!IsDigit(text[i])) return false;
  return true;
}

bool ttDecVal::SetText(const std::string& token) {
  size_t pos = 0;
  bool negative = false;
  if (!token.empty() && (token[0] == '+' || token[0] == '-')) negative = token[pos++] == '-';
  const std::string rest = token.substr(pos);
  if (!IsValidText(rest)) return false;
  const uint64_t v = Decimal(rest, IsDigit(rest[0]) ? 0 : 1);
  value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

void ttDecVal::Write(std::ostream& out) const { out << ' ' << value; }

void ttDecVal::Check(int64_t v) const {
  const bool inSigned = v >= smin && v <= smax;
  const uint64_t u = static_cast<uint64_t>(v);
  const bool inUnsigned = u >= umin && u <= umax;
  if (!inSigned && !inUnsigned) throw MakeOutOfRange(kSource, __LINE__, v, smin, smax);
}

void ttDecVal::SetInt64(int64_t v) {
  Check(v);
  value = v;
}
void ttDecVal::SetULong(uint32_t v) { SetInt64(static_cast<int64_t>(v)); }
void ttDecVal::SetLong(int32_t v) { SetInt64(static_cast<int64_t>(v)); }

void ttDecVal::Dump(std::ostream& out) const {
  ttParam::Dump(out);
  out << "    Value\t= " << value << "\n";
}

void ttDecVal::SetRange(int64_t minimum, int64_t maximum) {
  if (minimum > maximum && !(minimum == 0 && maximum == -1)) throw MakeIllegalRange(kSource, __LINE__, minimum, maximum);
  smin = minimum;
  smax = maximum;
}

void ttDecVal::SetURange(uint64_t minimum, uint64_t maximum) {
  CheckUnsignedRange(minimum, maximum);
  umin = minimum;
  umax = maximum;
}

// ---- hexadecimal ----

bool ttHexVal::IsValidText(const std::string& text) const {
  if (text.empty() || text[0] != '$') return false;
  size_t pos = 1;
  while (pos < text.size() && std::isxdigit(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos == text.size() || text[pos] == ' ';
}

bool ttHexVal::SetText(const std::string& token) {
  if (!IsValidText(token)) return false;
  value = Hexadecimal(token, 1);
  return true;
}

void ttHexVal::Write(std::ostream& out) const {
  char text[24];
  std::snprintf(text, sizeof text, " $%" PRIx64, value);
  out << text;
}

void ttHexVal::SetUInt64(uint64_t v) {
  if (IsOutsideRange(v, min, max)) throw MakeOutOfRange(kSource, __LINE__);
  value = v;
}

void ttHexVal::Dump(std::ostream& out) const {
  ttParam::Dump(out);
  out << "    Value\t= " << value << "\n";
}

void ttHexVal::SetRange(uint64_t minimum, uint64_t maximum) {
  CheckUnsignedRange(minimum, maximum);
  min = minimum;
  max = maximum;
}

// ---- text ----

bool ttStr::IsValidText(const std::string& value) const {
  if (value.size() < 2 || value[0] != '"') return false;
  const size_t close = value.find('"', 1);
  if (close == std::string::npos) return false;
  for (size_t i = 1; i < close; ++i)
    if (value[i] == '\\' && i + 1 != close) return false;
  return true;
}

bool ttStr::SetText(const std::string& token) {
  if (!IsValidText(token)) return false;
  text = token.substr(1, token.size() - 2);
  return true;
}

void ttStr::SetValueText(const std::string& value) {
  // Checked before it is taken, so that a refused text leaves the old one.
  const int length = static_cast<int>(std::min<size_t>(Utf8Length(value), INT32_MAX));
  if (limit != -1 && length > limit) throw MakeLimitLen(kSource, __LINE__, length, limit);
  text = value;
}

void ttStr::Write(std::ostream& out) const { out << " \"" << text << '"'; }

void ttStr::Dump(std::ostream& out) const {
  ttParam::Dump(out);
  out << "    Value\t= " << text << "\n";
}

// ---- selection ----

bool ttSel::IsValidText(const std::string& value) const {
  for (const std::string& s : selections)
    if (s == value) return true;
  return false;
}

bool ttSel::SetText(const std::string& token) {
  if (token.size() < 2 || !IsValidText(token.substr(1, token.size() - 2))) return false;
  text = token.substr(1, token.size() - 2);
  return true;
}

void ttSel::SetValueText(const std::string& value) {
  if (!IsValidText(value)) throw MakeOutOfRange(kSource, __LINE__, value, selections);
  ttStr::SetValueText(value);
}

void ttSel::SetSelections(const std::string& list) {
  selections.clear();
  ulvo::SplitStringEx(selections, list, '\x1D', '\n', true);
}

}  // namespace ttdb
