#pragma once
// Dispatch wrappers of the V6 and V5 camera servers: the recording commands and frame reads of
// CZeloCtrlDriver plus one thin member per further server member the main program uses (same
// dispatch ids on both servers; only the V6 server has Pause). A failing call throws the driver's exceptions
// (platform::com::DispatchException, OleException); a wrapper without a server object calls
// nothing, and results and output arguments keep the values they had.

#include <cstdint>
#include <string>

#include "common/camctl/ZeloCtrlDriver.h"

namespace pelmora {

class CZeloServerDriver : public CZeloCtrlDriver {
 public:
  CZeloServerDriver() = default;
  ~CZeloServerDriver() override = default;

  std::string GetVersion() const;
  void Connect(const std::string& device, int16_t cameraId) const;
  void Disconnect() const;
  int32_t Stop() const;
  int32_t Save(const std::string& fileName) const;
  std::string Get(int16_t id) const;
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
  int32_t GetCurentFrameSize(int32_t block, int64_t frame, int32_t* width, int32_t* height) const;
  int32_t GetMaxFrameSize(int32_t* width, int32_t* height) const;
  int32_t GetStraddlingFrameType(int32_t block, int64_t frame, int32_t* timing) const;
  int32_t SetFrameSetting(int32_t block) const;
  int32_t PkvdLiveStart() const;
  int32_t PkvdLiveStop() const;

 protected:
  void CallVoid(platform::com::DISPID id, std::vector<platform::com::Variant> args = {}) const;
  void Put(platform::com::DISPID id, platform::com::Variant value) const;
};

// On a ZeloV6.ZeloV6Ctrl object.
class CZeloV6Driver : public CZeloServerDriver {};

// On a ZeloV5.ZeloV5Ctrl object (its server has no Pause: the call raises).
class CZeloV5Driver : public CZeloServerDriver {};

}  // namespace pelmora
