#pragma once
// Links the BB Update/SensorGain window to the VOKA Eye camera frames: the frames' enabling of
// the black-balance button and the sensor gain choice, and the gain they select for the active
// camera, reach the window as well as the camera list bar. The link wraps the hooks installed
// before it and puts them back when it goes.

#include <functional>

namespace pelmora {

class CSetBBSensorGainDlg;

class SetBBSensorGainLink {
 public:
  explicit SetBBSensorGainLink(CSetBBSensorGainDlg& dialog);
  ~SetBBSensorGainLink();
  SetBBSensorGainLink(const SetBBSensorGainLink&) = delete;
  SetBBSensorGainLink& operator=(const SetBBSensorGainLink&) = delete;

 private:
  std::function<void(bool)> enableBlackBalance_;
  std::function<void(bool)> enableSensorGain_;
  std::function<void(int)> selectSensorGain_;
};

}  // namespace pelmora
