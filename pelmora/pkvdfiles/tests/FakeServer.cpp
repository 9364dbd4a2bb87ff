#include "pelmora/pkvdfiles/tests/FakeServer.h"

#include <algorithm>
#include <cstring>

#include "ulvolib/Utility/ulvoException.h"

namespace pelmora::testkit {

void FakeServer::Enter(DISPID id) {
  calls.push_back(id);
  if (failing.count(id)) throw ulvo::ulvoException("FakeServer", id, 215, 0, "not initialized");
}

HRESULT FakeServer::Convert() {
  Enter(55);
  FireConverted(0x1234);
  return S_OK;
}

HRESULT FakeServer::GetTimeStampData(int16_t, int32_t, int16_t* length, uint8_t* buffer) {
  Enter(177);
  if (!buffer) {
    *length = static_cast<int16_t>(timeStamp.size());
    return S_OK;
  }
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max<int16_t>(*length, 0)), timeStamp.size());
  std::memcpy(buffer, timeStamp.data(), n);
  *length = static_cast<int16_t>(n);
  return S_OK;
}

HRESULT FakeServer::SetTimeStampData(int16_t, int32_t, int16_t length, uint8_t* buffer) {
  Enter(178);
  receivedTimeStamp.assign(buffer, buffer + length);
  return S_OK;
}

const DispatchTable<FakeServer>& FakeServer::members() {
  using F = FakeServer;
  auto custom = [](DispatchTable<F>& t, DISPID id, const char* name, double F::*field) {
    t.custom(id, name, MemberKind::PropertyGet, {}, VT_R8, [id, field](F& self, std::vector<Variant>&, Variant& r) {
      self.Enter(id);
      r = Variant(self.*field);
      return S_OK;
    });
    t.custom(id, name, MemberKind::PropertyPut, {VT_R8}, VT_EMPTY,
             [id, field](F& self, std::vector<Variant>& a, Variant&) {
               self.Enter(id);
               self.*field = a[0].r8();
               return S_OK;
             });
  };
  auto shortProp = [](DispatchTable<F>& t, DISPID id, const char* name, int16_t F::*field) {
    t.custom(id, name, MemberKind::PropertyGet, {}, VT_I2, [id, field](F& self, std::vector<Variant>&, Variant& r) {
      self.Enter(id);
      r = Variant(self.*field);
      return S_OK;
    });
    t.custom(id, name, MemberKind::PropertyPut, {VT_I2}, VT_EMPTY,
             [id, field](F& self, std::vector<Variant>& a, Variant&) {
               self.Enter(id);
               self.*field = a[0].i2();
               return S_OK;
             });
  };
  static const DispatchTable<F> table = [&] {
    DispatchTable<F> t;
    t.method(1, "Open", &F::Open)
        .method(2, "Close", &F::Close)
        .method(55, "Convert", &F::Convert)
        .propGet(4, "DrpType", &F::get_DrpType)
        .propGet(171, "JdTimeAccuracy", &F::get_JdTimeAccuracy)
        .propGet(95, "NumBlocks", &F::get_NumBlocks)
        .propGet(16, "TriggerSelect", &F::get_TriggerSelect)
        .propGet(138, "RecMethod", &F::get_RecMethod)
        .propGet(91, "BlockInfo", &F::get_BlockInfo)
        .propGet(98, "BlockPlayRange", &F::get_BlockPlayRange)
        .propGet(195, "BlockPlayRange_ns", &F::get_BlockPlayRange_ns)
        .propGet(27, "CameraSN", &F::get_CameraSN)
        .propGet(117, "TriggerTimeList", &F::get_TriggerTimeList)
        .propGet(20, "DispPixcels", &F::get_DispPixcels)
        .propGet(153, "PixelBitLength", &F::get_PixelBitLength)
        .propGet(167, "Flags_TimeStamp", &F::get_Flags_TimeStamp)
        .property(30, "Gain", &F::get_Gain, &F::put_Gain)
        .property(88, "ConversionClass", &F::get_ConversionClass, &F::put_ConversionClass)
        .method(116, "SetCurrentFrame", &F::SetCurrentFrame)
        .method(56, "SetAwbSamplePos", &F::SetAwbSamplePos)
        .method(177, "GetTimeStampData", &F::GetTimeStampData)
        .method(178, "SetTimeStampData", &F::SetTimeStampData)
        .method(89, "SetFwb", &F::SetFwb)
        .methodRet(173, "CustomLutDlg", &F::CustomLutDlg)
        .propGet(92, "SensorType", &F::GetSensorType);
    custom(t, 83, "WBGainR", &F::wbR);
    custom(t, 84, "WBGainB", &F::wbB);
    custom(t, 103, "WBGainR2", &F::wbR2);
    custom(t, 104, "WBGainG2", &F::wbG2);
    custom(t, 105, "WBGainB2", &F::wbB2);
    shortProp(t, 174, "CustomLutMin", &F::lutMin);
    shortProp(t, 175, "CustomLutMax", &F::lutMax);
    shortProp(t, 176, "CustomLutGamma", &F::lutGamma);
    return t;
  }();
  return table;
}

}  // namespace pelmora::testkit
