#include "pelmora/shell/ComponentVersions.h"

#include <cstdlib>
#include <vector>

#include "pelmora/shell/QuorvelApp.h"
#include "pelmora/shell/StringTable.h"
#include "platform/dynlib/dynlib.h"

namespace pelmora {

namespace {

std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    out.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return out;
}

long Number(const std::string& field) { return std::strtol(field.c_str(), nullptr, 10); }

}  // namespace

std::string GetDevelixPath() {
  const std::string server = GetConversionServerPath();
  const auto slash = server.find_last_of('/');
  if (slash == std::string::npos) return {};
  return server.substr(0, slash + 1) + "Develix.so";
}

bool CompareFileVersion(const std::string& version, const std::string& path) {
  const std::vector<std::string> wanted = Fields(version);
  if (wanted.size() != 4 || path.empty()) return false;
  std::optional<std::string> fileVersion;
  try {
    fileVersion = platform::dynlib::readLibraryVersion(path);
  } catch (const std::exception&) {
    return false;
  }
  if (!fileVersion) return false;
  const std::vector<std::string> have = Fields(*fileVersion);
  for (int i = 0; i < 4; ++i) {
    const auto a = static_cast<uint16_t>(i < static_cast<int>(have.size()) ? Number(have[i]) : 0);
    const auto b = static_cast<uint16_t>(Number(wanted[i]));
    if (a > b) return true;
    if (a < b) return false;
  }
  return true;
}

bool IsVersionAtLeast(const std::string& version, const std::string& minimum) {
  const std::vector<std::string> a = Fields(version);
  const std::vector<std::string> b = Fields(minimum);
  const std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const long x = i < a.size() ? Number(a[i]) : 0;
    const long y = i < b.size() ? Number(b[i]) : 0;
    if (x > y) return true;
    if (x < y) return false;
  }
  return true;
}

std::string ComponentVersions::Check(int& convertType, const std::string& develixPath,
                                     const std::string& serverPath) {
  std::string first, second;
  develixNewEnough = CompareFileVersion(kDevelixMinimum, develixPath);
  if (!develixNewEnough) {
    first = LoadString(4377);
    if (convertType == 5 || convertType == 6) {
      convertType = 2;
      first += "\n" + LoadString(4378);
    }
  }
  serverNewEnough = CompareFileVersion(kServerMinimum, serverPath);
  if (!serverNewEnough) {
    second = LoadString(4381);
    if (convertType == 7 || convertType == 8) {
      convertType = 4;
      second += "\n" + LoadString(4382);
    }
  }
  return first + (first.empty() ? "" : "\n") + second;
}

std::string ComponentVersions::CheckAll(CQuorvelApp& app) {
  return Check(app.options.option.convertType, GetDevelixPath(), GetConversionServerPath());
}

}  // namespace pelmora
