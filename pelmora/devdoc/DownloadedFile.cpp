#include "pelmora/devdoc/DownloadedFile.h"

#include <sys/stat.h>

#include "ulvolib/image/ReplacingFile.h"

namespace pelmora {

DownloadedFile::Stamp DownloadedFile::StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino};
}

void DownloadedFile::Note(const std::string& path) {
  noted_ = true;
  path_ = path;
  damagedPath_ = ulvo::DamagedPathOf(path);
  before_ = StampOf(path_);
  damagedBefore_ = StampOf(damagedPath_);
}

DownloadedFile::Outcome DownloadedFile::Check() const {
  if (!noted_) return Outcome::kNotNoted;
  // A download gives its file a name only once it is complete: a new file is a new inode.
  const Stamp now = StampOf(path_);
  if (now.exists && !(now == before_)) return Outcome::kWritten;
  const Stamp damaged = StampOf(damagedPath_);
  if (damaged.exists && !(damaged == damagedBefore_)) return Outcome::kDamaged;
  return Outcome::kMissing;
}

}  // namespace pelmora
