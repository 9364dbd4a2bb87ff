#pragma once
// A stand-in conversion-server object for the failures the real server cannot be made to show:
// every member the client uses answers from fields a test sets, and chosen members fail.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "jd_pkvd_fc/com/IJdPkvdFc.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch_table.h"

namespace pelmora::testkit {

using namespace platform::com;

class FakeServer : public DispatchObject<FakeServer, IDispatch, IConnectionPointContainer> {
 public:
  static const DispatchTable<FakeServer>& members();

  // --- what the fake answers ---
  std::string drpType = "jdr5";
  std::string blockInfo = "1/0 240305060708 009 000 0..9";
  std::string blockPlayRange = "1/0 240305060708 009 000 0..9";
  int32_t cameraSN = 1234;
  std::string triggerTimeList;
  int32_t dispPixcels = (64 << 16) | 48;
  std::vector<uint8_t> timeStamp;          // answered by GetTimeStampData
  std::vector<uint8_t> receivedTimeStamp;  // what SetTimeStampData was given
  double wbR = 1, wbB = 1, wbR2 = 1, wbG2 = 1, wbB2 = 1;
  int16_t conversionClass = 2;
  int16_t gain = 0;
  int16_t lutMin = 0, lutMax = 0, lutGamma = 0;
  int32_t lutDialogResult = 1;
  // Members (by dispatch id) that fail with the server's error 215 when called.
  std::set<DISPID> failing;
  // Members called, in order (dispatch ids).
  std::vector<DISPID> calls;

  // Fires Converted(handle) to the advised sinks.
  size_t FireConverted(int64_t handle) { return events_.fire(jd_pkvd_fc::DISPID_Converted, {Variant(static_cast<long long>(handle))}); }

  HRESULT EnumConnectionPoints(std::vector<ComPtr<IConnectionPoint>>* out) override {
    ConnectionPoint* points[] = {&events_};
    return enumConnectionPoints(points, out);
  }
  HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** out) override {
    ConnectionPoint* points[] = {&events_};
    return findConnectionPoint(points, iid, out);
  }

 private:
  void Enter(DISPID id);
  HRESULT Open(const std::string&) { Enter(1); return S_OK; }
  HRESULT Close() { Enter(2); return S_OK; }
  HRESULT Convert();
  HRESULT get_DrpType(std::string* v) { Enter(4); *v = drpType; return S_OK; }
  HRESULT get_JdTimeAccuracy(int16_t* v) { Enter(171); *v = 0; return S_OK; }
  HRESULT get_NumBlocks(int16_t* v) { Enter(95); *v = 1; return S_OK; }
  HRESULT get_TriggerSelect(int16_t* v) { Enter(16); *v = 0; return S_OK; }
  HRESULT get_RecMethod(std::string* v) { Enter(138); v->clear(); return S_OK; }
  HRESULT get_BlockInfo(std::string* v) { Enter(91); *v = blockInfo; return S_OK; }
  HRESULT get_BlockPlayRange(std::string* v) { Enter(98); *v = blockPlayRange; return S_OK; }
  HRESULT get_BlockPlayRange_ns(std::string* v) { Enter(195); v->clear(); return S_OK; }
  HRESULT get_CameraSN(int32_t* v) { Enter(27); *v = cameraSN; return S_OK; }
  HRESULT get_TriggerTimeList(std::string* v) { Enter(117); *v = triggerTimeList; return S_OK; }
  HRESULT get_DispPixcels(int32_t* v) { Enter(20); *v = dispPixcels; return S_OK; }
  HRESULT get_PixelBitLength(int16_t* v) { Enter(153); *v = 10; return S_OK; }
  HRESULT get_Flags_TimeStamp(int16_t* v) { Enter(167); *v = 0; return S_OK; }
  HRESULT get_Gain(int16_t* v) { Enter(30); *v = gain; return S_OK; }
  HRESULT put_Gain(int16_t v) { Enter(30); gain = v; return S_OK; }
  HRESULT get_ConversionClass(int16_t* v) { Enter(88); *v = conversionClass; return S_OK; }
  HRESULT put_ConversionClass(int16_t v) { Enter(88); conversionClass = v; return S_OK; }
  HRESULT SetCurrentFrame(int32_t, int32_t) { Enter(116); return S_OK; }
  HRESULT SetAwbSamplePos(int16_t, int16_t) { Enter(56); return S_OK; }
  HRESULT GetTimeStampData(int16_t, int32_t, int16_t* length, uint8_t* buffer);
  HRESULT SetTimeStampData(int16_t, int32_t, int16_t length, uint8_t* buffer);
  HRESULT SetFwb() { Enter(89); return S_OK; }
  HRESULT CustomLutDlg(int32_t* result) { Enter(173); *result = lutDialogResult; return S_OK; }
  HRESULT GetSensorType(std::string* v) { Enter(92); v->clear(); return S_OK; }

  ConnectionPoint events_{*this, jd_pkvd_fc::DIID__IJdPkvdFcEvents};
};

}  // namespace pelmora::testkit
