#include "fcdl/ConversionOutputs.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>

namespace fcdl {

namespace {

std::string FolderPath(const std::string& folder) {
  return !folder.empty() && folder.back() != '/' ? folder + '/' : folder;
}

}  // namespace

std::string OutputStem(const std::string& output) {
  std::string stem = output;
  if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem;
}

std::set<std::string> ConversionOutputNames(const std::string& folder, const std::string& output) {
  std::set<std::string> names;
  const std::string stem = OutputStem(output);
  if (stem.empty()) return names;
  DIR* dir = ::opendir(FolderPath(folder).c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == output || (name.size() > stem.size() && name.compare(0, stem.size(), stem) == 0 &&
                           (name[stem.size()] == '.' || name[stem.size()] == '_')))
      names.insert(name);
  }
  ::closedir(dir);
  return names;
}

std::string DamagedOutputName(const std::string& name, const std::string& output) {
  const std::string stem = OutputStem(output);
  return stem + "-damaged" + name.substr(std::min(stem.size(), name.size()));
}

int KeepOutputsAsDamaged(const std::string& folder, const std::string& output, const std::set<std::string>& before) {
  const std::string path = FolderPath(folder);
  int kept = 0;
  for (const std::string& name : ConversionOutputNames(folder, output))
    if (!before.count(name))
      kept += std::rename((path + name).c_str(), (path + DamagedOutputName(name, output)).c_str()) == 0;
  return kept;
}

}  // namespace fcdl
