#pragma once
// The file names of a recording stored as several recorded files in one folder: the first file
// carries the recording's base name ("rec.pkv"), every further one the base name, "-V" and a
// sequence number from 2 ("rec-V2.pkv", "rec-V3.pkv", ...).

#include <cstdint>
#include <string>

namespace pelmora {

class FileNameAna {
 public:
  explicit FileNameAna(const std::string& path);
  virtual ~FileNameAna() = default;

  // Takes a path apart: 1, or 0 when it holds no '/' (folder and base name then stay empty and
  // the version -1).
  int Analyse(const std::string& path);
  // The path of file n of the recording: n = 0 "folder/base.pkv", n >= 1 "folder/base-V(n+1).pkv";
  // empty for a negative n or when the folder or the base name is empty.
  std::string GetFileName(int n) const;
  // The same path under the name the document's callers use.
  std::string GetSplitPath(int n) const { return GetFileName(n); }

  std::string baseName;  // the file name without extension and sequence suffix
  std::string path;      // as given
  std::string folder;    // up to, not including, the last '/'
  int32_t version = -1;  // the sequence number, -1 without a suffix
};

}  // namespace pelmora
