#pragma once
// The window wrapper of the V3 camera control (ZeloAx3) that drives the JD-series cameras: one
// member per dispatch member of the control, called by dispatch id. The multi-camera control
// bar hosts the control and hands its object to the wrapper. A failing call throws the dispatch
// driver's exceptions; a wrapper without a control calls nothing and answers false or empty.

#include <cstdint>
#include <string>

#include "platform/com/dispatch_driver.h"

namespace pelmora {

// The control's class.
inline constexpr const char* kZeloAx3Clsid = "{A0A88F14-4B2E-4DE1-90C2-4CD282C0D5FC}";

namespace zeloax3_dispid {
enum : platform::com::DISPID {
  DrpVersion = 8,
  Select = 10,
  ConnectionSize = 11,
  Version = 25,
  ConnectionRegSize = 26,
  MemorySize = 36,
  Disconnect = 122,
  Connect = 133,
  Inquiry = 137,
  GetLong = 146,
  SetLong = 147,
  GetShort = 148,
  SetShort = 149,
  GetString = 150,
  SetString = 151,
  GetBoolean = 152,
  SetBoolean = 153,
  GetRange = 154,
  SetRange = 155,
  Stop2 = 156,
  View2 = 157,
  Arm2 = 158,
  Rec2 = 159,
  Play2 = 160,
  Save2 = 161,
  SyncStart2 = 164,
  KHubTrig2 = 165,
  InqAll2 = 166,
  LPlay2 = 167,
  CameraConnectedSettingsMode = 178,
  FcSave = 179,
};
// The conversion settings that FcSave performs, dispids 180 to 227 in this order.
enum FcSetting : platform::com::DISPID {
  FcPRate = 180,
  FcFileType = 181,
  FcType = 182,
  FcAviFcc = 183,
  FcAviQuality = 184,
  FcAviKeyFrm = 185,
  FcAviBPS = 186,
  FcAviState = 187,
  FcAviSoftMjpg = 188,
  FcAviFpsScale = 189,
  FcAviFpsRate = 190,
  FcAviVer = 191,
  FcResizeType = 192,
  FcCutSw = 193,
  FcCutX = 194,
  FcCutY = 195,
  FcCutW = 196,
  FcCutH = 197,
  FcSiType = 198,
  FcSiFrmType = 199,
  FcSiFontSize = 200,
  FcSiComment = 201,
  FcSiCommentPos = 202,
  FcSiImgSw = 203,
  FcSiImgSize = 204,
  FcSiImgWS = 205,
  FcSiImgWM = 206,
  FcSiImgPos = 207,
  FcSiImgOff = 208,
  FcSiID = 209,
  FcSiScene = 210,
  FcSiTrg = 211,
  FcSiTrgTim = 212,
  FcSiFrame = 213,
  FcSiName = 214,
  FcSiCID = 215,
  FcSiRRate = 216,
  FcSiShut = 217,
  FcSiDevType = 218,
  FcSiEvMark = 219,
  FcSiT0Mark = 220,
  FcSiImgFname = 221,
  FcSiImgWL = 222,
  FcSiRelTimType = 223,
  FcAviCompState = 224,
  FcConvPps = 225,
  FcTxtOut = 226,
  FcRGBMatrix = 227,
};
}  // namespace zeloax3_dispid

class CZeloAx3 {
 public:
  CZeloAx3() = default;
  CZeloAx3(const CZeloAx3&) = delete;
  CZeloAx3& operator=(const CZeloAx3&) = delete;
  virtual ~CZeloAx3() = default;

  // Creates the control by its class; the failure's result code.
  platform::com::HRESULT CreateControl();
  // Drives the control object the container made.
  void AttachControl(platform::com::ComPtr<platform::com::IDispatch> control);
  void ReleaseControl() { m_driver.release(); }
  bool HasControl() const { return m_driver.isAttached(); }
  platform::com::IDispatch* Control() const { return m_driver.dispatch(); }

  bool Disconnect();
  void Connect(int16_t device);
  bool Inquiry(int32_t functionId);
  bool GetLong(int16_t node, int32_t functionId, int32_t* value);
  bool SetLong(int16_t node, int32_t functionId, int32_t value);
  bool GetShort(int16_t node, int32_t functionId, int16_t* value);
  bool SetShort(int16_t node, int32_t functionId, int16_t value);
  bool GetString(int16_t node, int32_t functionId, std::string* value);
  bool SetString(int16_t node, int32_t functionId, const std::string& value);
  bool GetBoolean(int16_t node, int32_t functionId, bool* value);
  bool SetBoolean(int16_t node, int32_t functionId, bool value);
  bool GetRange(int16_t node, int32_t functionId, int32_t* begin, int32_t* end);
  bool SetRange(int16_t node, int32_t functionId, int32_t begin, int32_t end);
  bool Stop2(int16_t node);
  bool View2(int16_t node);
  bool Arm2(int16_t node);
  bool Rec2(int16_t node);
  bool Play2(int16_t node);
  bool Save2(int16_t node, const std::string& fileName, bool dialog);
  bool SyncStart2(int16_t node);
  bool KHubTrig2(int16_t node);
  bool InqAll2(int16_t node);
  bool LPlay2(int16_t node);
  bool FcSave(int16_t node, const std::string& folder, const std::string& fileName);

  std::string GetDrpVersion();
  int32_t GetConnectionSize();
  std::string GetVersion();
  int32_t GetConnectionRegSize();
  int32_t GetMemorySize();
  void SetSelect(int16_t node);
  void SetCameraConnectedSettingsMode(bool on);
  // A conversion setting (dispids 180 to 227) with the value in its automation type.
  void PutFcSetting(platform::com::DISPID id, platform::com::Variant value);

 protected:
  bool CallBool(platform::com::DISPID id, std::vector<platform::com::Variant> args);
  platform::com::Variant GetProperty(platform::com::DISPID id);
  void PutProperty(platform::com::DISPID id, platform::com::Variant value);

  platform::com::DispatchDriver m_driver;
};

}  // namespace pelmora
