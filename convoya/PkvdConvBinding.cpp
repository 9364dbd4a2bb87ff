#include "convoya/PkvdConvBinding.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <thread>

namespace convoya {

void PumpingWait(int ms) {
  if (QCoreApplication::instance() == nullptr) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return;
  }
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

CPkvdConv::CPkvdConv(const std::string& libraryPath) {
  library_ = platform::dynlib::Library::tryLoad(libraryPath, &error_);
  if (!library_.isLoaded()) return;
  auto bind = [&](auto& fn, const char* name) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(library_.symbol(name));
  };
  bind(TransferFormat, "TransferFormat");
  bind(TransferFormat2, "TransferFormat2");
  bind(TransferFormat2B, "TransferFormat2B");
  bind(CheckStatus, "CheckStatus");
  bind(CheckProgress, "CheckProgress");
  bind(StopTransfer, "StopTransfer");
  bind(CheckPKVD, "CheckPKVD");
  bind(CheckConvertedFile, "CheckConvertedFile");
  bind(CheckConvertedFileB, "CheckConvertedFileB");
  bind(GetError, "GetError");
  ready_ = TransferFormat && CheckPKVD && CheckStatus && CheckProgress && StopTransfer && TransferFormat2 &&
           CheckConvertedFile && GetError;
  if (!ready_) error_ = libraryPath + ": an export is missing";
}

CPkvdConv::~CPkvdConv() { TermDll(); }

void CPkvdConv::TermDll() {
  if (!library_.isLoaded()) return;
  PumpingWait(kUnloadWaitMs);
  library_.unload();
  ready_ = false;
  TransferFormat = nullptr;
  TransferFormat2 = nullptr;
  TransferFormat2B = nullptr;
  CheckStatus = nullptr;
  CheckProgress = nullptr;
  StopTransfer = nullptr;
  CheckPKVD = nullptr;
  CheckConvertedFile = nullptr;
  CheckConvertedFileB = nullptr;
  GetError = nullptr;
}

}  // namespace convoya
