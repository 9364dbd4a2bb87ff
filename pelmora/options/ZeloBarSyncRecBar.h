#pragma once
// The synchronous-recording dialogs' operations on the running multi-camera control bar.

#include "pelmora/setdlg/SyncRecBar.h"

namespace pelmora {

class CZeloBar;

class CZeloBarSyncRecBar : public ISyncRecBar {
 public:
  explicit CZeloBarSyncRecBar(CZeloBar& bar) : bar_(bar) {}

  std::vector<CDevCtlDoc*> GetCameraDocs() override;
  void ApplyIoParam(const CIoParam& io) override;
  void SetVokaTrig1Input(const std::string& text) override;
  void SetVokaTrigDelay(const std::string& text) override;
  void ApplyQvSyncSettings(int cameraTime, int cameraSync, int estView) override;
  void SetQv8SyncSource(int source) override;
  void SetQvExposureTiming(int code) override;
  void SetWkExposureTiming(int code) override;
  void ApplyJdSyncSettings(int cameraTime, int cameraSync) override;
  void SetJdExposureTiming(int code) override;
  void SetQvFrameTime(int code) override;
  void SetWkFrameTime(int code) override;
  void SetJdFrameTime(int flag1, int flag2, int code, std::string& refused) override;
  void RequestRefresh(int what) override;
  void UpdateAllDocLists() override;

 private:
  CZeloBar& bar_;
};

}  // namespace pelmora
