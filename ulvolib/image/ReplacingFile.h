#pragma once
// A file written under a temporary name beside its final path and given that name only when
// the writer commits it, so that a failed or abandoned write never leaves a partial file under
// the final name and never touches a file already there. The temporary file is created
// exclusively (a fresh name that no other file has) and removed when the object goes without a
// commit.
//
// Writers that open the path themselves (the AVI writers) take TempPath() after Close() and
// the commit renames what they wrote.

#include <cstddef>
#include <string>

namespace ulvo {

// The name a file that came whole but damaged is kept under, beside the name it was meant for:
// "-damaged" before the extension ("scene.pkv" gives "scene-damaged.pkv"), so that it never
// passes for the file itself nor for a numbered file of its set ("scene-V2.pkv").
std::string DamagedPathOf(const std::string& path);

class ReplacingFile {
 public:
  // Creates the temporary file in the final path's folder; IsOpen() tells whether it could.
  explicit ReplacingFile(std::string finalPath);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Writes all bytes; false (with Error() set) when the system refuses any of them.
  bool Write(const void* data, size_t size);
  // Closes the descriptor and keeps the temporary file (for writers that reopen TempPath()).
  bool Close();
  // Closes and renames the temporary file to the final path; false (Error() set) when either
  // fails, and the temporary file is removed then.
  bool Commit();
  // Closes and renames the temporary file to DamagedPathOf(the final path), leaving a file
  // already at the final path as it was; false (Error() set) as for Commit.
  bool CommitDamaged();
  // Removes the temporary file now.
  void Discard();

  bool IsCommitted() const { return committed_; }
  // errno of the first failure, 0 when none.
  int Error() const { return error_; }
  const std::string& FinalPath() const { return finalPath_; }
  const std::string& TempPath() const { return tempPath_; }

 private:
  void Fail();
  bool CommitTo(const std::string& path);

  std::string finalPath_;
  std::string tempPath_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

}  // namespace ulvo
