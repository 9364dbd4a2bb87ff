#pragma once
// CPkvdConv: PkvdConv.so bound by its absolute path with its exports found by name. The binding
// is ready when the library loaded and TransferFormat, CheckPKVD, CheckStatus, CheckProgress,
// StopTransfer, TransferFormat2, CheckConvertedFile and GetError were found; TransferFormat2B
// and CheckConvertedFileB are used when present. TermDll (also on destruction) waits
// kUnloadWaitMs with the windows live, then unloads.

#include <cstdint>
#include <string>

#include "pkvdconv/PkvdConv.h"
#include "platform/dynlib/dynlib.h"

namespace convoya {

inline constexpr const char* kLibraryName = "PkvdConv.so";
inline constexpr int kUnloadWaitMs = 500;

class CPkvdConv {
 public:
  explicit CPkvdConv(const std::string& libraryPath);
  ~CPkvdConv();
  CPkvdConv(const CPkvdConv&) = delete;
  CPkvdConv& operator=(const CPkvdConv&) = delete;

  bool IsReady() const { return ready_; }
  void TermDll();
  const std::string& LoadError() const { return error_; }

  pkvdconv::TransferFormatFn TransferFormat = nullptr;
  pkvdconv::TransferFormat2Fn TransferFormat2 = nullptr;
  pkvdconv::TransferFormat2BFn TransferFormat2B = nullptr;
  pkvdconv::CheckStatusFn CheckStatus = nullptr;
  pkvdconv::CheckProgressFn CheckProgress = nullptr;
  pkvdconv::StopTransferFn StopTransfer = nullptr;
  pkvdconv::CheckPKVDFn CheckPKVD = nullptr;
  pkvdconv::CheckConvertedFileFn CheckConvertedFile = nullptr;
  pkvdconv::CheckConvertedFileBFn CheckConvertedFileB = nullptr;
  pkvdconv::GetErrorFn GetError = nullptr;

 private:
  platform::dynlib::Library library_;
  bool ready_ = false;
  std::string error_;
};

// Waits `ms` milliseconds while the thread's windows, timers and posted messages go on.
void PumpingWait(int ms);

}  // namespace convoya
