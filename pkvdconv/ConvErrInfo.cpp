#include "pkvdconv/ConvErrInfo.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "ulvolib/Utility/FormatSystemError.h"

namespace pkvdconv {

// The tables, compiled in from resources/strings/pkvdconv_<language>.txt.
extern const char* const kPkvdConvTable1033;
extern const char* const kPkvdConvTable1041;

namespace {

constexpr int kEnglish = 1033;
constexpr int kJapanese = 1041;
constexpr size_t kMaxMessageLength = 255;

// Error code → string-table entry.
constexpr std::pair<int32_t, int> kMessageIds[] = {
    {kErrNone, 145},        {kErrPkvdOpen, 135},    {kErrRgbMatrix, 136},     {kErrSectionRead, 137},
    {kErrGpu, 138},         {kErrPkvdSize, 139},    {kErrPixelBits, 140},     {kErrDeviceType, 146},
    {kErrFcvNotFound, 141}, {kErrSaveDirectory, 142}, {kErrImageWrite, 144}, {kErrFcvAccess, 143},
};

std::map<int, std::string> ParseTable(std::string_view text) {
  std::map<int, std::string> out;
  bool inStrings = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      inStrings = line == "[strings]";
      continue;
    }
    const size_t eq = line.find('=');
    if (!inStrings || eq == std::string_view::npos) continue;
    const int id = std::atoi(std::string(line.substr(0, eq)).c_str());
    std::string value;
    for (size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        const char c = line[++i];
        value.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c);
      } else {
        value.push_back(line[i]);
      }
    }
    out[id] = value;
  }
  return out;
}

}  // namespace

int CurrentLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return std::string_view(v).substr(0, 2) == "ja" ? kJapanese : kEnglish;
  }
  return kEnglish;
}

std::string LoadLibraryString(int id, int language) {
  static const std::map<int, std::string> english = ParseTable(kPkvdConvTable1033);
  static const std::map<int, std::string> japanese = ParseTable(kPkvdConvTable1041);
  const auto& table = language == kJapanese ? japanese : english;
  const auto it = table.find(id);
  return it == table.end() ? std::string() : it->second;
}

CConvErrInfo::CConvErrInfo() {
  const int language = CurrentLanguage();
  for (const auto& [code, id] : kMessageIds) {
    std::string text = LoadLibraryString(id, language);
    if (text.size() > kMaxMessageLength) text.resize(kMaxMessageLength);
    messages_[code] = std::move(text);
  }
}

void CConvErrInfo::SetCode(int32_t code) {
  std::lock_guard lock(lock_);
  code_ = code;
  ++generation_;
}

void CConvErrInfo::SetSubCode(int32_t value) {
  std::lock_guard lock(lock_);
  subCode_ = value;
  ++generation_;
}

void CConvErrInfo::SetDetail(const std::string& text) {
  std::lock_guard lock(lock_);
  detail_ = text;
  ++generation_;
}

void CConvErrInfo::Set(int32_t code, int32_t subCode, const std::string& detail) {
  std::lock_guard lock(lock_);
  code_ = code;
  subCode_ = subCode;
  detail_ = detail;
  ++generation_;
}

void CConvErrInfo::SetSystemError(int32_t code) {
  const int error = errno;
  std::string text;
  if (!ulvo::FormatSystemError(error, text)) text.clear();
  Set(code, error, text);
}

void CConvErrInfo::Clear() { Set(0, 0, std::string()); }

std::string CConvErrInfo::MessageOf(int32_t code) const {
  const auto it = messages_.find(code);
  return it == messages_.end() ? std::string() : it->second;
}

std::string CConvErrInfo::GetMessage() const {
  std::lock_guard lock(lock_);
  return MessageOf(code_);
}

uint64_t CConvErrInfo::Generation() const {
  std::lock_guard lock(lock_);
  return generation_;
}

CConvErrInfo::Record CConvErrInfo::Get() const {
  std::lock_guard lock(lock_);
  return {code_, subCode_, detail_, MessageOf(code_)};
}

CConvErrInfo& ErrorList() {
  static CConvErrInfo list;
  return list;
}

}  // namespace pkvdconv
