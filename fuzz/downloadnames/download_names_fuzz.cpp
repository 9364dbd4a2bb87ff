// Feeds arbitrary bytes as the names of a download folder (one per line): every name is taken
// back to its base and searched for "-N" numbers, and the folder is filled with the names and
// searched as the next download does. A base only ever cuts a name's end, numbers stay within
// the "-N" range, and the next name of a folder whose numbers are used up is not on disk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/devdoc/SceneFileNames.h"

using namespace pelmora;

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsPrefixOf(const std::string& part, const std::string& whole) { return whole.compare(0, part.size(), part) == 0; }

// Whether a listing could hold the name: one path component of a sensible length.
bool IsListable(const std::string& name) {
  return !name.empty() && name.size() <= 200 && name != "." && name != ".." &&
         name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

void CheckNumbers(const std::vector<int64_t>& numbers) {
  for (int64_t n : numbers) Check(n >= 0 && n <= kMaxSequenceNumber);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> names;
  for (size_t at = 0; at <= text.size() && names.size() < 32;) {
    const size_t end = std::min(text.find('\n', at), text.size());
    names.push_back(text.substr(at, end - at));
    at = end + 1;
  }

  for (const std::string& name : names) {
    const std::string normal = NormalizeFileName(name);
    Check(IsPrefixOf(normal, name));
    const std::string trimmed = TrimFileNameSuffixes(name);
    Check(IsPrefixOf(trimmed, name));
    const std::string stripped = StripAutoSuffix(name);
    Check(stripped.size() == name.size() || stripped.size() + 2 == name.size());
    Check(MakeDuplicateName(name) != name);
    std::string oldPrefix;
    const std::string renamed = ReplaceNamePrefix(name, "P", oldPrefix);
    Check(IsPrefixOf("P_", renamed));
  }

  // The names as files (and the first as a folder) of a fresh download folder.
  namespace fs = std::filesystem;
  const std::string folder = fuzz::TempFolder() + "/names";
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  bool madeFolder = false;
  for (const std::string& name : names) {
    if (!IsListable(name)) continue;
    if (!madeFolder) {
      madeFolder = fs::create_directory(folder + "/" + name, error);
      if (madeFolder) continue;
    }
    std::ofstream(folder + "/" + name) << "x";
  }

  const std::string stem = names.empty() ? std::string("CamA") : NormalizeFileName(names.front());
  std::vector<int64_t> numbers;
  CollectFileNumbers(folder + "/" + stem + "*.pkv", stem + ".pkv", stem + "-N", numbers);
  CheckNumbers(numbers);
  numbers.clear();
  CollectFolderNumbers(folder + "/" + stem + "*", stem, stem + "-N", numbers);
  CheckNumbers(numbers);
  const std::string numbered = NextNumberedName(folder, stem, "pkv");
  std::string digitless = stem;
  while (!digitless.empty() && digitless.back() >= '0' && digitless.back() <= '9') digitless.pop_back();
  Check(IsPrefixOf(digitless, numbered));

  SceneNameFields scene;
  scene.sceneName = stem.empty() ? std::string("CamA") : stem;
  scene.targetFolder = folder;
  for (int type : {5, 1, 2}) {
    const int64_t next = NextSequenceNumber(scene, type, "", true);
    Check(next >= 0 && next <= kMaxSequenceNumber);
    const DownloadTarget target = MakeDownloadTarget(scene, type, "", next, true, true);
    Check(IsPrefixOf(folder + "/", target.filePath));
    Check(target.fileName.find('/') == std::string::npos);
    if (next == kMaxSequenceNumber) Check(!fs::exists(folder + "/" + target.fileName, error));
  }
  return 0;
}
