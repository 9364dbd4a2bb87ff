#include "zeloax3/Util/LogWFile.h"

#include <cstdio>
#include <mutex>

#include "ulvolib/Utility/LocalTime.h"
#include "ulvolib/Utility/MakeDirectoryPath.h"
#include "ulvolib/Utility/UserFolders.h"
#include "zeloax3/Util/Tick.h"

namespace zeloax3 {

ulvoLogWFile::ulvoLogWFile(std::string name, std::uint16_t number, std::string extension)
    : name_(std::move(name)), number_(number), extension_(std::move(extension)) {}

ulvoLogWFile::~ulvoLogWFile() { Close(); }

std::string ulvoLogWFile::ComposeName(const std::string& folder, const std::string& name,
                                      std::uint16_t number, const std::string& extension) {
  std::string file = name;
  if (number != kNoNumber) file += std::to_string(number);
  return JoinPath(folder, file + "." + extension);
}

bool ulvoLogWFile::Open(const std::string& folder) {
  std::lock_guard guard(lock_);
  if (file_ != nullptr) std::fclose(file_);
  path_ = ComposeName(folder, name_, number_, extension_);
  file_ = std::fopen(path_.c_str(), "we");
  return file_ != nullptr;
}

void ulvoLogWFile::Close() {
  std::lock_guard guard(lock_);
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

bool ulvoLogWFile::IsOpen() const {
  std::lock_guard guard(lock_);
  return file_ != nullptr;
}

bool ulvoLogWFile::Write(const std::string& text) {
  WriteLine(text, true);
  return true;
}

bool ulvoLogWFile::WriteRaw(const std::string& text) {
  WriteLine(text, false);
  return true;
}

void ulvoLogWFile::WriteLine(const std::string& text, bool endLine) {
  std::lock_guard guard(lock_);
  if (file_ == nullptr) return;
  std::fprintf(file_, "%ld : ", static_cast<long>(GetTickCount()));
  // Written by length: a camera's text may hold zero bytes.
  std::fwrite(text.data(), 1, text.size(), file_);
  if (endLine && (text.empty() || text.back() != '\n')) std::fputc('\n', file_);
  std::fflush(file_);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string UserLogFolderMade() {
  const std::string folder = ulvo::UserLogFolder();
  if (folder.empty() || !ulvo::MakeDirectoryPath(folder)) return {};
  return folder;
}

std::string UsableLogFolder(const std::string& folder) {
  if (!folder.empty() && ulvo::MakeDirectoryPath(folder)) return folder;
  return UserLogFolderMade();
}

std::string MakeActLogFolder(const std::string& folder, std::time_t start) {
  std::string dated = folder.empty() ? ulvo::UserLogFolder() : folder;
  if (dated.empty()) return {};
  if (dated.back() != '/') dated += '/';
  const ulvo::LocalTime t = ulvo::toLocalTime(start);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d %02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  dated += stamp;
  dated += '/';
  if (ulvo::MakeDirectoryPath(dated)) return dated;
  return UserLogFolderMade();
}

}  // namespace zeloax3
