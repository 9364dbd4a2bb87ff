#pragma once
// The project store as the version-up sees it: the version file "RBlock" (two little-endian 16-bit
// numbers, major then minor), the projects (folders whose PERM job file has an "AI_PROJECT_SEQ_"
// line) and the conversion of one project: its sequence-information file from the job file, a
// copy of its frame file as sequence file, the job files replaced by the template job, the frame
// file emptied. Paths are joined with '/'.

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tabrise {

inline constexpr int16_t kCurrentMajor = 0;
inline constexpr int16_t kCurrentMinor = 5;
inline constexpr std::size_t kSinfoTextLength = 130;
inline constexpr std::size_t kSinfoRecordLength = 131;

// Error codes of the conversion (the system's numbering).
inline constexpr int32_t kErrorFileNotFound = 2;
inline constexpr int32_t kErrorPathNotFound = 3;
inline constexpr int32_t kErrorAccessDenied = 5;
inline constexpr int32_t kErrorGenFailure = 31;
inline constexpr int32_t kErrorFileExists = 80;
inline constexpr int32_t kErrorDiskFull = 112;
int32_t ErrorCodeOf(int errnoValue);

struct StoreVersion {
  int16_t major = 0;
  int16_t minor = 0;
  bool operator==(const StoreVersion&) const = default;
  bool NewerThan(const StoreVersion& other) const {
    return major > other.major || (major == other.major && minor > other.minor);
  }
};
inline constexpr StoreVersion kCurrentVersion{kCurrentMajor, kCurrentMinor};

// Reads the version file; keeps it open (read and write) while the object lives.
class StoreVersionFile {
 public:
  explicit StoreVersionFile(const std::string& store);
  virtual ~StoreVersionFile();
  StoreVersionFile(const StoreVersionFile&) = delete;
  StoreVersionFile& operator=(const StoreVersionFile&) = delete;

  std::string path;
  StoreVersion version;
  int fd = -1;
  bool readOnly = true;  // not writable by this user, or its attributes cannot be read
  bool exists = false;
};

// The store's version file, read (the object's flags say what was found).
inline StoreVersionFile ReadStoreVersion(const std::string& store) { return StoreVersionFile(store); }
bool WriteStoreVersion(const std::string& store);

// The project files are read-only: the collection stops.
class SCnvErr : public std::runtime_error {
 public:
  explicit SCnvErr(const std::string& project)
      : std::runtime_error("read-only project files: " + project), project(project) {}
  std::string project;
};

std::string VersionFilePath(const std::string& store);
std::string JobFilePath(const std::string& store, const std::string& area, const std::string& project);
std::string FrmFilePath(const std::string& store, const std::string& project);
std::string SinfoFilePath(const std::string& store, const std::string& project);
std::string SeqFilePath(const std::string& store, const std::string& project);

// Not writable by this user (or a file without any write permission bit, which counts as
// read-only for every user), or its attributes cannot be read.
bool IsReadOnly(const std::string& path);

// Each qualifying project twice, in name order; throws SCnvErr for read-only project files.
void CollectProjects(const std::string& store, std::vector<std::string>& list);
bool IsSequenceProject(const std::string& jobPath);

// Job-file reading: every line (any length, line ends removed).
bool ReadJobLine(std::istream& in, std::string& line);
// The records of the sequence-information file made from a job file's text.
std::string SinfoRecords(std::istream& job);
std::string MakeSinfoLine(std::string_view line);

int32_t ConvertProject(const std::string& store, const std::string& project,
                       const std::string& templateJob);

int32_t CopyFileOverwrite(const std::string& source, const std::string& target);
int32_t CopyFileNoOverwrite(const std::string& source, const std::string& target);

uint64_t ProjectSpaceNeeded(const std::string& store, const std::string& project);
uint64_t AllocatedFileSize(const std::string& path);
uint64_t ClusterSize(const std::string& path);
// The mount point of the file system that holds the path (or its nearest existing parent).
std::string VolumeRootPath(const std::string& path);
uint64_t FreeSpaceAvailable(const std::string& path);

}  // namespace tabrise
