#pragma once
// The conversion engine behind the start exports and the job table it keeps. The table holds
// at most one job: a start while a job runs is refused, a later start frees the ended job (its
// worker joined first) and takes its place. The table is read and changed under the engine
// lock, which a job's worker also takes when it closes the job's files.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"

namespace pkvdconv {

class ConverterBase;

// The engine's own failure codes: written to the trace log only, never to the error list.
enum EngineFailure : int {
  kFailBusy = 101,
  kFailParameters = 103,
  kFailSourceOpen = 104,
  kFailIllegalParameter = 105,
  kFailDestinationOpen = 106,
  kFailStart = 107,
  kFailUnsupported = 108,
  kFailFcvOpen = 200,
  kFailFcvAccess = 203,
};

// Results of a start.
enum StartResult : uint8_t { kStarted = 0, kNotStarted = 2, kNotSupported = 7 };

class Engine {
 public:
  static Engine& Instance();

  // The steps of a start; the result is 0, 2 or 7.
  uint8_t StartConversion(const std::string& source, const std::string& baseName, const std::string& destination,
                          uint8_t sourceKind, uint8_t destinationKind, const std::string& fcv);

  // Runs `fn` on the first job of that source path (exact) whose recorded type answers to the
  // selector, under the engine lock; false when there is none.
  template <class Fn>
  bool WithJob(const std::string& source, uint8_t selector, Fn&& fn) {
    std::lock_guard lock(lock_);
    ConverterBase* job = FindJob(source, selector);
    if (!job) return false;
    fn(*job);
    return true;
  }
  // The job found as WithJob finds it; valid until the next start or the shutdown, which only
  // the caller's thread runs.
  ConverterBase* FindJob(const std::string& source, uint8_t selector);
  // Closes the job's source and destination and frees its parameters and frame buffer; the job
  // keeps its place in the table.
  void ReleaseJobFiles(ConverterBase& job);
  // Stops every running job, waits for its worker and frees the jobs.
  void Shutdown();

  size_t JobCount();

 private:
  Engine() = default;
  ulvo::CLockSection lock_;
  std::vector<std::unique_ptr<ConverterBase>> jobs_;
};

}  // namespace pkvdconv
