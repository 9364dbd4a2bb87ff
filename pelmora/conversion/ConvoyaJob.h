#pragma once
// Batch job files: how the main program hands a conversion to the batch converter. A job
// (common/ConvoyaData.h, the format both programs share) is named
// "Convoya_<yyyymmddhhmmss>_<nnnn>.ini" in the batch folder, with a conversion-parameter file
// (".fcv") beside the source. The batch converter runs the jobs one by one and writes each
// job's state back into its file.
//
// The batch folder must be a folder of the user's own that nobody else may write into: the
// batch converter runs whatever jobs it finds there.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ConvoyaData.h"
#include "common/FramePos.h"
#include "pelmora/settings/GeneralOptions.h"
#include "ulvolib/Utility/LocalTime.h"

namespace pelmora {

// Job states: 0 not yet run; the batch converter sets 1 while it converts a job, 2 when it is
// done, -1 when it failed and -2 when it was stopped. The main program takes 1, 2 and -1 as
// they are and any other stored state as 0.
int32_t NormalizeState(int32_t state);

class CConvoyaList {
 public:
  // Loads the readable jobs "Convoya_*.ini" of a folder whose source and parameter file exist
  // and which are not being run (state 2); a job already listed under the same job file takes
  // the new values. False for an empty path or one that names a file.
  bool Scan(const std::string& folder);
  // Writes every job to its own job file; false for an empty path, one that names a file, or
  // when a job could not be written.
  bool WriteAll(const std::string& folder);
  // Index of the job with the same job file path (exact), or -1.
  int Find(const CConvoyaData& job) const;

  std::vector<CConvoyaData> jobs;
};

// "Convoya_" and the local time as yyyymmddhhmmss, then "_".
std::string MakeJobName(const ulvo::LocalTime& now);
// The largest number of the job files of that name in the folder (0 when there is none).
int NextJobNumber(const std::string& folder, const std::string& jobName);
// The next free job file of the folder for that moment: folder/name + "%04d.ini".
std::string MakeJobFilePath(const std::string& folder, const ulvo::LocalTime& now);

// A free name in `folder` for an output `name` + `extension` ("" for a folder of images): the
// name itself when nothing of that name exists, else the name (without a "-Nxxx" ending it had)
// followed by "-N" and one more than the largest three-digit number of the existing variants.
std::string MakeFreeOutputName(const std::string& folder, const std::string& name,
                               const std::string& extension);

// A parameter file "<folder>/<name>.fcv" that no other job uses: the name itself when no such
// file exists, else the next free "-N" variant of it (as MakeFreeOutputName).
std::string MakeFreeFcvPath(const std::string& folder, const std::string& name);

// What the job maker asks of the file document (an AVI file or a still-image sequence).
class BatchJobSource {
 public:
  virtual ~BatchJobSource() = default;
  // The document's two checks before and after the batch folder is checked; false with the
  // error code of the refusal.
  virtual bool FirstBatchCheck(int& errorCode) = 0;
  virtual bool SecondBatchCheck(int& errorCode) = 0;
  virtual std::string DefaultOutputBaseName() const = 0;
  virtual int FrameRate() const = 0;
  virtual FramePos RangeBegin() const = 0;
  virtual FramePos RangeEnd() const = 0;
  virtual int32_t FrameOffset() const = 0;
  // True for a sequence of still images, whose files lie in one folder.
  virtual bool IsImageSequence() const = 0;
  virtual std::string FilePath() const = 0;
  virtual std::string BaseName() const = 0;
};

// The settings the job maker reads.
struct BatchJobSettings {
  std::string batchFolder;
  std::string outputFolder;
  ConversionSettings conversion;
};

// Error codes of MakeJob besides the document's own.
inline constexpr int kErrNoBatchFolder = 4098;  // no usable batch folder (string 4098)
inline constexpr int kErrJobNotWritten = -1;    // the parameter or job file could not be written

class ConvyFileMaker {
 public:
  // Makes and writes the job of a document at the moment `now`: 1 when written, 0 with the
  // error code when a check refused it or a file could not be written.
  int MakeJob(BatchJobSource& document, const BatchJobSettings& settings,
              const ulvo::LocalTime& now, int& errorCode);

  // The parts of a job, for the job list of the format-conversion window as well.
  static std::string MakeDestinationName(const BatchJobSettings& settings,
                                         const std::string& baseName, std::string& name);
  static std::string MakeFcvPath(const BatchJobSource& document, const std::string& name);
  static bool WriteJobFcv(const BatchJobSource& document, const BatchJobSettings& settings,
                          const std::string& path);
};

}  // namespace pelmora
