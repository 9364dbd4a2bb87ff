#pragma once
// CJdPkvdFcDriver: the main program's late-bound driver of one conversion-server object (the
// class registered as "JD_PKVD_FC.JD_PKVD_FC"). Every member is one dispatch call by the
// server's fixed dispatch id; nothing is looked up by name at run time.
//
// A member never reports a failure through its result: it throws.
//   platform::com::DispatchException  the server reported an error through the dispatch call
//   platform::com::OleException       any other failed call (no object, wrong type, ...)
//   ulvo::ulvoException and its kinds the server's own errors, passed through unchanged
// Buffers are the caller's memory: the server reads and writes them in place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pelmora/pkvdfiles/PkvdFileData.h"
#include "platform/com/dispatch_driver.h"

namespace pelmora {

inline constexpr const char* kJdPkvdFcProgId = "JD_PKVD_FC.JD_PKVD_FC";

class CJdPkvdFcDriver : public PkvdFileDriver {
 public:
  CJdPkvdFcDriver() = default;
  ~CJdPkvdFcDriver() override;
  CJdPkvdFcDriver(const CJdPkvdFcDriver&) = delete;
  CJdPkvdFcDriver& operator=(const CJdPkvdFcDriver&) = delete;

  // Creates the object registered under the ProgID and keeps a reference on its IDispatch,
  // released by ReleaseDispatch or the destructor. Answers the creation's result.
  platform::com::HRESULT CreateDispatch(std::string_view progId = kJdPkvdFcProgId);
  // Takes a reference on an object made elsewhere.
  void AttachDispatch(platform::com::ComPtr<platform::com::IDispatch> dispatch);
  void ReleaseDispatch();
  platform::com::IDispatch* GetDispatch() const { return driver_.dispatch(); }

  // --- methods ---
  void Open(const std::string& path);
  void Close();
  void Convert();
  void SetAwbSamplePos(int16_t x, int16_t y);
  int32_t CustomGainDlg();
  // Develops the current frame into `buffer` as a packed DIB (header, then the bits).
  void ConvertBitmap(uint8_t* buffer);
  // The same within `size` bytes: the server refuses a buffer that is too small.
  void ConvertDIBitmap(uint8_t* buffer, int32_t size);
  int32_t CustomChromaDlg();
  void SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
  // Develops the current frame's bits (no header) into `buffer` of `size` bytes.
  void Pkvd2BmBits(uint8_t* buffer, int32_t size);
  void SetAwbSampleRange(int16_t width, int16_t height);
  void SetFwb();
  void WritePkvd2(const std::string& path, int16_t firstBlock, int32_t firstFrame, int16_t lastBlock,
                  int32_t lastFrame);
  void FpnBlackOffsetDlg(int32_t* value);
  void SetCurrentFrame(int32_t block, int32_t frame);
  void Open2(const std::string& path, int16_t mode);
  // A null buffer asks for the size needed only.
  void GetBayerBits(uint8_t* buffer, int32_t requested, int32_t* needed);
  void GetFrameTime(int16_t block, int32_t frame, std::string* start, std::string* middle, std::string* end);
  void GetFrameTime2(int16_t block, int32_t frame, std::string* time, int32_t* numerator, int32_t* denominator);
  void GetFrameTime2_ns(int16_t block, int32_t frame, std::string* time, int32_t* numerator,
                        int32_t* denominator);
  void GetTimeStampStatus(int16_t block, int32_t frame, int16_t* status);
  int32_t CustomLutDlg();
  // `length` in: the buffer's bytes (0 with a null buffer: ask the length); out: the length.
  void GetTimeStampData(int16_t block, int32_t frame, int16_t* length, uint8_t* buffer);
  void SetTimeStampData(int16_t block, int32_t frame, int16_t length, uint8_t* buffer);
  // `length` in: the buffer's bytes; out: the image's bytes.
  void GetConvImage(int16_t type, int32_t* length, uint8_t* buffer);
  void GetLutTableData(int32_t* length, uint16_t* table);
  void SetLutTableData(int32_t length, uint16_t* table);

  // --- 32-bit properties ---
  int32_t PKVDVersion();
  int32_t RecordedBegin() override;
  int32_t RecordedEnd() override;
  int32_t SceneNumber();
  int32_t TriggerValue();
  int32_t FrameRate();
  int32_t FramePixcels();
  int32_t DispPixcels();
  int32_t FrameLength();
  int32_t NumFrames();
  int32_t FramesInHeader();
  int32_t ShutterSpeed();
  int32_t SensorTemp();
  int32_t CameraSN();
  int32_t CurrentSegment();
  void SetCurrentSegment(int32_t value);
  int32_t CurrentFrame();
  int32_t EnableLPF();
  void SetEnableLPF(int32_t value);
  int32_t ShutterValueNumerator();
  int32_t BitmapSize();
  int32_t ShutterValueNumMax();
  int32_t ShutterValueDenominator();
  int32_t RGBMatrixCorrect();
  void SetRGBMatrixCorrect(int32_t value);
  void SetEnableCRCCheck(int32_t value);
  int32_t IISupport();
  int32_t TriggerFrame();
  void SetTriggerFrame(int32_t value);
  int32_t PkvdStatus();
  int32_t RecNumFrames();
  int32_t AERate();
  void SetInterpolateType(int32_t value);

  // --- 16-bit properties ---
  int16_t TriggerSelect() override;
  int16_t Gain();
  void SetGain(int16_t value);
  int16_t Gamma();
  void SetGamma(int16_t value);
  int16_t Enhance();
  void SetEnhance(int16_t value);
  int16_t WhiteBalance();
  void SetWhiteBalance(int16_t value);
  int16_t Chroma();
  void SetChroma(int16_t value);
  int16_t Knee();
  void SetKnee(int16_t value);
  int16_t ChromaGainNum();
  void SetChromaGainNum(int16_t value);
  int16_t ChromaGainDenom();
  void SetChromaGainDenom(int16_t value);
  int16_t Hue();
  void SetHue(int16_t value);
  int16_t Contrast();
  void SetContrast(int16_t value);
  int16_t Brightness();
  void SetBrightness(int16_t value);
  int16_t ConversionClass();
  void SetConversionClass(int16_t value);
  int16_t ConvertAngle();
  void SetConvertAngle(int16_t value);
  int16_t ESTMode();
  int16_t NumBlocks() override;
  int16_t CurrentBlock();
  void SetCurrentBlock(int16_t value);
  int16_t FPNBlackOffset();
  void SetFPNBlackOffset(int16_t value);
  int16_t FrameTime();
  void SetFrameTime(int16_t value);
  int16_t IIExposure();
  int16_t IIExposureCount();
  int16_t IIGain();
  int16_t IIProtect();
  int16_t IIAutoShutDown();
  int16_t IIWarningLevel();
  int16_t IIProtectLevel();
  int16_t IITimeoutProtect();
  int16_t AutoExposure();
  int16_t PixelBitLength();
  int16_t ExpPhase();
  int16_t Flags_TimeStamp();
  int16_t ESTFilter();
  int16_t LutSel();
  void SetLutSel(int16_t value);
  int16_t JdTimeAccuracy() override;
  void SetJdTimeAccuracy(int16_t value);
  int16_t CustomLutMin();
  void SetCustomLutMin(int16_t value);
  int16_t CustomLutMax();
  void SetCustomLutMax(int16_t value);
  int16_t CustomLutGamma();
  void SetCustomLutGamma(int16_t value);

  // --- unsigned 16-bit properties ---
  uint16_t TriggerFilter();
  uint16_t LiveRotate();
  uint16_t LiveFlip();
  uint16_t PkvdFileStatus();

  // --- floating-point properties ---
  double WBGainR();
  void SetWBGainR(double value);
  double WBGainB();
  void SetWBGainB(double value);
  double WBGainR2();
  void SetWBGainR2(double value);
  double WBGainG2();
  void SetWBGainG2(double value);
  double WBGainB2();
  void SetWBGainB2(double value);

  // --- texts ---
  std::string DrpId();
  std::string DrpType() override;
  std::string DrpFirmwareSN();
  std::string DrpVersion();
  std::string PKVDLength();
  std::string MediaType();
  std::string RecordedTime() override;
  std::string Comment();
  std::string SyncStatus();
  std::string EventFrameList();
  std::string BlockInfo() override;
  std::string SensorType();
  std::string BlockPlayRange() override;
  std::string EventInfo();
  std::string TriggerTimeList();
  std::string IIGate();
  std::string IIExposureInterval();
  std::string RecMethod() override;
  std::string ExposureTimming();
  std::string AEMode();
  std::string AELevel();
  std::string AEMarea();
  std::string DresMode();
  std::string SyncMode();
  std::string VideoOutType();
  std::string ExpPolar();
  std::string IRIGSyncOnOff();
  std::string BBSel();
  std::string BBValid();
  std::string ImageTrigMode();
  std::string ImageTrigLevel();
  std::string CameraSync();
  std::string CamHeadDrpPort();
  std::string CamHeadType();
  std::string CamHeadNo();
  std::string FrameStraddling();
  std::string VariableFrameRate();
  std::string DrpMACAddress();
  std::string SensorGain();
  std::string BlockInfo_ns();
  std::string BlockPlayRange_ns();
  std::string EventInfo_ns();
  std::string RecordedTime_ns() override;
  std::string TriggerTimeList_ns();

 private:
  platform::com::Variant Invoke(platform::com::DISPID id, platform::com::DispatchFlags flags,
                                std::vector<platform::com::Variant> args = {});
  template <class T>
  T Get(platform::com::DISPID id, platform::com::VARTYPE type);
  std::string GetText(platform::com::DISPID id);
  void Put(platform::com::DISPID id, platform::com::Variant value);
  void Call(platform::com::DISPID id, std::vector<platform::com::Variant> args = {});
  int32_t CallLong(platform::com::DISPID id);

  platform::com::DispatchDriver driver_;
};

}  // namespace pelmora
