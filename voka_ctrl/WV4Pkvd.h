#pragma once
// The writer of a version-4 recorded file. It builds the file's sections at construction and
// writes the head, one corrected frame per call and the trailer. The file is written under a
// hidden temporary name beside the requested one (".<name>.XXXXXX") and takes the requested
// name only when its last planned frame and its trailer are written; a writer destroyed before
// that removes its temporary file, so no partial file ever stands under the requested name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/Utility/ulvoFile.h"
#include "ulvolib/image/ReplacingFile.h"
#include "voka_ctrl/PkvMaker.h"

namespace voka_ctrl {

// The file could not be opened: cause and system error, the file's name in the text.
class CFileException : public ulvo::ulvoException {
 public:
  enum Cause { kGeneric = 1, kBadPath = 3, kAccessDenied = 5, kDiskFull = 14 };
  CFileException(const char* file, int line, int cause, int osError, std::string fileName)
      : ulvoException(file, line, cause, osError, fileName), cause(cause), fileName(std::move(fileName)) {}
  int cause;
  std::string fileName;
};

class CWV4Pkvd : public CPkvMakerV4, public ulvo::ulvoWfile {
 public:
  // Opens the temporary file (CFileException when it cannot be created), fills and lays out
  // the sections.
  CWV4Pkvd(const std::string& path, const CV4SaveSources& sources, uint32_t flags = kAll);
  ~CWV4Pkvd() override;

  // Each answers the bytes written, or 0 when a write failed (errno tells why; nothing after
  // the failing block is written).
  uint64_t WriteHead();
  uint64_t WriteTrailer();
  // Corrects one frame from its raw and black records (kFrameRecordBytes each) and writes it:
  // kSavedFrameBytes, or 0 when a record's head is refused (errno EINVAL) or the write fails.
  uint32_t WriteFrame(const uint8_t* raw, const uint8_t* black);

  uint64_t TotalLength() const { return totalLength_; }
  uint16_t CheckBits() const { return checkBits_; }
  uint32_t FramesWritten() const { return framesWritten_; }
  // Whether every planned frame has been written.
  bool AllFramesWritten() const { return framesWritten_ == FrameCount(); }
  // Gives the file its requested name (after the trailer): false, with errno, when it fails.
  bool Commit();
  // Keeps what was written as DamagedPathOf(the requested name): false, with errno, when it fails.
  bool CommitDamaged();
  bool IsCommitted() const { return file_.IsCommitted(); }
  const std::string& FinalPath() const { return file_.FinalPath(); }
  const std::string& TempPath() const { return tempPath_; }

 private:
  uint64_t WriteList(size_t count, const CPkvBlk& (CPkvMakerBase::*block)(size_t) const);
  bool CommitWith(bool (ulvo::ReplacingFile::*commit)());
  void CloseDescriptor();

  ulvo::ReplacingFile file_;
  std::string tempPath_;
  uint64_t totalLength_ = 0;
  uint16_t checkBits_ = 0;
  uint32_t framesWritten_ = 0;
  std::unique_ptr<CFrameCorrector> corrector_;
  std::vector<uint8_t> frame_;
};

}  // namespace voka_ctrl
