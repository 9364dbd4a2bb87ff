// The ten exports. Each does its work, writes one trace line (GetError none) and lets no
// failure out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "movie/Avi.h"
#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConverterBase.h"
#include "pkvdconv/Engine.h"
#include "pkvdconv/FileKinds.h"
#include "pkvdconv/Library.h"
#include "pkvdconv/PkvdConv.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/converters/ConverterFromSeq.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/image/JpegCodec.h"

#define PKVDCONV_EXPORT extern "C" __attribute__((visibility("default")))

namespace pkvdconv {
namespace {

namespace vfw = platform::vfw;

// A JPEG file larger than this is not read whole.
constexpr int64_t kLargestJpegFile = int64_t{1} << 30;

const char* S(const char* p) { return p ? p : ""; }

template <class... Args>
std::string Printf(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

void Store(uint8_t* out, uint8_t value) {
  if (out) *out = value;
}

// Status of a job state.
uint8_t StatusOf(int32_t state) {
  switch (state) {
    case kJobRunning: return 0;
    case kJobDone: return 1;
    case kJobFailed: return 2;
    case kJobStopped: return 4;
    default: return 3;
  }
}

uint8_t CheckPkvdFile(const char* path) {
  uint8_t result = 1;
  try {
    ConverterFromPkvd source;
    result = source.Open(S(path)) ? 0 : 1;
    source.Close();
  } catch (...) {
    result = 1;
  }
  TraceLine(Printf("CheckPKVD(%s, %d)", S(path), result));
  return result;
}

// 1 when the file cannot be opened, 2 when it is empty, else 0 with its length.
uint8_t OpenAndMeasure(const std::string& path, int64_t& length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  struct stat st {};
  const bool known = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!known) return 1;
  length = st.st_size;
  return length == 0 ? 2 : 0;
}

uint8_t CheckAvi(const std::string& path) {
  int64_t length = 0;
  if (const uint8_t r = OpenAndMeasure(path, length); r != 0) return r;
  movie::CAvi avi;
  const vfw::HRESULT hr = avi.Open(path, vfw::OF_READ | vfw::OF_SHARE_DENY_WRITE);
  if (hr == vfw::AVIERR_OK) return 0;
  switch (static_cast<uint32_t>(hr)) {
    case 0x80044066u: return 3;  // bad format
    case 0x80044067u: return 4;  // memory
    case 0x8004406Du: return 5;  // file read
    case 0x8004406Fu: return 4;  // file open
    case 0x80040154u: return 6;  // class not registered
    default: return 8;
  }
}

uint8_t CheckJpeg(const std::string& path) {
  int64_t length = 0;
  if (const uint8_t r = OpenAndMeasure(path, length); r != 0) return r;
  try {
    if (length > kLargestJpegFile) return 4;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return 4;
    std::vector<uint8_t> data(static_cast<size_t>(length));
    if (std::fread(data.data(), 1, data.size(), file.get()) != data.size()) return 5;
    ulvo::JpegInfo info;
    if (ulvo::JpegReadHeader(data.data(), data.size(), info) != 0) return 3;
  } catch (...) {
    return 4;
  }
  return 0;
}

uint8_t CheckSequence(const std::string& path, const std::string& baseName, uint8_t kind) {
  std::unique_ptr<ConverterFromSeq> source;
  if (kind == kKindBmpSeq) source = std::make_unique<ConverterFromBmp>(baseName);
  else if (kind == kKindTiffSeq) source = std::make_unique<ConverterFromTiff>(baseName);
  else source = std::make_unique<ConverterFromJpeg>(baseName);
  source->Open(path);
  uint8_t result = 1;
  for (const auto& [number, name] : source->Files()) {
    int32_t frame = number;
    uint32_t size = 0;
    if (source->ReadFrame(frame, nullptr, size)) return 0;
    result = 5;
  }
  return result;
}

uint8_t CheckFile(const char* path, const char* baseName, uint8_t kind) {
  ErrorList().Clear();
  try {
    switch (kind) {
      case 0:
      case kKindAvi:
      case kKindNone: return CheckAvi(S(path));
      case 1:
      case 2:
      case kKindJpegIcon: return CheckJpeg(S(path));
      case kKindPkvd:
      case kKindPkvd2: return CheckPkvdFile(path);
      case kKindBmpSeq:
      case kKindTiffSeq:
      case kKindJpegSeq: return CheckSequence(S(path), S(baseName), kind);
      default: return 0;
    }
  } catch (...) {
    return 1;
  }
}

uint8_t Start(const char* source, const char* baseName, const char* destination, uint8_t sourceKind,
              uint8_t destinationKind, const char* fcv) {
  try {
    return Engine::Instance().StartConversion(S(source), S(baseName), S(destination), sourceKind, destinationKind,
                                              S(fcv));
  } catch (...) {
    return kNotStarted;
  }
}

}  // namespace
}  // namespace pkvdconv

using namespace pkvdconv;

PKVDCONV_EXPORT void CheckPKVD(const char* path, uint8_t* result) { Store(result, CheckPkvdFile(path)); }

PKVDCONV_EXPORT void TransferFormat(const char* source, const char* destination, uint8_t type, const char* fcv,
                                    uint8_t* result) {
  uint8_t sourceKind = 0, destinationKind = 0;
  KindsOfType(type, sourceKind, destinationKind);
  const uint8_t r = Start(source, "", destination, sourceKind, destinationKind, fcv);
  Store(result, r);
  TraceLine(Printf("TransferFormat(%s, %s, %d, %s, %d)", S(source), S(destination), type, S(fcv), r));
}

PKVDCONV_EXPORT void TransferFormat2(const char* source, const char* destination, uint8_t sourceKind,
                                     uint8_t destinationKind, const char* fcv, uint8_t* result) {
  const uint8_t r = Start(source, "", destination, sourceKind, destinationKind, fcv);
  Store(result, r);
  TraceLine(Printf("TransferFormat2(%s, %s, %d, %d, %s, %d)", S(source), S(destination), sourceKind,
                   destinationKind, S(fcv), r));
}

PKVDCONV_EXPORT void TransferFormat2B(const char* source, const char* baseName, const char* destination,
                                      uint8_t sourceKind, uint8_t destinationKind, const char* fcv,
                                      uint8_t* result) {
  const uint8_t r = Start(source, baseName, destination, sourceKind, destinationKind, fcv);
  Store(result, r);
  TraceLine(Printf("TransferFormat2(%s, %s, %d, %d, %s, %d)", S(source), S(destination), sourceKind,
                   destinationKind, S(fcv), r));
}

PKVDCONV_EXPORT void CheckStatus(const char* source, uint8_t selector, uint8_t* status) {
  uint8_t s = 3;
  try {
    Engine::Instance().WithJob(S(source), selector, [&](ConverterBase& job) { s = StatusOf(job.GetState()); });
  } catch (...) {
    s = 3;
  }
  Store(status, s);
  TraceLine(Printf("CheckStatus(%s, %d, %d)", S(source), selector, s));
}

PKVDCONV_EXPORT void CheckProgress(const char* source, uint8_t selector, int32_t* total, int32_t* remaining,
                                   uint8_t* result) {
  uint8_t r = 1;
  try {
    Engine::Instance().WithJob(S(source), selector, [&](ConverterBase& job) {
      int32_t first = 0, last = 0, current = 0;
      job.GetProgress(first, last, current);
      if (total) *total = last - first + 1;
      if (remaining) *remaining = last - current;
      const int32_t state = job.GetState();
      r = state == kJobRunning || state == kJobDone ? 0 : 1;
    });
  } catch (...) {
    r = 1;
  }
  Store(result, r);
  TraceLine(Printf("CheckProgress(%s, %d, %d, %d, %d)", S(source), selector, total ? *total : 0,
                   remaining ? *remaining : 0, r));
}

PKVDCONV_EXPORT void StopTransfer(const char* source, uint8_t selector, uint8_t* result) {
  uint8_t r = 1;
  try {
    // Found under the engine lock, awaited without it: the worker takes the lock to close its
    // files.
    if (ConverterBase* job = Engine::Instance().FindJob(S(source), selector)) {
      if (job->RequestStop()) {
        job->Join();
        r = 0;
      }
    }
  } catch (...) {
    r = 1;
  }
  Store(result, r);
  TraceLine(Printf("StopTransfer(%s, %d, %d)", S(source), selector, r));
}

PKVDCONV_EXPORT void CheckConvertedFile(const char* path, uint8_t kind, uint8_t* result) {
  const uint8_t r = CheckFile(path, "", kind);
  Store(result, r);
  TraceLine(Printf("CheckConvertedFile(%s, %d, %d)", S(path), kind, r));
}

PKVDCONV_EXPORT void CheckConvertedFileB(const char* path, const char* baseName, uint8_t kind, uint8_t* result) {
  const uint8_t r = CheckFile(path, baseName, kind);
  Store(result, r);
  TraceLine(Printf("CheckConvertedFile(%s, %d, %d)", S(path), kind, r));
}

PKVDCONV_EXPORT int32_t GetError(int32_t* code, int32_t* subCode, char* buffer, int32_t size) {
  try {
    const CConvErrInfo::Record e = ErrorList().Get();
    const std::string text = Printf("%lu,%s,%lu,%s,", static_cast<unsigned long>(static_cast<uint32_t>(e.code)),
                                    e.message.c_str(), static_cast<unsigned long>(static_cast<uint32_t>(e.subCode)),
                                    e.detail.c_str());
    if (buffer && code && subCode && size > 0) {
      std::memset(buffer, 0, static_cast<size_t>(size));
      const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
      std::memcpy(buffer, text.data(), n);
      *code = e.code;
      *subCode = e.subCode;
    }
    return static_cast<int32_t>(text.size() + 1);
  } catch (...) {
    return 0;
  }
}
