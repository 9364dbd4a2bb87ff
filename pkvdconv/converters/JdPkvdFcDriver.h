#pragma once
// The batch library's client of the conversion server "JD_PKVD_FC.JD_PKVD_FC": one late-bound
// call per member, on the dispatch ids of the server's interface. A failed call throws: the
// platform's OleException or DispatchException, or the utility library's ulvoException that
// the in-process server raised inside the call (it passes through unchanged). A driver
// without an object fails every call with OleException(E_POINTER).

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/dispatch_driver.h"

namespace pkvdconv {

class CJdPkvdFcDriver {
 public:
  // Creates a server object by ProgID; the failure code when it cannot.
  platform::com::HRESULT CreateDispatch(std::string_view progId);
  void AttachDispatch(platform::com::ComPtr<platform::com::IDispatch> dispatch) { driver_.attach(std::move(dispatch)); }
  void ReleaseDispatch() { driver_.release(); }
  bool IsAttached() const { return driver_.isAttached(); }

  // ---- methods ----
  void Open(const std::string& path);
  void Close();
  void ConvertBitmap(uint8_t* buffer);
  void SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
  void WritePkvd(const std::string& path, int32_t first, int32_t last);
  void GetBayerBits(uint8_t* buffer, int32_t requested, int32_t* needed);
  void GetFrameTime2(int16_t block, int32_t frame, std::string* text, int32_t* numerator, int32_t* denominator);
  void GetTimeStampStatus(int16_t block, int32_t frame, int16_t* status);
  void GetConvImage(int16_t type, int32_t* length, uint8_t* buffer);

  // ---- properties read ----
  std::string DrpId();
  std::string DrpType();
  std::string DrpFirmwareSN();
  std::string DrpVersion();
  int32_t PKVDVersion();
  std::string PKVDLength();
  std::string MediaType();
  int32_t RecordedBegin();
  int32_t RecordedEnd();
  std::string RecordedTime();
  int32_t SceneNumber();
  std::string Comment();
  int16_t TriggerSelect();
  int32_t TriggerValue();
  int32_t FrameRate();
  int32_t DispPixcels();
  int32_t NumSegments();
  int32_t ShutterSpeed();
  int32_t SensorTemp();
  std::string SyncStatus();
  int32_t CameraSN();
  int32_t CurrentFrame();
  int16_t WhiteBalance();
  int32_t ShutterValueNumerator();
  int32_t BitmapSize();
  int32_t ShutterValueDenominator();
  std::string EventFrameList();
  std::string SensorType();
  std::string TriggerTimeList();
  std::string DresMode();

  // ---- properties written ----
  void SetCurrentSegment(int32_t v);
  void SetCurrentFrame(int32_t v);
  void SetGain(int16_t v);
  void SetGamma(int16_t v);
  void SetEnhance(int16_t v);
  void SetWhiteBalance(int16_t v);
  void SetChroma(int16_t v);
  void SetKnee(int16_t v);
  void SetEnableLPF(int32_t v);
  void SetChromaGainNum(int16_t v);
  void SetChromaGainDenom(int16_t v);
  void SetHue(int16_t v);
  void SetContrast(int16_t v);
  void SetBrightness(int16_t v);
  void SetWBGainR(double v);
  void SetWBGainB(double v);
  void SetConversionClass(int16_t v);
  void SetConvertAngle(int16_t v);
  void SetWBGainR2(double v);
  void SetWBGainG2(double v);
  void SetWBGainB2(double v);
  void SetRGBMatrixCorrect(int32_t v);
  void SetFPNBlackOffset(int16_t v);
  void SetEnableCRCCheck(int32_t v);
  void SetFrameTime(int16_t v);
  void SetLutSel(int16_t v);
  void SetCustomLutMin(int16_t v);
  void SetCustomLutMax(int16_t v);
  void SetCustomLutGamma(int16_t v);

 private:
  platform::com::Variant Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                std::vector<platform::com::Variant> args = {}) const;
  platform::com::Variant Get(platform::com::DISPID id, platform::com::VARTYPE type) const;
  void Put(platform::com::DISPID id, platform::com::Variant value) const;

  platform::com::DispatchDriver driver_;
};

}  // namespace pkvdconv
