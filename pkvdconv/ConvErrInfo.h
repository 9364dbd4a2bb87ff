#pragma once
// The error list: the one record of the library's last failure (code, sub code, detail text)
// that GetError reports, with the message text of each code from the library's string tables.
// Callers and worker threads set it; one lock keeps the fields of one failure together.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace pkvdconv {

// Codes of the error list (what GetError reports).
enum ErrorCode : int32_t {
  kErrNone = 0,
  kErrPkvdOpen = 100,
  kErrRgbMatrix = 101,
  kErrSectionRead = 102,
  kErrGpu = 103,
  kErrPkvdSize = 104,
  kErrPixelBits = 105,
  kErrDeviceType = 110,
  kErrFcvNotFound = 200,
  kErrSaveDirectory = 201,
  kErrImageWrite = 202,
  kErrFcvAccess = 203,
};

class CConvErrInfo {
 public:
  struct Record {
    int32_t code = 0;
    int32_t subCode = 0;
    std::string detail;
    std::string message;  // the message of the code, empty when it has none
  };

  // Messages from the string tables in the locale's language (LC_ALL, LC_MESSAGES, LANG:
  // "ja..." is Japanese).
  CConvErrInfo();
  virtual ~CConvErrInfo() = default;
  CConvErrInfo(const CConvErrInfo&) = delete;
  CConvErrInfo& operator=(const CConvErrInfo&) = delete;

  void SetCode(int32_t code);
  void SetSubCode(int32_t value);
  void SetDetail(const std::string& text);
  // All three at once.
  void Set(int32_t code, int32_t subCode, const std::string& detail);
  // Sub code = the calling thread's errno, detail = its system message (empty when there is
  // none), then the code.
  void SetSystemError(int32_t code);
  void Clear();
  // The message of the current code, empty when the code has no entry.
  std::string GetMessage() const;
  Record Get() const;
  // The message of a code in this list's language.
  std::string MessageOf(int32_t code) const;
  // Counts the changes, so that a caller can tell whether anything was recorded.
  uint64_t Generation() const;

 private:
  mutable std::mutex lock_;
  int32_t code_ = 0;
  int32_t subCode_ = 0;
  std::string detail_;
  uint64_t generation_ = 0;
  std::map<int32_t, std::string> messages_;
};

// The library's error list.
CConvErrInfo& ErrorList();

// The message table of a language (1033 English, 1041 Japanese): string id → text.
std::string LoadLibraryString(int id, int language);
int CurrentLanguage();

}  // namespace pkvdconv
