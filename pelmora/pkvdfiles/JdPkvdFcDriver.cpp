#include "pelmora/pkvdfiles/JdPkvdFcDriver.h"

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "pelmora/pkvdfiles/src/DispatchCalls.h"

namespace pelmora {

namespace com = platform::com;
using com::DISPID;
using com::Variant;

namespace {

// The server's dialog members (they live with its dialogs).
constexpr DISPID kDispCustomGainDlg = 63;
constexpr DISPID kDispCustomChromaDlg = 67;
constexpr DISPID kDispFpnBlackOffsetDlg = 112;
constexpr DISPID kDispCustomLutDlg = 173;

}  // namespace

#define ID(name) jd_pkvd_fc::DISPID_JdPkvdFc_##name

CJdPkvdFcDriver::~CJdPkvdFcDriver() = default;

com::HRESULT CJdPkvdFcDriver::CreateDispatch(std::string_view progId) { return driver_.createDispatch(progId); }

void CJdPkvdFcDriver::AttachDispatch(com::ComPtr<com::IDispatch> dispatch) { driver_.attach(std::move(dispatch)); }

void CJdPkvdFcDriver::ReleaseDispatch() { driver_.release(); }

// --- the calling convention ---

Variant CJdPkvdFcDriver::Invoke(DISPID id, com::DispatchFlags flags, std::vector<Variant> args) {
  return detail::InvokeOrThrow(driver_, id, flags, std::move(args));
}

template <class T>
T CJdPkvdFcDriver::Get(DISPID id, com::VARTYPE type) {
  const Variant converted = detail::ConvertOrThrow(Invoke(id, com::DISPATCH_PROPERTYGET), type);
  if constexpr (std::is_same_v<T, int16_t>) return converted.i2();
  else if constexpr (std::is_same_v<T, uint16_t>) return converted.ui2();
  else if constexpr (std::is_same_v<T, int32_t>) return converted.i4();
  else return converted.r8();
}

// An empty or null text is an empty string.
std::string CJdPkvdFcDriver::GetText(DISPID id) {
  return detail::ConvertOrThrow(Invoke(id, com::DISPATCH_PROPERTYGET), com::VT_BSTR).bstr();
}

void CJdPkvdFcDriver::Put(DISPID id, Variant value) { Invoke(id, com::DISPATCH_PROPERTYPUT, {std::move(value)}); }

void CJdPkvdFcDriver::Call(DISPID id, std::vector<Variant> args) { Invoke(id, com::DISPATCH_METHOD, std::move(args)); }

int32_t CJdPkvdFcDriver::CallLong(DISPID id) {
  return detail::ConvertOrThrow(Invoke(id, com::DISPATCH_METHOD), com::VT_I4).i4();
}

// --- methods ---

void CJdPkvdFcDriver::Open(const std::string& path) { Call(ID(Open), {Variant(path)}); }
void CJdPkvdFcDriver::Close() { Call(ID(Close)); }
void CJdPkvdFcDriver::Convert() { Call(ID(Convert)); }
void CJdPkvdFcDriver::SetAwbSamplePos(int16_t x, int16_t y) { Call(ID(SetAwbSamplePos), {Variant(x), Variant(y)}); }
int32_t CJdPkvdFcDriver::CustomGainDlg() { return CallLong(kDispCustomGainDlg); }
void CJdPkvdFcDriver::ConvertBitmap(uint8_t* buffer) { Call(ID(ConvertBitmap), {Variant::byRef(buffer)}); }
void CJdPkvdFcDriver::ConvertDIBitmap(uint8_t* buffer, int32_t size) {
  Call(ID(ConvertDIBitmap), {Variant::byRef(buffer), Variant(size)});
}
int32_t CJdPkvdFcDriver::CustomChromaDlg() { return CallLong(kDispCustomChromaDlg); }
void CJdPkvdFcDriver::SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Call(ID(SetConvertRect), {Variant(left), Variant(top), Variant(right), Variant(bottom)});
}
void CJdPkvdFcDriver::Pkvd2BmBits(uint8_t* buffer, int32_t size) {
  Call(ID(Pkvd2BmBits), {Variant::byRef(buffer), Variant(size)});
}
void CJdPkvdFcDriver::SetAwbSampleRange(int16_t width, int16_t height) {
  Call(ID(SetAwbSampleRange), {Variant(width), Variant(height)});
}
void CJdPkvdFcDriver::SetFwb() { Call(ID(SetFwb)); }
void CJdPkvdFcDriver::WritePkvd2(const std::string& path, int16_t firstBlock, int32_t firstFrame,
                                 int16_t lastBlock, int32_t lastFrame) {
  Call(ID(WritePkvd2), {Variant(path), Variant(firstBlock), Variant(firstFrame), Variant(lastBlock),
                        Variant(lastFrame)});
}
void CJdPkvdFcDriver::FpnBlackOffsetDlg(int32_t* value) { Call(kDispFpnBlackOffsetDlg, {Variant::byRef(value)}); }
void CJdPkvdFcDriver::SetCurrentFrame(int32_t block, int32_t frame) {
  Call(ID(SetCurrentFrame), {Variant(block), Variant(frame)});
}
void CJdPkvdFcDriver::Open2(const std::string& path, int16_t mode) { Call(ID(Open2), {Variant(path), Variant(mode)}); }
void CJdPkvdFcDriver::GetBayerBits(uint8_t* buffer, int32_t requested, int32_t* needed) {
  Call(ID(GetBayerBits), {Variant::byRef(buffer), Variant(requested), Variant::byRef(needed)});
}
void CJdPkvdFcDriver::GetFrameTime(int16_t block, int32_t frame, std::string* start, std::string* middle,
                                   std::string* end) {
  Call(ID(GetFrameTime),
       {Variant(block), Variant(frame), Variant::byRef(start), Variant::byRef(middle), Variant::byRef(end)});
}
void CJdPkvdFcDriver::GetFrameTime2(int16_t block, int32_t frame, std::string* time, int32_t* numerator,
                                    int32_t* denominator) {
  Call(ID(GetFrameTime2), {Variant(block), Variant(frame), Variant::byRef(time), Variant::byRef(numerator),
                           Variant::byRef(denominator)});
}
void CJdPkvdFcDriver::GetFrameTime2_ns(int16_t block, int32_t frame, std::string* time, int32_t* numerator,
                                       int32_t* denominator) {
  Call(ID(GetFrameTime2_ns), {Variant(block), Variant(frame), Variant::byRef(time), Variant::byRef(numerator),
                              Variant::byRef(denominator)});
}
void CJdPkvdFcDriver::GetTimeStampStatus(int16_t block, int32_t frame, int16_t* status) {
  Call(ID(GetTimeStampStatus), {Variant(block), Variant(frame), Variant::byRef(status)});
}
int32_t CJdPkvdFcDriver::CustomLutDlg() { return CallLong(kDispCustomLutDlg); }
void CJdPkvdFcDriver::GetTimeStampData(int16_t block, int32_t frame, int16_t* length, uint8_t* buffer) {
  Call(ID(GetTimeStampData), {Variant(block), Variant(frame), Variant::byRef(length), Variant::byRef(buffer)});
}
void CJdPkvdFcDriver::SetTimeStampData(int16_t block, int32_t frame, int16_t length, uint8_t* buffer) {
  Call(ID(SetTimeStampData), {Variant(block), Variant(frame), Variant(length), Variant::byRef(buffer)});
}
void CJdPkvdFcDriver::GetConvImage(int16_t type, int32_t* length, uint8_t* buffer) {
  Call(ID(GetConvImage), {Variant(type), Variant::byRef(length), Variant::byRef(buffer)});
}
void CJdPkvdFcDriver::GetLutTableData(int32_t* length, uint16_t* table) {
  Call(ID(GetLutTableData), {Variant::byRef(length), Variant::byRef(table)});
}
void CJdPkvdFcDriver::SetLutTableData(int32_t length, uint16_t* table) {
  Call(ID(SetLutTableData), {Variant(length), Variant::byRef(table)});
}

// --- properties ---

#define GET32(name) \
  int32_t CJdPkvdFcDriver::name() { return Get<int32_t>(ID(name), com::VT_I4); }
#define GET16(name) \
  int16_t CJdPkvdFcDriver::name() { return Get<int16_t>(ID(name), com::VT_I2); }
#define GETU16(name) \
  uint16_t CJdPkvdFcDriver::name() { return Get<uint16_t>(ID(name), com::VT_UI2); }
#define GETR8(name) \
  double CJdPkvdFcDriver::name() { return Get<double>(ID(name), com::VT_R8); }
#define GETTEXT(name) \
  std::string CJdPkvdFcDriver::name() { return GetText(ID(name)); }
#define PUT(name, type) \
  void CJdPkvdFcDriver::Set##name(type value) { Put(ID(name), Variant(value)); }

GET32(PKVDVersion)
GET32(RecordedBegin)
GET32(RecordedEnd)
GET32(SceneNumber)
GET32(TriggerValue)
GET32(FrameRate)
GET32(FramePixcels)
GET32(DispPixcels)
GET32(FrameLength)
GET32(NumFrames)
GET32(FramesInHeader)
GET32(ShutterSpeed)
GET32(SensorTemp)
GET32(CameraSN)
GET32(CurrentSegment)
PUT(CurrentSegment, int32_t)
GET32(CurrentFrame)
GET32(EnableLPF)
PUT(EnableLPF, int32_t)
GET32(ShutterValueNumerator)
GET32(BitmapSize)
GET32(ShutterValueNumMax)
GET32(ShutterValueDenominator)
GET32(RGBMatrixCorrect)
PUT(RGBMatrixCorrect, int32_t)
PUT(EnableCRCCheck, int32_t)
GET32(IISupport)
GET32(TriggerFrame)
PUT(TriggerFrame, int32_t)
GET32(PkvdStatus)
GET32(RecNumFrames)
GET32(AERate)
PUT(InterpolateType, int32_t)

GET16(TriggerSelect)
GET16(Gain)
PUT(Gain, int16_t)
GET16(Gamma)
PUT(Gamma, int16_t)
GET16(Enhance)
PUT(Enhance, int16_t)
GET16(WhiteBalance)
PUT(WhiteBalance, int16_t)
GET16(Chroma)
PUT(Chroma, int16_t)
GET16(Knee)
PUT(Knee, int16_t)
GET16(ChromaGainNum)
PUT(ChromaGainNum, int16_t)
GET16(ChromaGainDenom)
PUT(ChromaGainDenom, int16_t)
GET16(Hue)
PUT(Hue, int16_t)
GET16(Contrast)
PUT(Contrast, int16_t)
GET16(Brightness)
PUT(Brightness, int16_t)
GET16(ConversionClass)
PUT(ConversionClass, int16_t)
GET16(ConvertAngle)
PUT(ConvertAngle, int16_t)
GET16(ESTMode)
GET16(NumBlocks)
GET16(CurrentBlock)
PUT(CurrentBlock, int16_t)
GET16(FPNBlackOffset)
PUT(FPNBlackOffset, int16_t)
GET16(FrameTime)
PUT(FrameTime, int16_t)
GET16(IIExposure)
GET16(IIExposureCount)
GET16(IIGain)
GET16(IIProtect)
GET16(IIAutoShutDown)
GET16(IIWarningLevel)
GET16(IIProtectLevel)
GET16(IITimeoutProtect)
GET16(AutoExposure)
GET16(PixelBitLength)
GET16(ExpPhase)
GET16(Flags_TimeStamp)
GET16(ESTFilter)
GET16(LutSel)
PUT(LutSel, int16_t)
GET16(JdTimeAccuracy)
PUT(JdTimeAccuracy, int16_t)
GET16(CustomLutMin)
PUT(CustomLutMin, int16_t)
GET16(CustomLutMax)
PUT(CustomLutMax, int16_t)
GET16(CustomLutGamma)
PUT(CustomLutGamma, int16_t)

// Asked as unsigned also where the server declares a signed value: the conversion follows it.
GETU16(TriggerFilter)
GETU16(LiveRotate)
GETU16(LiveFlip)
GETU16(PkvdFileStatus)

GETR8(WBGainR)
PUT(WBGainR, double)
GETR8(WBGainB)
PUT(WBGainB, double)
GETR8(WBGainR2)
PUT(WBGainR2, double)
GETR8(WBGainG2)
PUT(WBGainG2, double)
GETR8(WBGainB2)
PUT(WBGainB2, double)

GETTEXT(DrpId)
GETTEXT(DrpType)
GETTEXT(DrpFirmwareSN)
GETTEXT(DrpVersion)
GETTEXT(PKVDLength)
GETTEXT(MediaType)
GETTEXT(RecordedTime)
GETTEXT(Comment)
GETTEXT(SyncStatus)
GETTEXT(EventFrameList)
GETTEXT(BlockInfo)
GETTEXT(SensorType)
GETTEXT(BlockPlayRange)
GETTEXT(EventInfo)
GETTEXT(TriggerTimeList)
GETTEXT(IIGate)
GETTEXT(IIExposureInterval)
GETTEXT(RecMethod)
GETTEXT(ExposureTimming)
GETTEXT(AEMode)
GETTEXT(AELevel)
GETTEXT(AEMarea)
GETTEXT(DresMode)
GETTEXT(SyncMode)
GETTEXT(VideoOutType)
GETTEXT(ExpPolar)
GETTEXT(IRIGSyncOnOff)
GETTEXT(BBSel)
GETTEXT(BBValid)
GETTEXT(ImageTrigMode)
GETTEXT(ImageTrigLevel)
GETTEXT(CameraSync)
GETTEXT(CamHeadDrpPort)
GETTEXT(CamHeadType)
GETTEXT(CamHeadNo)
GETTEXT(FrameStraddling)
GETTEXT(VariableFrameRate)
GETTEXT(DrpMACAddress)
GETTEXT(SensorGain)
GETTEXT(BlockInfo_ns)
GETTEXT(BlockPlayRange_ns)
GETTEXT(EventInfo_ns)
GETTEXT(RecordedTime_ns)
GETTEXT(TriggerTimeList_ns)

}  // namespace pelmora
