#include "pkvdconv/Engine.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/ConvParam.h"
#include "pkvdconv/ConverterBase.h"
#include "pkvdconv/FileKinds.h"
#include "pkvdconv/Library.h"
#include "pkvdconv/converters/ConverterFromAvi.h"
#include "pkvdconv/converters/ConverterFromPkvd.h"
#include "pkvdconv/converters/ConverterFromSeq.h"
#include "pkvdconv/converters/ConverterPkvd.h"
#include "pkvdconv/converters/ConverterToAvi.h"
#include "pkvdconv/converters/ConverterToSeq.h"
#include "pkvdconv/util/FileUtil.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace pkvdconv {

namespace {

// The unit name of the engine's failure records.
constexpr const char* kUnit = "PkvdConvCustom.cpp";

[[noreturn]] void Raise(int line, int code, const char* message, int osError = 0) {
  throw ulvo::ulvoException(kUnit, line, code, osError, message);
}

bool HasSuffix(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::unique_ptr<ConverterFromBase> MakeSource(uint8_t kind, const std::string& baseName) {
  switch (kind) {
    case kKindPkvd:
    case kKindPkvd2: return std::make_unique<ConverterFromPkvd>();
    case kKindAvi:
    case kKindDvAvi: return std::make_unique<ConverterFromAvi>();
    case kKindBmpSeq: return std::make_unique<ConverterFromBmp>(baseName);
    case kKindTiffSeq: return std::make_unique<ConverterFromTiff>(baseName);
    case kKindJpegSeq: return std::make_unique<ConverterFromJpeg>(baseName);
    default: return nullptr;
  }
}

std::unique_ptr<ConverterToBase> MakeDestination(uint8_t kind, uint8_t sourceKind, int16_t bpc) {
  switch (kind) {
    case kKindPkvd:
      if (sourceKind == kKindPkvd || sourceKind == kKindPkvd2) return std::make_unique<ConverterToPkvd>();
      return nullptr;
    case kKindAvi:
    case kKindDvAvi: return std::make_unique<ConverterToAvi>();
    case kKindBmpSeq: return std::make_unique<ConverterToBmp>();
    case kKindTiffSeq:
      if (bpc == 16) return std::make_unique<ConverterToCustomTiff>();
      return std::make_unique<ConverterToTiff>();
    case kKindJpegSeq: return std::make_unique<ConverterToJpeg>();
    case kKindJpegIcon: return std::make_unique<ConverterToJpegIcon>();
    default: return nullptr;
  }
}

// The destination's folder is usable: it exists, is a folder, and its name holds none of the
// characters ? * < > " | ('/' separates the levels; a backslash is an ordinary character).
bool UsableFolder(const std::string& destination) {
  const size_t slash = destination.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string folder = destination.substr(0, slash + 1);
  if (folder.find_first_of("?*<>\"|") != std::string::npos) return false;
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Engine& Engine::Instance() {
  static Engine engine;
  return engine;
}

ConverterBase* Engine::FindJob(const std::string& source, uint8_t selector) {
  std::lock_guard lock(lock_);
  try {
    for (const auto& job : jobs_)
      if (job->source && job->source->path == source && SelectorMatches(selector, job->conversionType))
        return job.get();
  } catch (...) {
  }
  return nullptr;
}

void Engine::ReleaseJobFiles(ConverterBase& job) {
  std::lock_guard lock(lock_);
  try {
    if (job.source) job.source->Close();
  } catch (...) {
  }
  try {
    if (job.destination) job.destination->Close();
  } catch (...) {
  }
  job.parameters.reset();
  job.ReleaseBuffer();
}

size_t Engine::JobCount() {
  std::lock_guard lock(lock_);
  return jobs_.size();
}

void Engine::Shutdown() {
  std::vector<std::unique_ptr<ConverterBase>> jobs;
  {
    std::lock_guard lock(lock_);
    jobs.swap(jobs_);
  }
  // The workers close their files under the engine lock: they are awaited without it.
  for (auto& job : jobs) {
    job->RequestStop();
    job->Join();
    job.reset();
  }
}

uint8_t Engine::StartConversion(const std::string& source, const std::string& baseName,
                                const std::string& destination, uint8_t sourceKind, uint8_t destinationKind,
                                const std::string& fcv) {
  uint8_t result = kNotStarted;
  ConverterBase* job = nullptr;
  try {
    // 1: the parameter file can be read (found again with ".fcv" appended).
    CConvParam check;
    std::string fcvPath = fcv;
    bool read = check.Read(fcv);
    if (!read && !HasSuffix(fcv, ".fcv") && check.Read(fcv + ".fcv")) {
      read = true;
      fcvPath = fcv + ".fcv";
    }
    if (!read) {
      ErrorList().Set(kErrFcvNotFound, 0, "Can't open " + fcv);
      Raise(__LINE__, kFailFcvOpen, "FCV file open failed.");
    }
    // 2: and opened.
    std::string message;
    if (const int cause = TryOpenFile(message, fcvPath); cause != 0) {
      ErrorList().Set(kErrFcvAccess, cause, message);
      ulvo::DebugOutput("strErr = %s\n", message.c_str());
      Raise(__LINE__, kFailFcvAccess, "FCV Access Error", cause);
    }
    // 3 to 5: the converters of the two kinds.
    std::unique_ptr<ConverterFromBase> from = MakeSource(sourceKind, baseName);
    std::unique_ptr<ConverterToBase> to = MakeDestination(destinationKind, sourceKind, check.bpc);
    if (!from || !to) {
      TraceFailure(ulvo::ulvoException(kUnit, __LINE__, kFailUnsupported, 0, "It is a conversion type not supported."));
      return kNotSupported;
    }
    // 6: the job.
    std::unique_ptr<ConverterBase> pending;
    if (destinationKind == kKindPkvd)
      pending = std::make_unique<ConverterPkvd>(std::move(from), std::move(to));
    else
      pending = std::make_unique<ConverterBase>(std::move(from), std::move(to));
    // 7: the destination's folder.
    if (!UsableFolder(destination)) {
      ErrorList().Set(kErrSaveDirectory, 0, destination);
      return kNotStarted;
    }
    // 8
    pending->conversionType = TypeOfKinds(sourceKind, destinationKind);
    pending->onWorkerEnd = [this](ConverterBase& ended) { ReleaseJobFiles(ended); };
    // 9: one job at a time.
    std::unique_ptr<ConverterBase> replaced;
    bool busy = false;
    {
      std::lock_guard lock(lock_);
      if (jobs_.empty()) {
        jobs_.push_back(std::move(pending));
      } else if (jobs_.front()->IsRunning()) {
        busy = true;
      } else {
        replaced = std::move(jobs_.front());
        jobs_.front() = std::move(pending);
      }
      if (!busy) job = jobs_.front().get();
    }
    if (busy) Raise(__LINE__, kFailBusy, "Another demand is being converted now. ");
    if (replaced) {
      replaced->Join();  // its worker may still be closing its files
      replaced.reset();
    }
    // 10
    if (!job->LoadParameters(fcv)) {
      ErrorList().Set(kErrFcvNotFound, 0, "Can't open " + fcv);
      Raise(__LINE__, kFailFcvOpen, "FCV file open failed.");
    }
    // 11: the failures of the converters stay as they recorded them; a converter that
    // recorded nothing is reported with the system error.
    const auto openFailed = [](uint64_t before) {
      if (ErrorList().Generation() == before) ErrorList().SetSystemError(kErrImageWrite);
    };
    if (dynamic_cast<ConverterPkvd*>(job) == nullptr) {
      if (!job->SetParameters()) Raise(__LINE__, kFailParameters, "FCV parameters set failed.");
      uint64_t before = ErrorList().Generation();
      if (!job->source->Open(source)) {
        openFailed(before);
        Raise(__LINE__, kFailSourceOpen, "Source file open failed.");
      }
      if (!job->Prepare()) Raise(__LINE__, kFailIllegalParameter, "Illegal parameter detected.");
      before = ErrorList().Generation();
      if (!job->destination->Open(destination)) {
        openFailed(before);
        Raise(__LINE__, kFailDestinationOpen, "Destination file open failed.");
      }
    } else {
      if (!job->source->Open(source)) Raise(__LINE__, kFailSourceOpen, "Source file open failed.");
      if (!job->destination->Open(destination)) Raise(__LINE__, kFailDestinationOpen, "Destination file open failed.");
      if (!job->SetParameters()) Raise(__LINE__, kFailParameters, "PKVD FCV parameters set failed.");
    }
    // 12
    if (!job->Start()) Raise(__LINE__, kFailStart, "Conversion was not able to begin.", job->threadError);
    result = kStarted;
  } catch (const ulvo::ulvoException& e) {
    TraceFailure(e);
  } catch (...) {
    const int error = errno;
    ulvo::DebugOutput("PkvdConv.dll:Convert() } catch (...) {\n");
    TraceUnknownFailure(error);
  }
  if (result != kStarted && job) ReleaseJobFiles(*job);
  return result;
}

}  // namespace pkvdconv
