#include "voka_ctrl/WV4Pkvd.h"

#include <unistd.h>

#include <cerrno>

#include "voka_ctrl/CameraBlocks.h"

namespace voka_ctrl {

namespace {

int CauseOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::kBadPath;
    case EACCES:
    case EPERM:
    case EROFS: return CFileException::kAccessDenied;
    case ENOSPC:
    case EDQUOT: return CFileException::kDiskFull;
    default: return CFileException::kGeneric;
  }
}

}  // namespace

CWV4Pkvd::CWV4Pkvd(const std::string& path, const CV4SaveSources& sources, uint32_t flags)
    : file_(path), frame_(kSavedFrameBytes) {
  if (!file_.IsOpen()) {
    const int error = file_.Error();
    throw CFileException(__FILE__, __LINE__, CauseOf(error), error, path);
  }
  tempPath_ = file_.TempPath();
  if (!OpenWrite(tempPath_)) {
    const int error = errno;
    throw CFileException(__FILE__, __LINE__, CauseOf(error), error, path);
  }
  file_.Close();  // the temporary file stays; this writer's own descriptor writes it
  checkBits_ = Fill(sources);
  totalLength_ = Build(flags, checkBits_);
  corrector_ = std::make_unique<CFrameCorrector>(Tables());
}

CWV4Pkvd::~CWV4Pkvd() {
  CloseDescriptor();
  // file_ removes the temporary file unless it was committed.
}

void CWV4Pkvd::CloseDescriptor() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

uint64_t CWV4Pkvd::WriteList(size_t count, const CPkvBlk& (CPkvMakerBase::*block)(size_t) const) {
  uint64_t written = 0;
  try {
    for (size_t i = 0; i < count; ++i) {
      const CPkvBlk& b = (this->*block)(i);
      written += WriteBytes(b.bytes, b.length);
    }
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
  return written;
}

uint64_t CWV4Pkvd::WriteHead() { return WriteList(DataCount(), &CPkvMakerBase::DataBlock); }

uint64_t CWV4Pkvd::WriteTrailer() { return WriteList(TrailerCount(), &CPkvMakerBase::TrailerBlock); }

uint32_t CWV4Pkvd::WriteFrame(const uint8_t* raw, const uint8_t* black) {
  if (!corrector_->Correct(raw, kFrameRecordBytes, black, kFrameRecordBytes, frame_.data())) {
    errno = EINVAL;
    return 0;
  }
  try {
    WriteBytes(frame_.data(), frame_.size());
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
  ++framesWritten_;
  return static_cast<uint32_t>(frame_.size());
}

bool CWV4Pkvd::Commit() { return CommitWith(&ulvo::ReplacingFile::Commit); }

bool CWV4Pkvd::CommitDamaged() { return CommitWith(&ulvo::ReplacingFile::CommitDamaged); }

bool CWV4Pkvd::CommitWith(bool (ulvo::ReplacingFile::*commit)()) {
  CloseDescriptor();
  if (!(file_.*commit)()) {
    errno = file_.Error();
    return false;
  }
  return true;
}

}  // namespace voka_ctrl
