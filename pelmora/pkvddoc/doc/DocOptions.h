#pragma once
// The application's options as the recorded-file document's operations read them: those of the
// document manager, or none while no manager exists (tools and tests without one).

#include <filesystem>
#include <string>

#include "pelmora/docview/DocManager.h"
#include "pelmora/settings/AppOptions.h"

namespace pelmora {

inline AppOptions* PkvdDocOptions() {
  CDocManager* manager = CDocManager::Get();
  return manager ? manager->Options() : nullptr;
}

// The application's folder of conversion-parameter files (the working folder the parameter-file
// dialogs start in); empty without options.
inline constexpr size_t kParamFileFolder = 3;
inline std::string ParamFileFolder() {
  const AppOptions* o = PkvdDocOptions();
  return o ? o->option.workingFolders[kParamFileFolder] : std::string();
}
// Remembers the folder of a parameter file just loaded or saved.
inline void RememberParamFileFolder(const std::string& path) {
  AppOptions* o = PkvdDocOptions();
  if (!o) return;
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  o->option.workingFolders[kParamFileFolder] = folder;
}

}  // namespace pelmora
