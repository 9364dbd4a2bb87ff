// The file names of downloaded scenes.

#include "pelmora/devdoc/SceneFileNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "pelmora/devdoc/DownloadNames.h"
#include "pelmora/shell/StringTable.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;

// The string id of the duplicate marker word. A file name does not change with the language of
// the texts: the marker is the English table's "Dup" in every language.
constexpr int kDuplicateMarkerId = 4303;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string text) {
  for (char& c : text) c = UpperAscii(c);
  return text;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The leading decimal digits of text as a number, limited to kMaxSequenceNumber.
int64_t LeadingNumber(const std::string& text, size_t from = 0) {
  int64_t value = 0;
  for (size_t i = from; i < text.size() && IsDigit(text[i]); ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), kMaxSequenceNumber);
  }
  return value;
}

// The names in the pattern's folder matching its last component: regular files or folders.
std::vector<std::string> ListMatching(const std::string& pattern, bool folders) {
  std::vector<std::string> names;
  const size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : pattern.substr(0, slash + 1);
  const std::string glob = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), error);
  if (error) return names;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::error_code typeError;
    const bool isFolder = it->is_directory(typeError);
    const bool isFile = it->is_regular_file(typeError);
    if (folders ? !isFolder : !isFile) continue;
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden
    // Letters compare without case.
    if (ulvo::MatchesWildcard(glob, name, true)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string WithoutStars(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '*'), text.end());
  return text;
}

// Digits after the upper-cased stem up to and including the last '.' behind it.
bool NumberAfterStem(const std::string& name, const std::string& stem, bool needDot, int64_t& number) {
  const std::string upper = UpperAscii(name);
  const size_t at = upper.find(UpperAscii(stem));
  if (at == std::string::npos) return false;
  const size_t from = at + stem.size();
  if (needDot) {
    const size_t dot = upper.rfind('.');
    if (dot == std::string::npos || dot < from) return false;
  }
  if (from >= upper.size() || !IsDigit(upper[from])) return false;
  number = LeadingNumber(upper, from);
  return true;
}

}  // namespace

bool IsImageSequenceType(int type) { return type != kTypeAvi && type != kTypeRecordedFile && type != kTypeAviAlt; }

void GetExtensionForType(int type, std::string& text) { text += ExtensionForType(type); }

std::string ExtensionForType(int type) {
  if (type == kTypeAvi || type == kTypeAviAlt) return ".avi";
  if (type == kTypeRecordedFile) return ".pkv";
  return {};
}

std::string NormalizeFileName(const std::string& name) {
  std::string base = name;
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  if (EndsWith(base, "-A")) base.erase(base.size() - 2);
  const size_t n = base.rfind("-N");
  if (n != std::string::npos && n > 0 && LeadingNumber(base, n + 2) != 0) base.erase(n);
  return base;
}

std::string TrimFileNameSuffixes(const std::string& name) {
  std::string base = name;
  if (base.size() > 3 && base.rfind('.') == base.size() - 4) base.erase(base.size() - 4);
  if (EndsWith(base, "-A")) base.erase(base.size() - 2);
  const size_t n = base.rfind("-N");
  if (n != std::string::npos &&
      std::all_of(base.begin() + static_cast<std::ptrdiff_t>(n + 2), base.end(), IsDigit)) {
    base.erase(n);
  }
  return base;
}

std::string StripAutoSuffix(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t end = dot == std::string::npos ? name.size() : dot;
  if (end >= 2 && name.compare(end - 2, 2, "-A") == 0) return name.substr(0, end - 2) + name.substr(end);
  return name;
}

std::string ReplaceNamePrefix(const std::string& name, const std::string& prefix, std::string& oldPrefix) {
  const size_t underscore = name.find('_');
  oldPrefix = underscore == std::string::npos ? std::string() : name.substr(0, underscore);
  const std::string rest = underscore == std::string::npos ? name : name.substr(underscore + 1);
  return prefix.empty() ? rest : prefix + "_" + rest;
}

std::string NormalizeDriveFolder(const std::string& folder) {
  const bool drive = folder.size() == 2 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':';
  return drive ? folder + "/" : folder;
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + "." + extension;
}

std::string MakeFilePath(const std::string& folder, const std::string& name, const std::string& extension) {
  return folder + "/" + name + "." + extension;
}

bool FileExistsIn(const std::string& folder, const std::string& name, const std::string& extension) {
  std::error_code error;
  return fs::is_regular_file(MakeFilePath(folder, name, extension), error);
}

std::string MakeDuplicateName(const std::string& name) {
  const std::string marker = LoadString(kDuplicateMarkerId, kLangEnglish);
  const size_t underscore = name.find('_');
  const std::string rest = underscore == std::string::npos ? name : name.substr(underscore + 1);
  std::string marked;
  const std::string open = "(" + marker;
  const size_t close = rest.find(')');
  if (rest.compare(0, open.size(), open) == 0 && close != std::string::npos && close >= open.size()) {
    const int64_t number = LeadingNumber(rest.substr(open.size(), close - open.size()));
    marked = "(" + marker + std::to_string(number == 0 ? 2 : number + 1) + ")" + rest.substr(close + 1);
  } else {
    marked = "(" + marker + ")" + rest;
  }
  return underscore == std::string::npos ? marked : name.substr(0, underscore) + "_" + marked;
}

void CollectFileNumbers(const std::string& pattern, const std::string& exact, const std::string& stem,
                        std::vector<int64_t>& numbers) {
  const std::string exactBase = StripAutoSuffix(WithoutStars(exact));
  for (const std::string& file : ListMatching(pattern, false)) {
    const std::string name = StripAutoSuffix(file);
    if (!exactBase.empty() && name.find(exactBase) != std::string::npos) {
      numbers.push_back(0);
      continue;
    }
    int64_t number = 0;
    if (NumberAfterStem(name, stem, true, number)) numbers.push_back(number);
  }
}

void CollectFolderNumbers(const std::string& pattern, const std::string& exact, const std::string& stem,
                          std::vector<int64_t>& numbers) {
  const std::vector<std::string> folders = ListMatching(pattern, true);
  const size_t before = numbers.size();
  for (const std::string& folder : folders) {
    int64_t number = 0;
    if (NumberAfterStem(folder, stem, false, number)) numbers.push_back(number);
  }
  if (numbers.size() != before) return;
  const std::string exactBase = WithoutStars(exact);
  for (const std::string& folder : folders) {
    if (folder.find(exactBase) != std::string::npos) numbers.push_back(0);
  }
}

std::string NextNumberedName(const std::string& folder, const std::string& name, const std::string& extension) {
  size_t end = name.size();
  while (end > 0 && IsDigit(name[end - 1])) --end;
  const std::string stem = name.substr(0, end);
  std::vector<int64_t> numbers;
  CollectFileNumbers(folder + "/" + stem + "*." + extension, stem + "." + extension, stem, numbers);
  if (numbers.empty()) return name;
  const int64_t largest = *std::max_element(numbers.begin(), numbers.end());
  char digits[24];
  std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(largest + 1));
  return stem + digits;
}

std::string MakeUniqueFileName(const std::string& folder, const std::string& name, const std::string& extension) {
  if (name.empty() || extension.empty()) return {};
  return NextNumberedName(folder, name, extension);
}

std::string SafeNameComponent(const std::string& name) {
  std::string safe = name;
  for (char& c : safe) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == '*' || c == '?' || byte < 0x20 || byte == 0x7f) c = '-';
  }
  if (!safe.empty() && safe.find_first_not_of('.') == std::string::npos) std::fill(safe.begin(), safe.end(), '-');
  return safe;
}

std::string MakeBaseName(const SceneNameFields& scene, const std::string& prefix) {
  std::string base = prefix.empty() ? std::string() : SafeNameComponent(prefix) + "_";
  base += SafeNameComponent(scene.sceneName);
  char part[32];
  if (scene.cameraNumber > 0) {
    std::snprintf(part, sizeof part, "-C%02d", scene.cameraNumber);
    base += part;
  }
  if (scene.segmentCount > 1) {
    std::snprintf(part, sizeof part, "-M%03d", scene.segment);
    base += part;
  }
  return base;
}

std::string BaseNameFromFileName(const SceneNameFields& scene, const std::string& prefix) {
  const std::string base = NormalizeFileName(SafeNameComponent(scene.fileName));
  return prefix.empty() ? base : SafeNameComponent(prefix) + "_" + base;
}

std::string GetBaseName(const SceneNameFields& scene, const std::string& prefix, bool regenerate) {
  return (regenerate || scene.fileName.empty()) ? MakeBaseName(scene, prefix) : BaseNameFromFileName(scene, prefix);
}

std::string MakeFileName(const SceneNameFields& scene, int type, const std::string& prefix, int64_t sequence,
                         bool regenerate) {
  std::string name = GetBaseName(scene, prefix, regenerate);
  if (sequence >= kMaxSequenceNumber) {
    name += "-N";
  } else if (sequence > 0) {
    char part[32];
    std::snprintf(part, sizeof part, "-N%03lld", static_cast<long long>(sequence));
    name += part;
  }
  if (scene.automatic) name += "-A";
  return name + ExtensionForType(type);
}

int64_t NextSequenceNumber(const SceneNameFields& scene, int type, const std::string& prefix, bool regenerate) {
  const std::string base = GetBaseName(scene, "", regenerate);
  const std::string searchBase = prefix.empty() ? base : "*" + base;
  const std::string extension = ExtensionForType(type);
  const std::string pattern = JoinPath(scene.targetFolder.empty() ? "." : scene.targetFolder,
                                       searchBase + "*" + extension);
  std::string exact = searchBase;
  if (scene.automatic) {
    const std::string current = scene.fileName.substr(0, std::min(scene.fileName.size(), scene.fileName.rfind('.')));
    if (current.empty() || EndsWith(current, "-A")) exact += "-A";
  }
  exact += extension;
  const std::string stem = base + "-N";
  std::vector<int64_t> numbers;
  if (IsImageSequenceType(type)) {
    CollectFolderNumbers(pattern, exact, stem, numbers);
  } else {
    CollectFileNumbers(pattern, exact, stem, numbers);
  }
  if (numbers.empty()) return 0;
  const int64_t largest = *std::max_element(numbers.begin(), numbers.end());
  return largest >= kMaxSequenceNumber ? kMaxSequenceNumber : largest + 1;
}

DownloadTarget MakeDownloadTarget(const SceneNameFields& scene, int type, const std::string& prefix,
                                  int64_t sequence, bool regenerate, bool renew) {
  DownloadTarget target;
  target.fileName = (renew || scene.fileName.empty()) ? MakeFileName(scene, type, prefix, sequence, regenerate)
                                                      : SafeNameComponent(scene.fileName);
  if (sequence >= kMaxSequenceNumber) {
    std::error_code error;
    while (fs::exists(JoinPath(scene.targetFolder, target.fileName), error)) {
      target.fileName = MakeDuplicateName(target.fileName);
    }
  }
  target.filePath = JoinPath(scene.targetFolder, target.fileName);
  if (IsImageSequenceType(type)) target.filePath = JoinPath(target.filePath, target.fileName);
  return target;
}

std::string FirstImagePath(const std::string& sequencePath, const std::string& imageExtension) {
  return sequencePath + "_00000000" + imageExtension;
}

}  // namespace pelmora
