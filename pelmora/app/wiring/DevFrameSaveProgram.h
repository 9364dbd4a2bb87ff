#pragma once
// The application's side of a camera window's save (its IDevFrameSaveApp): the options, the
// main frame's free-disk-space watcher, the open-document limit, the opening of a saved file,
// the camera parameter file's folder and save dialog, the conversion parameters and the main
// frame's two automatic-conversion jobs. Installed when the main frame is made and taken out
// when it closes or goes.

#include <memory>
#include <string>

#include "pelmora/devdoc/DevCtrlFrameSaveHosts.h"

namespace pelmora {

class CDocManager;
class CMainFrame;

class CProgramSaveApp : public IDevFrameSaveApp {
 public:
  CProgramSaveApp(CMainFrame& frame, CDocManager& manager) : frame_(frame), manager_(manager) {}

  AppOptions& Options() override;
  bool IsDiskFullSignalled(const std::string& folder) override;
  bool AllowsOneMoreDocument() override;
  CLuvexDoc* OpenSavedFile(const std::string& path, int outputType) override;
  std::string ChooseParamFileToSave(const std::string& startFolder) override;
  std::string ParamFileFolder() override;
  void SetParamFileFolder(const std::string& folder) override;
  const CConvParam& ConversionParams() override;
  void SetAutoConvertJob(int index, std::unique_ptr<ContFCParams> job) override;

 private:
  CMainFrame& frame_;
  CDocManager& manager_;
};

// Chains the installation onto the creation of the main frame.
void RegisterDevFrameSaveApp();

}  // namespace pelmora
