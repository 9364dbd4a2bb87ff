#include "pelmora/appcmds/ParamFiles.h"

#include <filesystem>

#include "pelmora/conversion/OutputTypes.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/filedialogs/FileDialog.h"
#include "pelmora/settings/AppOptions.h"
#include "pelmora/shell/StringTable.h"
#include "platform/window/MessageBox.h"

namespace pelmora {

namespace {

namespace pw = platform::window;


std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Asks for a file to open; the starting name is `pattern` unless `current` names one.
bool AskForFile(const char* filter, const char* extension, const std::string& pattern, const std::string& current,
                const std::string& folder, std::string& chosen, QWidget* parent) {
  FileDialogRequest request;
  request.open = true;
  request.filter = filter;
  request.defaultExt = extension;
  request.fileName = current.empty() ? pattern : current;
  request.initialFolder = folder;
  return RunFileDialog(request, chosen, parent) && !chosen.empty();
}

void TellLoadFailure(const std::string& path, const std::string& reason, QWidget* parent) {
  pw::messageBox(path + (reason.empty() ? std::string() : "\n" + reason), LoadString(120),
                 pw::MB_OK | pw::MB_ICONWARNING, parent);
}

}  // namespace

CAppParamFiles& AppParamFiles() {
  static CAppParamFiles files;
  return files;
}

AppOptions* CAppParamFiles::Options() const {
  if (options_) return options_;
  CDocManager* manager = CDocManager::Get();
  return manager ? manager->Options() : nullptr;
}

bool CAppParamFiles::Load(AppOptions& options) {
  options_ = &options;
  return LoadAutoConvParam(options.option.defAutoConvFile);
}

bool CAppParamFiles::SelectConvParamFile(std::string& path, bool apply, QWidget* parent) {
  AppOptions* options = Options();
  std::string chosen;
  if (!AskForFile(kConvFilter, "fcv", "*.fcv", path, options ? options->option.workingFolders[kConvParamFolder] : "",
                  chosen, parent)) {
    return false;
  }
  path = chosen;
  return apply ? LoadAutoConvParam(path) : true;
}

bool CAppParamFiles::LoadAutoConvParam(const std::string& path) {
  AppOptions* options = Options();
  if (!options || options->option.autoConv == 0) return false;
  CConvParam read = convParam;
  read.convertType = static_cast<int16_t>(options->option.convertType);
  if (!read.Read(path)) return false;
  convParam = read;
  auto& c = options->conversion;
  int16_t siType = 0;
  if (convParam.GetSiType(siType)) c.siType = siType;
  CSpiParam spi;
  if (convParam.GetSpiParam(spi)) c.spi = spi;
  int32_t recComment = 0;
  if (convParam.GetSiRecComment(recComment)) c.siRecComment = recComment;
  int16_t frameType = 0;
  if (convParam.GetSiFrameType(frameType)) c.siFrameType = frameType;
  return true;
}

bool CAppParamFiles::OnReadConvParamFile(QWidget* parent) {
  AppOptions* options = Options();
  if (!options) return false;
  return SelectConvParamFile(options->option.defAutoConvFile, true, parent);
}

std::string CAppParamFiles::GetDefaultConvFileType() const {
  AppOptions* options = Options();
  return OutputTypeOf(options ? options->conversion.defConvType : 1).extension;
}

void CAppParamFiles::OnApplyConvParamFile() {
  AppOptions* options = Options();
  if (!options) return;
  const auto& c = options->conversion;
  convParam.Reset();
  convParam.fileType = GetDefaultConvFileType();
  convParam.videoCodec = c.compStr;
  convParam.fccHandler = static_cast<uint32_t>(c.fcc);
  convParam.quality = c.quality;
  convParam.compKeyfrm = c.compKeyFrm;
  convParam.compBps = c.compBps;
  convParam.compState = c.compState;
  convParam.aviFpsScale = c.aviFpsScale;
  convParam.aviFpsRate = c.aviFpsRate;
}

bool CAppParamFiles::SelectCameraParamFile(QWidget* parent) {
  AppOptions* options = Options();
  std::string chosen;
  if (!AskForFile(kCameraFilter, "prm", "*.prm", cameraParams.fileName,
                  options ? options->option.workingFolders[kCameraParamFolder] : "", chosen, parent)) {
    return false;
  }
  return LoadCameraParamFile(chosen, parent);
}

bool CAppParamFiles::LoadCameraParamFile(const std::string& path, QWidget* parent) {
  if (cameraParams.Load(path)) return true;
  TellLoadFailure(path, cameraParams.lastError, parent);
  return false;
}

bool CAppParamFiles::SelectRecParamFile(QWidget* parent) {
  AppOptions* options = Options();
  std::string chosen;
  if (!AskForFile(kRecFilter, "rec", "*.rec", recParam.fileName, options ? options->option.workingFolders[kRecParamFolder] : "",
                  chosen, parent)) {
    return false;
  }
  if (!LoadRecParam(chosen, parent)) return false;
  if (options) options->option.workingFolders[kRecParamFolder] = FolderOf(chosen);
  return true;
}

bool CAppParamFiles::LoadRecParam(const std::string& path, QWidget* parent) {
  CRecParam read = recParam;
  if (!read.Load(path)) {
    TellLoadFailure(path, read.lastError, parent);
    return false;
  }
  recParam = read;
  return true;
}

bool CAppParamFiles::SaveRecParam(const std::string& path, QWidget* parent) {
  if (recParam.Save(path)) return true;
  TellLoadFailure(path, recParam.lastError, parent);
  return false;
}

}  // namespace pelmora
