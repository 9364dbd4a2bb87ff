#pragma once
// One batch job file: how the main program hands a conversion to the batch converter Convoya.
// A job is a small ini file (section GENERAL) in a job folder with a conversion-parameter file
// (".fcv") beside its source; both programs read and write it through this class.
//
// The reader hands STATE as it is stored; each program keeps its own rule of which states it
// takes (the main program NormalizeState in its batch jobs, Convoya the range -2 to 2).
//
// Job folders must belong to the user and be writable by nobody else (IsPrivateFolder): the
// batch converter runs whatever jobs it finds in its watched folder.

#include <cstdint>
#include <string>

namespace pelmora {

inline constexpr const char* kConvoyaSection = "GENERAL";
inline constexpr const char* kConvoyaPrefix = "Convoya_";

// Batch file-type codes (the kinds of the batch conversion library).
enum BatchFileType : int32_t {
  kBatchPkvd = 11,
  kBatchAvi = 12,
  kBatchBmp = 14,
  kBatchTiff = 15,
  kBatchJpeg = 16,
  kBatchJpegIcon = 17,
};

class CConvoyaData {
 public:
  CConvoyaData() = default;
  CConvoyaData(const CConvoyaData&) = default;
  CConvoyaData& operator=(const CConvoyaData&) = default;
  virtual ~CConvoyaData() = default;

  // Writes the job file (the section alone, keys in their order, replacing the file whole);
  // false when the path is empty, an existing file is read-only or the file cannot be written
  // (an existing file then stays as it was).
  virtual bool Write(const std::string& path);
  // Reads a job file: false, changing nothing, when the path is empty or names no file.
  // Missing keys and numbers that do not fit keep the current values; STATE as stored.
  virtual bool Read(const std::string& path);
  // Copies the four texts and three numbers of another job (not its file path).
  void CopyValues(const CConvoyaData& other);

  std::string jobPath;                   // the job file itself
  std::string source;                    // SRC_FNAME
  std::string destination;               // DST_FNAME
  std::string fcvPath;                   // FCV_FNAME
  std::string baseName;                  // BASE_NAME
  int32_t sourceType = kBatchPkvd;       // SRC_FTYPE
  int32_t destinationType = kBatchAvi;   // DST_FTYPE
  int32_t state = 0;                     // STATE
};

// True when `folder` is an existing folder that belongs to this user and that no one else may
// write into.
bool IsPrivateFolder(const std::string& folder);

}  // namespace pelmora
