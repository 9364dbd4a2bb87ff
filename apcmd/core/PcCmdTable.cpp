#include "apcmd/core/PcCmdTable.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "apcmd/core/ProgramFiles.h"
#include "apcmd/core/TextFields.h"
#include "apcmd/core/Texts.h"
#include "common/ttdb/ttParameter.h"
#include "platform/window/MessageBox.h"
#include "ulvolib/Utility/FormatSystemError.h"

namespace qvapcmd {

namespace {

constexpr const char* kSource = "apcmd/PcCmdTable";
constexpr int32_t kMaxArguments = 999;
constexpr int32_t kMaxSubCommands = 999;

size_t Utf8Length(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

ttdb::ttParamOutofrange OutOfRange(int line, const std::string& detail) {
  return ttdb::ttParamOutofrange(kSource, line, Text(kIdsOutOfRange) + detail);
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsBinaryDigit(char c) { return c == '0' || c == '1'; }

// Whether the whole text is one number of the kind (VAL: an optional sign and decimal digits;
// HEX: an optional sign, an optional "0x" and hexadecimal digits; BIN: binary digits), so that
// "abc" or "7x" is never read as the number its leading digits make.
bool IsWholeNumber(const std::string& kind, std::string_view text) {
  bool (*digit)(char) = IsBinaryDigit;
  if (kind != "BIN") {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    digit = IsDecimalDigit;
  }
  if (kind == "HEX") {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    digit = IsHexDigit;
  }
  if (text.empty()) return false;
  for (char c : text)
    if (!digit(c)) return false;
  return true;
}

bool ParseArgument(const std::string& field, CQVPcCmdSubParam& arg) {
  const std::vector<std::string> items = SplitFields(field, ',');
  arg = CQVPcCmdSubParam{};
  arg.kind = items[0];
  if (arg.kind == "TEXT") {
    if (items.size() >= 2) arg.maxLen = ReadLong(items[1]);
    if (arg.maxLen < 1) arg.maxLen = -1;
    return true;
  }
  if (arg.kind == "VAL") {
    if (items.size() != 3) return false;
    arg.SetSRange(ReadInt64(items[1]), ReadInt64(items[2]));
    return true;
  }
  if (arg.kind == "HEX" || arg.kind == "BIN") {
    if (items.size() != 3) return false;
    arg.SetURange(ReadHex64(items[1]), ReadHex64(items[2]));
    return true;
  }
  if (arg.kind == "SEL") {
    if (items.size() < 2) return false;
    arg.choices.assign(items.begin() + 1, items.end());
    return true;
  }
  return false;
}

bool ParseSubCommand(const std::string& field, CQVDrpCmdSubParam& sub) {
  const std::vector<std::string> items = SplitFields(field, ',');
  if (items.size() < 3) return false;
  sub = CQVDrpCmdSubParam{};
  sub.word = Trim(items[0]);
  sub.kind = Trim(items[1]);
  sub.value = items[2];
  if (sub.kind != "TR") return true;
  for (size_t i = 3; i < items.size(); ++i) {
    const std::vector<std::string> pair = SplitFields(items[i], '=');
    if (pair.size() != 2) return false;
    sub.pairs[pair[0]] = pair[1];
  }
  return true;
}

}  // namespace

// ---- argument ----

void CQVPcCmdSubParam::SetURange(uint64_t minimum, uint64_t maximum) {
  if (minimum != 0 && minimum > maximum) throw ttdb::MakeIllegalRangeHex(kSource, __LINE__, minimum, maximum);
  umin = minimum;
  umax = maximum;
}

void CQVPcCmdSubParam::SetSRange(int64_t minimum, int64_t maximum) {
  if (minimum > maximum && !(minimum == 0 && maximum == -1))
    throw ttdb::MakeIllegalRange(kSource, __LINE__, minimum, maximum);
  smin = minimum;
  smax = maximum;
}

void CQVPcCmdSubParam::Check(const std::string& argument) const {
  if (kind == "TEXT") {
    const size_t length = Utf8Length(argument);
    if (maxLen >= 1 && length > static_cast<size_t>(maxLen)) {
      const int shown = length > INT32_MAX ? INT32_MAX : static_cast<int>(length);
      throw ttdb::ttParamLimitLen(kSource, __LINE__,
                                  Text(kIdsLimitLen) + FormatText(": len :[ %d ] > limit len[ %d ]", shown, maxLen));
    }
  } else if ((kind == "VAL" || kind == "BIN" || kind == "HEX") && !argument.empty() && !IsWholeNumber(kind, argument)) {
    throw ttdb::ttParamOutofrange(kSource, __LINE__, Format(kIdsNotANumber, argument.c_str()));
  } else if (kind == "VAL") {
    const int64_t v = ReadInt64(argument);
    if (v < smin || v > smax)
      throw OutOfRange(__LINE__, FormatText(":%" PRId64 "->%" PRId64 " - %" PRId64, v, smin, smax));
  } else if (kind == "BIN") {
    const uint64_t v = ReadBin64(argument);
    if (ttdb::IsOutsideRange(v, umin, umax))
      throw OutOfRange(__LINE__, FormatText(":%" PRIu64 "->%" PRIu64 " - %" PRIu64, v, umin, umax));
  } else if (kind == "HEX") {
    const uint64_t v = ReadHex32(argument);
    if (ttdb::IsOutsideRange(v, umin, umax))
      throw OutOfRange(__LINE__, FormatText(":0x%" PRIx64 "->0x%" PRIx64 " - 0x%" PRIx64, v, umin, umax));
  } else if (kind == "SEL") {
    for (const std::string& choice : choices)
      if (choice == argument) return;
    std::string list;
    for (size_t i = 0; i < choices.size(); ++i) list += (i ? "," : "") + choices[i];
    throw OutOfRange(__LINE__, ":" + argument + "->" + list);
  }
}

std::string CQVPcCmdSubParam::Normalize(const std::string& argument) const {
  if (kind == "BIN") return std::to_string(ReadBin64(argument));
  if (kind == "HEX") return std::to_string(ReadHex32(argument));
  return argument;
}

// ---- sub-command ----

std::vector<std::string> CQVDrpCmdSubParam::Translate(const std::vector<std::string>& arguments) const {
  if (pairs.empty()) return {};
  if (arguments.empty()) {
    const auto it = pairs.find("");
    return it == pairs.end() ? std::vector<std::string>{} : std::vector<std::string>{it->second};
  }
  std::vector<std::string> out;
  out.reserve(arguments.size());
  for (const std::string& a : arguments) {
    const auto it = pairs.find(a);
    out.push_back(it == pairs.end() ? a : it->second);
  }
  return out;
}

// ---- table ----

bool IsCommentLine(const std::string& trimmed) {
  return trimmed.size() < 3 || trimmed[0] == ';' || trimmed.compare(0, 2, "//") == 0;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

bool CQVPcCmdTbl::ParseLine(const std::string& line, CQVPcCmdParam& command) {
  const std::vector<std::string> f = SplitFields(line, ',');
  const size_t k = f.size();
  if (k < 4) return false;
  const int32_t n = ReadLong(f[1]);
  if (n < 0 || n > kMaxArguments || k < static_cast<size_t>(n) + 2) return false;
  command = CQVPcCmdParam{};
  command.name = Trim(f[0]);
  size_t pos = 2;
  try {
    for (int32_t i = 0; i < n; ++i) {
      CQVPcCmdSubParam arg;
      const bool parsed = ParseArgument(f[pos++], arg);
      if (!parsed) break;  // the list ends early; the next field is the sub-command count
      command.args.push_back(std::move(arg));
    }
  } catch (const ttdb::ttParamillegalRange&) {
    return false;  // a refused range pair rejects the line
  }
  if (pos >= k) return false;
  const int32_t m = ReadLong(f[pos++]);
  if (m < 1 || m > kMaxSubCommands || k - pos < static_cast<size_t>(m)) return false;
  for (int32_t i = 0; i < m; ++i) {
    CQVDrpCmdSubParam sub;
    if (!ParseSubCommand(f[pos++], sub)) break;
    command.subs.push_back(std::move(sub));
  }
  return true;
}

void CQVPcCmdTbl::ReadLine(unsigned number, const std::string& raw) {
  const std::string line = Trim(raw);
  if (IsCommentLine(line)) return;
  CQVPcCmdParam command;
  if (!ParseLine(line, command)) {
    rejected_.push_back(FormatText("Line[ %u ]:%s", number, line.c_str()));
    return;
  }
  commands_.emplace(command.name, std::move(command));  // an earlier line of the name wins
}

bool CQVPcCmdTbl::LoadText(const std::string& text) {
  commands_.clear();
  rejected_.clear();
  unsigned number = 0;
  for (const std::string& line : SplitLines(text)) ReadLine(++number, line);
  return !commands_.empty();
}

bool CQVPcCmdTbl::Load(const std::string& path) {
  const std::string file = path.empty() ? ProgramFolder() + kPcCmdTableName : path;
  if (!FileExists(file)) return false;
  commands_.clear();
  rejected_.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::string message;
    if (!ulvo::FormatLastSystemError(message)) message = file;
    platform::window::messageBox(message, {}, platform::window::MB_OK | platform::window::MB_ICONEXCLAMATION);
    return false;
  }
  std::string line;
  unsigned number = 0;
  while (std::getline(in, line)) ReadLine(++number, line);
  if (in.bad()) {
    std::string message;
    if (!ulvo::FormatLastSystemError(message)) message = file;
    platform::window::messageBox(message, {}, platform::window::MB_OK | platform::window::MB_ICONEXCLAMATION);
  }
  return !commands_.empty();
}

const CQVPcCmdParam* CQVPcCmdTbl::Find(const std::string& name) const {
  const auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

}  // namespace qvapcmd
