#pragma once
// What the synchronous-recording dialogs do through the multi-camera control bar: the camera
// documents in camera-list order and the operations that apply one setting to every connected
// camera of a generation (cameras not connected, or not in READY or VIEW, are the bar's to skip).

#include <string>
#include <vector>

#include "pelmora/settings/IoSignalParam.h"

namespace pelmora {

class CDevCtlDoc;

class ISyncRecBar {
 public:
  virtual ~ISyncRecBar() = default;
  virtual std::vector<CDevCtlDoc*> GetCameraDocs() = 0;
  // Input signals of the QV and WK cameras; members of -2 (or empty texts) are left as they are.
  virtual void ApplyIoParam(const CIoParam& io) = 0;
  virtual void SetVokaTrig1Input(const std::string& text) = 0;
  virtual void SetVokaTrigDelay(const std::string& text) = 0;
  // Camera time 1..4, camera sync (-1 unchanged), EST VIEW 1/4.
  virtual void ApplyQvSyncSettings(int cameraTime, int cameraSync, int estView) = 0;
  // "CLK" for 5, "LINE" otherwise, on every DA-8 camera.
  virtual void SetQv8SyncSource(int source) = 0;
  virtual void SetQvExposureTiming(int code) = 0;
  virtual void SetWkExposureTiming(int code) = 0;
  // Camera time 0 INT 1 IRIG, camera sync 1 OFF 4 ON.
  virtual void ApplyJdSyncSettings(int cameraTime, int cameraSync) = 0;
  virtual void SetJdExposureTiming(int code) = 0;
  virtual void SetQvFrameTime(int code) = 0;
  virtual void SetWkFrameTime(int code) = 0;
  // Appends to `refused` the cameras that did not take the frame time.
  virtual void SetJdFrameTime(int flag1, int flag2, int code, std::string& refused) = 0;
  virtual void RequestRefresh(int what) = 0;
  virtual void UpdateAllDocLists() = 0;
};

}  // namespace pelmora
