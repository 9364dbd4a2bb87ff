#include "pelmora/camdocs/camsel/CamSelSettings.h"

#include <filesystem>

#include "pelmora/shell/QuorvelApp.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pelmora {

CamSelSettings CurrentCamSelSettings() {
  CamSelSettings s;
  const CQuorvelApp* app = CQuorvelApp::Get();
  if (app) {
    s.connectJdType = app->options.option.connectJdType;
    s.regChkWarnEnb = app->options.program.regChkWarnEnb;
    s.wk1FuncEnable = app->options.program.wk1FuncEnable;
    s.jdGuiCompat = app->options.jdGuiCompat;
    s.programFolder = app->Config().programFolder;
  }
  if (s.programFolder.empty()) s.programFolder = ulvo::GetModuleFolder();
  s.cameraTablePath = app ? app->GetCameraTablePath() : FindCameraTablePath(s.programFolder);
  return s;
}

std::string CQuorvelApp::GetCameraTablePath() const {
  const std::string& folder = Config().programFolder;
  return FindCameraTablePath(folder.empty() ? ulvo::GetModuleFolder() : folder);
}

std::string FindCameraTablePath(const std::string& programFolder) {
  namespace fs = std::filesystem;
  for (const char* name : {"TORMAVEX.tbl", "TORMAVEX.tbl.lnk", "TORMAVEXjd.tbl", "TORMAVEXjd.tbl.lnk"}) {
    const fs::path candidate = fs::path(programFolder) / name;
    std::error_code ec;
    if (!fs::exists(candidate, ec)) continue;  // follows a link; a dangling one does not count
    if (fs::is_symlink(fs::symlink_status(candidate, ec))) {
      const fs::path target = fs::canonical(candidate, ec);
      if (!ec) return target.string();
    }
    return candidate.string();
  }
  return (fs::path(programFolder) / "TORMAVEX.tbl").string();
}

}  // namespace pelmora
