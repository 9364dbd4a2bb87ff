#include "pkvdconv/converters/JdPkvdFcDriver.h"

#include "jd_pkvd_fc/com/IJdPkvdFc.h"

namespace pkvdconv {

namespace com = platform::com;
using com::Variant;

#define ID(name) jd_pkvd_fc::DISPID_JdPkvdFc_##name

com::HRESULT CJdPkvdFcDriver::CreateDispatch(std::string_view progId) { return driver_.createDispatch(progId); }

Variant CJdPkvdFcDriver::Invoke(com::DISPID id, com::DispatchFlags flags, std::vector<Variant> args) const {
  if (!driver_.isAttached()) throw com::OleException(com::E_POINTER);
  return driver_.invoke(id, flags, std::move(args));
}

Variant CJdPkvdFcDriver::Get(com::DISPID id, com::VARTYPE type) const {
  const Variant value = Invoke(id, com::DISPATCH_PROPERTYGET);
  Variant converted;
  if (const com::HRESULT hr = com::changeType(converted, value, type); com::failed(hr)) throw com::OleException(hr);
  return converted;
}

void CJdPkvdFcDriver::Put(com::DISPID id, Variant value) const {
  Invoke(id, com::DISPATCH_PROPERTYPUT, {std::move(value)});
}

// ---- methods ----

void CJdPkvdFcDriver::Open(const std::string& path) { Invoke(ID(Open), com::DISPATCH_METHOD, {Variant(path)}); }
void CJdPkvdFcDriver::Close() { Invoke(ID(Close), com::DISPATCH_METHOD); }
void CJdPkvdFcDriver::ConvertBitmap(uint8_t* buffer) {
  Invoke(ID(ConvertBitmap), com::DISPATCH_METHOD, {Variant::byRef(buffer)});
}
void CJdPkvdFcDriver::SetConvertRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  Invoke(ID(SetConvertRect), com::DISPATCH_METHOD, {Variant(left), Variant(top), Variant(right), Variant(bottom)});
}
void CJdPkvdFcDriver::WritePkvd(const std::string& path, int32_t first, int32_t last) {
  Invoke(ID(WritePkvd), com::DISPATCH_METHOD, {Variant(path), Variant(first), Variant(last)});
}
void CJdPkvdFcDriver::GetBayerBits(uint8_t* buffer, int32_t requested, int32_t* needed) {
  Invoke(ID(GetBayerBits), com::DISPATCH_METHOD, {Variant::byRef(buffer), Variant(requested), Variant::byRef(needed)});
}
void CJdPkvdFcDriver::GetFrameTime2(int16_t block, int32_t frame, std::string* text, int32_t* numerator,
                                    int32_t* denominator) {
  Invoke(ID(GetFrameTime2), com::DISPATCH_METHOD,
         {Variant(block), Variant(frame), Variant::byRef(text), Variant::byRef(numerator), Variant::byRef(denominator)});
}
void CJdPkvdFcDriver::GetTimeStampStatus(int16_t block, int32_t frame, int16_t* status) {
  Invoke(ID(GetTimeStampStatus), com::DISPATCH_METHOD, {Variant(block), Variant(frame), Variant::byRef(status)});
}
void CJdPkvdFcDriver::GetConvImage(int16_t type, int32_t* length, uint8_t* buffer) {
  Invoke(ID(GetConvImage), com::DISPATCH_METHOD, {Variant(type), Variant::byRef(length), Variant::byRef(buffer)});
}

// ---- properties ----

#define GETTEXT(name) \
  std::string CJdPkvdFcDriver::name() { return Get(ID(name), com::VT_BSTR).bstr(); }
#define GET32(name) \
  int32_t CJdPkvdFcDriver::name() { return Get(ID(name), com::VT_I4).i4(); }
#define GET16(name) \
  int16_t CJdPkvdFcDriver::name() { return Get(ID(name), com::VT_I2).i2(); }
#define PUT(name, type) \
  void CJdPkvdFcDriver::Set##name(type v) { Put(ID(name), Variant(v)); }

GETTEXT(DrpId)
GETTEXT(DrpType)
GETTEXT(DrpFirmwareSN)
GETTEXT(DrpVersion)
GET32(PKVDVersion)
GETTEXT(PKVDLength)
GETTEXT(MediaType)
GET32(RecordedBegin)
GET32(RecordedEnd)
GETTEXT(RecordedTime)
GET32(SceneNumber)
GETTEXT(Comment)
GET16(TriggerSelect)
GET32(TriggerValue)
GET32(FrameRate)
GET32(DispPixcels)
GET32(NumSegments)
GET32(ShutterSpeed)
GET32(SensorTemp)
GETTEXT(SyncStatus)
GET32(CameraSN)
GET32(CurrentFrame)
GET16(WhiteBalance)
GET32(ShutterValueNumerator)
GET32(BitmapSize)
GET32(ShutterValueDenominator)
GETTEXT(EventFrameList)
GETTEXT(SensorType)
GETTEXT(TriggerTimeList)
GETTEXT(DresMode)

PUT(CurrentSegment, int32_t)
PUT(CurrentFrame, int32_t)
PUT(Gain, int16_t)
PUT(Gamma, int16_t)
PUT(Enhance, int16_t)
PUT(WhiteBalance, int16_t)
PUT(Chroma, int16_t)
PUT(Knee, int16_t)
PUT(EnableLPF, int32_t)
PUT(ChromaGainNum, int16_t)
PUT(ChromaGainDenom, int16_t)
PUT(Hue, int16_t)
PUT(Contrast, int16_t)
PUT(Brightness, int16_t)
PUT(WBGainR, double)
PUT(WBGainB, double)
PUT(ConversionClass, int16_t)
PUT(ConvertAngle, int16_t)
PUT(WBGainR2, double)
PUT(WBGainG2, double)
PUT(WBGainB2, double)
PUT(RGBMatrixCorrect, int32_t)
PUT(FPNBlackOffset, int16_t)
PUT(EnableCRCCheck, int32_t)
PUT(FrameTime, int16_t)
PUT(LutSel, int16_t)
PUT(CustomLutMin, int16_t)
PUT(CustomLutMax, int16_t)
PUT(CustomLutGamma, int16_t)

#undef GETTEXT
#undef GET32
#undef GET16
#undef PUT
#undef ID

}  // namespace pkvdconv
