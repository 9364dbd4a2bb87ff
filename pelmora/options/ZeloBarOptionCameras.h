#pragma once
// The option sheets' view of the multi-camera control bar of the running program.

#include "pelmora/options/OptionEnvironment.h"

namespace pelmora {

class CZeloBar;

class CZeloBarOptionCameras : public IOptionCameraBar {
 public:
  explicit CZeloBarOptionCameras(CZeloBar& bar) : bar_(bar) {}

  std::vector<CDevCtlDoc*> CameraDocs() override;
  std::vector<CDevCtlDoc*> Qv8AndV6Docs() override;
  bool CamerasConnected() override;
  bool AllConnectedInState(const std::string& state) override;
  bool HasActiveCamera() override;
  CameraOptionValues ReadCameraValues() override;
  void SendCameraValues(const CameraOptionValues& values, bool jdOnly) override;
  void TakeDisplayValues(const CameraOptionValues& values, bool jdOnly) override;
  void TakeDownloadRange(bool keepRange) override;
  void SetLiveDisplay(bool on) override;
  void RestartLiveDisplay() override;
  void StopLiveImages() override;
  bool StoreAutoSequenceCameras() override;
  void AppendDiskSpaceReport(const std::string& folder, std::int64_t repetitions, bool allRanges,
                             std::string& report) override;
  void RefreshCameras() override;
  void Refresh() override;

 private:
  CZeloBar& bar_;
};

}  // namespace pelmora
