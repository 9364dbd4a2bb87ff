#include "pkvdconv/ConvErrInfo.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "ulvolib/Utility/FormatSystemError.h"
#include "ulvolib/Utility/StringTableText.h"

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

}  // namespace

int CurrentLanguage() {
  return ulvo::LanguageFromLocale();
}

std::string LoadLibraryString(int id, int language) {
  static const std::map<int, std::string> english = ulvo::ParseStringTableText(kPkvdConvTable1033);
  static const std::map<int, std::string> japanese = ulvo::ParseStringTableText(kPkvdConvTable1041);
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
