#pragma once
// Dispatch wrappers of the V6 and V5 camera servers: a dispatch driver on the server object
// with one thin member per server member the main program uses (same dispatch ids on both
// servers; only the V6 server has Pause). A failing call throws the driver's exceptions
// (platform::com::DispatchException, OleException); a wrapper without a server object calls
// nothing, and results and output arguments keep the values they had.

#include <cstdint>
#include <string>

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

class CZeloServerDriver : public platform::com::DispatchDriver {
 public:
  CZeloServerDriver() = default;
  virtual ~CZeloServerDriver() = default;

  std::string GetVersion() const;
  void Connect(const std::string& device, int16_t cameraId) const;
  void Disconnect() const;
  int32_t View() const;
  int32_t Arm() const;
  int32_t Rec() const;
  int32_t Play() const;
  int32_t LPlay() const;
  int32_t Stop() const;
  int32_t Save(const std::string& fileName) const;
  std::string Get(int16_t id) const;
  int32_t Set(int16_t id, const std::string& value) const;
  int32_t Inquiry(int16_t id, const std::string& value) const;
  void InqAll() const;
  void LiveStart() const;
  void LiveStop() const;
  void SetConnectionType(int16_t type) const;
  void SetLogFilePath(const std::string& path) const;
  void SetCamHeadNo(int16_t head) const;
  void FcSave(const std::string& folder, const std::string& fileName) const;
  void SetFcType(int16_t type) const;
  // A conversion property (dispids 25 to 72) with the value in its automation type.
  void PutFcProperty(platform::com::DISPID id, platform::com::Variant value) const;
  void SetAttMask(const std::string& mask) const;
  // The 64-bit frame number travels as one VT_I8 value; the buffer as a reference to its bytes.
  int32_t GetFrameDIB(int32_t block, int64_t frame, int32_t count, uint8_t* buffer,
                      int32_t bufferSize, int32_t* length) const;
  int32_t GetCurentFrameSize(int32_t block, int64_t frame, int32_t* width, int32_t* height) const;
  int32_t GetMaxFrameSize(int32_t* width, int32_t* height) const;
  int32_t GetStraddlingFrameType(int32_t block, int64_t frame, int32_t* timing) const;
  int32_t SetFrameSetting(int32_t block) const;
  int32_t PkvdLiveStart() const;
  int32_t PkvdLiveStop() const;

 protected:
  // One call; an empty result (no server object) gives `otherwise`.
  int32_t CallLong(platform::com::DISPID id, std::vector<platform::com::Variant> args,
                   int32_t otherwise = 0) const;
  void CallVoid(platform::com::DISPID id, std::vector<platform::com::Variant> args = {}) const;
  void Put(platform::com::DISPID id, platform::com::Variant value) const;
};

// On a ZeloV6.ZeloV6Ctrl object.
class CZeloV6Driver : public CZeloServerDriver {
 public:
  int32_t Pause() const;
};

// On a ZeloV5.ZeloV5Ctrl object (no Pause).
class CZeloV5Driver : public CZeloServerDriver {};

}  // namespace pelmora
