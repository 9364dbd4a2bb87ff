#pragma once
// What the controller's worker reaches of the object that owns it: the client's events and its
// disconnect-requested flag. The events are fired on the calling thread, synchronously, to
// every advised sink. (The object's error log reaches the worker with Connect.)

#include <cstdint>
#include <string>

namespace voka_ctrl {

class CVokaOwner {
 public:
  virtual ~CVokaOwner() = default;

  virtual void Fire_Connected(int32_t result) = 0;
  virtual void Fire_Disconnected(int32_t status) = 0;
  virtual void Fire_ModeChanged(const std::string& mode) = 0;
  // `image` stays valid until the worker's next tick.
  virtual void Fire_LiveRedraw(const std::string& liveData, const uint8_t* image) = 0;
  virtual void Fire_RecEnded() = 0;
  virtual void Fire_RecStarted() = 0;
  virtual void Fire_SaveStarted(const std::string& size) = 0;
  virtual void Fire_Saving(const std::string& size) = 0;
  virtual void Fire_SaveEnd() = 0;
  virtual void Fire_ParameterChanged(int16_t id, const std::string& text) = 0;
  virtual void Fire_DrpError(int32_t type, int32_t error) = 0;
  virtual void Fire_CommandEnd(int32_t id, int32_t status, int32_t seq) = 0;
  virtual void Fire_FrameChanged(int32_t frame, const std::string& time) = 0;

  // Called by the worker right after it raised Disconnected.
  virtual void ClearDisconnectRequested() = 0;
};

}  // namespace voka_ctrl
