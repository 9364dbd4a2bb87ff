#include "pkvdconv/converters/ConverterPkvd.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/converters/ConverterToSeq.h"
#include "platform/com/dispatch_driver.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pkvdconv {

ConverterPkvd::~ConverterPkvd() {
  RequestStop();
  Join();
}

bool ConverterPkvd::SetParameters() {
  const int32_t t0 = parameters ? parameters->t0Offset : 0;
  const int32_t low = source->firstFrame - t0, high = source->lastFrame - t0;
  int32_t first = low, last = high, b = 0, e = 0;
  if (parameters && parameters->GetBeginFrame(b) && parameters->GetEndFrame(e)) {
    first = b;
    last = e;
  }
  first = std::clamp(first, low, high);
  last = std::clamp(last, low, high);
  destination->SetOutputRange(first, last);
  destination->currentOutput = first;
  first_ = first + t0;
  last_ = last + t0;
  return true;
}

bool ConverterPkvd::Start() {
  if (started_.load()) return false;
  // Before the worker runs: a copy that ends at once leaves its progress at the last frame.
  destination->currentOutput = destination->firstOutput;
  state_.store(kJobRunning);
  try {
    worker_ = std::thread([this] { CopyWorker(); });
  } catch (const std::system_error& e) {
    state_.store(kJobFailed);
    threadError = e.code().value();
    return false;
  }
  started_.store(true);
  return true;
}

void ConverterPkvd::CopyWorker() {
  while (state_.load() == kJobRunning) {
    bool ok = false;
    try {
      auto* copy = dynamic_cast<ConverterToPkvd*>(destination.get());
      ok = copy != nullptr && copy->WriteRange(*source, first_, last_);
    } catch (...) {
      ok = false;
    }
    if (ok) destination->currentOutput = destination->lastOutput;
    int32_t running = kJobRunning;
    state_.compare_exchange_strong(running, ok ? kJobDone : kJobFailed);
  }
  try {
    if (onWorkerEnd) onWorkerEnd(*this);
  } catch (...) {
  }
}

bool ConverterToPkvd::WriteRange(ConverterFromBase& source, int32_t first, int32_t last) {
  auto* pkvd = dynamic_cast<ConverterFromPkvd*>(&source);
  CJdPkvdFcDriver* server = pkvd ? pkvd->GetJdFc() : nullptr;
  if (server == nullptr || !server->IsAttached()) {
    ErrorList().Set(kErrImageWrite, 0, path + ": the recording is not open");
    return false;
  }
  try {
    server->WritePkvd(path, first, last);
    return true;
  } catch (const ulvo::ulvoException& e) {
    systemError = e.osError;
    ErrorList().Set(kErrImageWrite, e.osError, path + ": " + e.message);
  } catch (const platform::com::ComException& e) {
    ErrorList().Set(kErrImageWrite, static_cast<int32_t>(e.hr()), path + ": " + e.what());
  } catch (const std::exception& e) {
    ErrorList().Set(kErrImageWrite, errno, path + ": " + e.what());
  }
  return false;
}

}  // namespace pkvdconv
