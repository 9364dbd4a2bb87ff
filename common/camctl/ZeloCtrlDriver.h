#pragma once
// The control interface that the V6 and V5 camera servers share: the recording commands, the
// parameter set and the frame read, each a method call whose 32-bit result comes back as the
// server returned it. A dispatch failure raises the driver's exceptions to the caller
// (platform::com::DispatchException, OleException); a driver without a server object calls
// nothing and answers 0.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/dispatch_driver.h"

namespace pelmora {

// Dispatch ids of the camera servers' members.
namespace zelo_dispid {
enum : platform::com::DISPID {
  Version = 1,
  Connect = 2,
  Disconnect = 3,
  View = 4,
  Arm = 5,
  Rec = 6,
  Play = 7,
  LPlay = 8,
  Stop = 9,
  Save = 10,
  Get = 11,
  Set = 12,
  Inquiry = 13,
  InqAll = 14,
  LiveStart = 15,
  LiveStop = 16,
  ConnectionType = 17,
  LogFilePath = 18,
  CamHeadNo = 19,
  FcSave = 24,
  FcPRate = 25,
  FcType = 26,
  FcTxtOut = 72,
  AttMask = 75,
  GetFrameDIB = 81,
  GetCurentFrameSize = 82,
  GetMaxFrameSize = 83,
  GetStraddlingFrameType = 85,
  SetFrameSetting = 86,
  PkvdLiveStart = 87,
  PkvdLiveStop = 88,
  Pause = 89,
};
}  // namespace zelo_dispid

class CZeloCtrlDriver : public platform::com::DispatchDriver {
 public:
  CZeloCtrlDriver() = default;
  virtual ~CZeloCtrlDriver() = default;

  int32_t View() const;
  int32_t Arm() const;
  int32_t Rec() const;
  int32_t Play() const;
  int32_t LPlay() const;
  int32_t Set(int16_t id, const std::string& value) const;
  // The 64-bit frame number travels as one VT_I8 value; the buffer as a reference to its
  // `bufferSize` bytes, `length` receives the bytes written.
  int32_t GetFrameDIB(int32_t block, int64_t frame, int32_t count, uint8_t* buffer,
                      int32_t bufferSize, int32_t* length) const;
  // Only the V6 server has Pause.
  int32_t Pause() const;

 protected:
  // One call; an empty result (no server object) gives `otherwise`.
  int32_t CallLong(platform::com::DISPID id, std::vector<platform::com::Variant> args,
                   int32_t otherwise = 0) const;
};

}  // namespace pelmora
