#include "common/ConvoyaData.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <vector>

#include "ulvolib/Utility/IniFile.h"

namespace pelmora {

namespace {

// A key is missing when the profile gives this text back.
constexpr const char* kMissing = "\x01missing\x01";

// The signed decimal a text begins with (0 when it begins with none); false when it does not
// fit 32 bits.
bool LeadingInt32(const std::string& text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool CConvoyaData::Write(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR))) return false;
  const std::pair<const char*, std::string> keys[] = {
      {"SRC_FNAME", source},
      {"DST_FNAME", destination},
      {"SRC_FTYPE", std::to_string(sourceType)},
      {"DST_FTYPE", std::to_string(destinationType)},
      {"FCV_FNAME", fcvPath},
      {"BASE_NAME", baseName},
      {"STATE", std::to_string(state)},
  };
  std::string text = std::string("[") + kConvoyaSection + "]\n";
  for (const auto& [key, value] : keys) {
    // A line break would make the value read back as something else.
    if (value.find_first_of("\r\n") != std::string::npos) return false;
    text += std::string(key) + "=" + value + "\n";
  }
  // Written beside the file under a hidden name and renamed over it when whole.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = folder + "." + name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  bool written = WriteAll(fd, text) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

bool CConvoyaData::Read(const std::string& path) {
  if (path.empty() || !IsFile(path)) return false;
  const ulvo::RIniFile ini(path);
  auto text = [&](const char* key, const std::string& current) {
    const std::string v = ini.GetString(kConvoyaSection, key, kMissing);
    return v == kMissing ? current : v;
  };
  auto number = [&](const char* key, int32_t current) {
    const std::string v = ini.GetString(kConvoyaSection, key, kMissing);
    int32_t value = current;
    return v != kMissing && LeadingInt32(v, value) ? value : current;
  };
  jobPath = path;
  source = text("SRC_FNAME", source);
  destination = text("DST_FNAME", destination);
  sourceType = number("SRC_FTYPE", sourceType);
  destinationType = number("DST_FTYPE", destinationType);
  fcvPath = text("FCV_FNAME", fcvPath);
  baseName = text("BASE_NAME", baseName);
  state = number("STATE", state);
  return true;
}

void CConvoyaData::CopyValues(const CConvoyaData& other) {
  source = other.source;
  destination = other.destination;
  fcvPath = other.fcvPath;
  baseName = other.baseName;
  sourceType = other.sourceType;
  destinationType = other.destinationType;
  state = other.state;
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat st {};
  if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace pelmora
