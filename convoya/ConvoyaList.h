#pragma once
// The queue of batch jobs: the job files "Convoya_*.ini" of scanned folders, in the order they
// were first found; a job is known by its job-file path (compared exactly).

#include <string>
#include <vector>

#include "common/ConvoyaData.h"

namespace convoya {

// A batch job as Convoya reads it: a STATE outside -2..2 counts as 0 (waiting).
class CConvoyaData : public pelmora::CConvoyaData {
 public:
  bool Read(const std::string& path) override;
};

// STATE values.
enum JobState : int32_t {
  kStateInterrupted = -2,
  kStateFailed = -1,
  kStateWaiting = 0,
  kStateConverting = 1,
  kStateDone = 2,
};

class CConvoyaList {
 public:
  // Loads the readable job files of a folder (not its sub-folders): a job already queued under
  // the same path takes the values read, others are appended. False for an empty path or one
  // that is no existing folder (the queue is left alone).
  bool Scan(const std::string& folder);
  // The first job with STATE 0 at or after `from`; -1 when none.
  int FirstWaiting(int from) const;
  // The index of the job with the same job-file path; -1 when none.
  int FindByPath(const CConvoyaData& job) const;
  // Removes the jobs that were converted (2) or failed (-1).
  void DropDone();
  void Clear() { jobs.clear(); }
  bool Empty() const { return jobs.empty(); }
  int Count() const { return static_cast<int>(jobs.size()); }

  std::vector<CConvoyaData> jobs;
};

// The folder of a path: the path itself when it names a folder, or does not exist; otherwise
// its folder part.
std::string FolderOfDropped(const std::string& path);

}  // namespace convoya
