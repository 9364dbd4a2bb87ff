// Camera settings stored with the recording: external signals, auto exposure and its records,
// the image intensifier, image trigger, sensor gain, synchronisation and camera-head texts.
#include <cstdio>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/ETimeSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"

namespace jd_pkvd_fc {

namespace {

using Family = JdIPKVD::Family;

// The text of a code from a table starting at code `first`; `other` outside the table.
std::string CodeText(int code, std::initializer_list<const char*> texts, int first = 0,
                     const char* other = "") {
  const int i = code - first;
  return i >= 0 && static_cast<size_t>(i) < texts.size() ? texts.begin()[i] : other;
}

std::string DecimalOrEmpty(int64_t v) { return v == -1 ? std::string() : std::to_string(v); }

}  // namespace

bool CJdPkvdFc::IsQvOrWk() const { return IsFamily(Family::Qv) || IsFamily(Family::Wk); }

// Whether the recording keeps auto-exposure settings worth reporting.
bool CJdPkvdFc::HasAutoExposureTexts() const { return CurrentGen()->IsAEEnabled() || IsQvOrWk(); }

// ---- numbers ----

HRESULT CJdPkvdFc::get_ESTMode(int16_t* value) {
  RequireOpen(__LINE__);
  const BasePlay* play = CurrentPlay();
  if (IsQvOrWk())
    *value = play->GetESTMode();
  else
    *value = CurrentGen()->IsESTEnabled() && play->HasESTMode() ? static_cast<int16_t>(play->GetESTFlag())
                                                                : int16_t{-1};
  return S_OK;
}

HRESULT CJdPkvdFc::get_IISupport(int32_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->IsIISupported();
  return S_OK;
}

// An image-intensifier value, -1 without an intensifier.
#define JDPKVDFC_II(Name, expression)                      \
  HRESULT CJdPkvdFc::get_##Name(int16_t* value) {         \
    RequireOpen(__LINE__);                                \
    const BasePlay* play = CurrentPlay();                 \
    *value = play->IsIISupported() ? static_cast<int16_t>(play->expression) : int16_t{-1}; \
    return S_OK;                                          \
  }
JDPKVDFC_II(IIExposure, GetIIExposure())
JDPKVDFC_II(IIExposureCount, GetIIExposureCount())
JDPKVDFC_II(IIGain, GetIIGain())
JDPKVDFC_II(IIProtect, GetIIProtect())
JDPKVDFC_II(IIAutoShutDown, GetIIAutoShutDown())
JDPKVDFC_II(IIWarningLevel, GetIIWarningLevel())
JDPKVDFC_II(IIProtectLevel, GetIIProtectLevel())
JDPKVDFC_II(IITimeoutProtect, GetIITimeoutProtect())
#undef JDPKVDFC_II

HRESULT CJdPkvdFc::get_IIGate(std::string* value) {
  RequireOpen(__LINE__);
  *value = DecimalOrEmpty(CurrentPlay()->GetIIGate());
  return S_OK;
}

HRESULT CJdPkvdFc::get_IIExposureInterval(std::string* value) {
  RequireOpen(__LINE__);
  *value = DecimalOrEmpty(CurrentPlay()->GetIIExposureInterval());
  return S_OK;
}

HRESULT CJdPkvdFc::get_AutoExposure(int16_t* value) {
  RequireOpen(__LINE__);
  // Scenes of older recorders keep no such setting: nothing is written.
  if (IsLayout3200OrMedia()) return S_OK;
  *value = CurrentGen()->HasExtendedInfo() ? CurrentPlay()->GetAutoExposure() : int16_t{-1};
  return S_OK;
}

HRESULT CJdPkvdFc::get_RecSegmentMode(int16_t* value) {
  RequireOpen(__LINE__);
  const auto* f2 = dynamic_cast<const F2Gen*>(CurrentGen());
  *value = f2 && f2->HasExtendedInfo() ? f2->GetSegmentMode() : int16_t{-1};
  return S_OK;
}

HRESULT CJdPkvdFc::get_ExpPulseOut(int16_t* value) {
  RequireOpen(__LINE__);
  *value = -1;
  return S_OK;
}

HRESULT CJdPkvdFc::get_RecNumFrames(int32_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int32_t>(CurrentFsz()->GetRecNumFrames());
  return S_OK;
}

HRESULT CJdPkvdFc::get_AERate(int32_t* value) {
  RequireOpen(__LINE__);
  const BasePlay* play = CurrentPlay();
  *value = CurrentGen()->IsAEEnabled()
               ? static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(play->GetAERateHigh())) << 16) |
                                      static_cast<uint16_t>(play->GetAERateLow()))
               : 0;
  return S_OK;
}

// The event-time object of a recording with auto exposure.
const BaseETime* CJdPkvdFc::ExposureRecords() const {
  return CurrentGen()->IsAEEnabled() && m_reader ? m_reader->GetETime() : nullptr;
}

HRESULT CJdPkvdFc::get_NumAECRecords(int16_t* value) {
  RequireOpen(__LINE__);
  const BaseETime* etime = ExposureRecords();
  *value = etime ? etime->GetCount() : int16_t{-1};
  return S_OK;
}

HRESULT CJdPkvdFc::GetAERecord(int16_t nAECIdx, int32_t* pBegFrm, int32_t* pEndFrm, int32_t* pShtNum,
                               int32_t* pShtDenom) {
  RequireOpen(__LINE__);
  int32_t first = 0, last = -1, numerator = -1, denominator = -1;
  const BaseETime* etime = ExposureRecords();
  if (etime && nAECIdx >= 0 && nAECIdx < etime->GetCount()) {
    int32_t f = 0, l = 0;
    uint32_t n = 0, d = 0;
    if (etime->GetRecord(nAECIdx, &f, &l, &n, &d)) {
      const int32_t shift = TriggerShift(0);
      first = f + shift;
      last = l + shift;
      numerator = static_cast<int32_t>(n);
      denominator = static_cast<int32_t>(d);
    }
  }
  if (pBegFrm) *pBegFrm = first;
  if (pEndFrm) *pEndFrm = last;
  if (pShtNum) *pShtNum = numerator;
  if (pShtDenom) *pShtDenom = denominator;
  return S_OK;
}

HRESULT CJdPkvdFc::get_PixelBitLength(int16_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int16_t>(CurrentFsz()->GetPixelBitLength());
  return S_OK;
}

HRESULT CJdPkvdFc::get_Space1(std::string*) {
  RequireOpen(__LINE__);
  return S_OK;
}

HRESULT CJdPkvdFc::get_ExpPhase(int16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetExpPhase();
  return S_OK;
}

HRESULT CJdPkvdFc::get_TriggerFilter(uint16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentGen()->GetTriggerFilter();
  return S_OK;
}

HRESULT CJdPkvdFc::get_ESTFilter(uint16_t* value) {
  RequireOpen(__LINE__);
  *value = CurrentGen()->GetESTFilter();
  return S_OK;
}

// ---- texts ----

HRESULT CJdPkvdFc::get_AEMode(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  if (!HasAutoExposureTexts()) return S_OK;
  const BasePlay* play = CurrentPlay();
  *value = CodeText(play->IsFrameStraddling() ? 0 : play->GetAEMode(), {"OFF", "ON"});
  return S_OK;
}

HRESULT CJdPkvdFc::get_AELevel(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  if (HasAutoExposureTexts())
    *value = CodeText(CurrentPlay()->GetAELevel(), {"LOW", "NORMAL", "HIGH"}, 0, "Undefined AELevel");
  return S_OK;
}

HRESULT CJdPkvdFc::get_AEMarea(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  if (HasAutoExposureTexts())
    *value = CodeText(CurrentPlay()->GetAEArea(), {"FULL", "CENTER", "UPPER", "LOWER", "LEFT", "RIGHT", "CUSTOM"},
                      0, "Undefined AEMarea");
  return S_OK;
}

#define JDPKVDFC_TEXT(Name, code, ...)               \
  HRESULT CJdPkvdFc::get_##Name(std::string* value) { \
    RequireOpen(__LINE__);                          \
    *value = CodeText(code, {__VA_ARGS__});         \
    return S_OK;                                    \
  }
JDPKVDFC_TEXT(SyncMode, CurrentGen()->GetSyncMode(), "EXTERNAL", "INTERNAL")
JDPKVDFC_TEXT(VideoOutType, CurrentGen()->GetVideoOutType(), "NTSC", "PAL", "VGA", "NONE")
JDPKVDFC_TEXT(ExpPolar, CurrentGen()->GetExpPolar(), "POSITIVE", "NEGATIVE")
JDPKVDFC_TEXT(IRIGSyncOnOff, CurrentGen()->GetIRIGSync(), "OFF", "ON")
JDPKVDFC_TEXT(BBSel, CurrentPlay()->GetBBSel(), "OFF", "ON")
JDPKVDFC_TEXT(ESTModeJ1EST1Polar, CurrentPlay()->GetEST1Polarity(), "POSITIVE", "NEGATIVE")
JDPKVDFC_TEXT(ESTModeJ3EST2Polar, CurrentPlay()->GetEST2Polarity(), "POSITIVE", "NEGATIVE")
JDPKVDFC_TEXT(BBValid, CurrentGen()->GetBBValid(), "NONE", "VALID")
JDPKVDFC_TEXT(FTimeMode, CurrentGen()->GetFTimeMode(), "TRIGGER", "EXPOSURE")
JDPKVDFC_TEXT(SensorGain, CurrentPlay()->GetSensorGain(), "1.0", "1.5", "2.0", "2.5", "3.0", "3.5",
              "4.0", "5.0", "6.0", "7.0", "8.0")
JDPKVDFC_TEXT(SensorGainSel, CurrentPlay()->GetSensorGainSel(), "CUSTOM", "LOW", "MID", "HIGH")
JDPKVDFC_TEXT(LineSync, CurrentPlay()->GetLineSync(), "OFF", "ON")
#undef JDPKVDFC_TEXT

HRESULT CJdPkvdFc::get_ExposureTimming(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  const BasePlay* play = CurrentPlay();
  if (IsFamily(Family::Jd) && CurrentGen()->GetFunctionFlag8()) {
    const BaseGen& gen = *CurrentGen();
    if (BaseGen::IsJdt4Device(gen) || BaseGen::IsJdt5Device(gen))
      *value = CodeText(play->GetExposureTiming(), {"STANDARD", "LEGACY"});
    else
      *value = CodeText(play->GetExposureTiming2(), {"STANDARD", "LEGACY2"});
  } else if (IsQvOrWk()) {
    *value = CodeText(play->GetExposureCompat(), {"QV NATIVE", "T3 Compatible", "T4 Compatible"});
  }
  return S_OK;
}

HRESULT CJdPkvdFc::get_ImageTrigMode(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  if (!IsQvOrWk()) return S_OK;
  std::string ae;
  get_AEMode(&ae);
  *value = ae == "ON" ? "OFF" : CodeText(CurrentPlay()->GetImageTrigMode(), {"ON", "HW"}, 1, "OFF");
  return S_OK;
}

HRESULT CJdPkvdFc::get_ImageTrigLevel(std::string* value) {
  RequireOpen(__LINE__);
  value->clear();
  if (IsQvOrWk())
    *value = CodeText(CurrentPlay()->GetImageTrigLevel(), {"LOW", "MID", "HIGH", "CUSTOM"}, 1, "Undefined level");
  return S_OK;
}

HRESULT CJdPkvdFc::get_HDMag(std::string* value) {
  RequireOpen(__LINE__);
  const auto* wk = dynamic_cast<const WkGen*>(CurrentGen());
  *value = wk && wk->GetRecord().U8(605) == 1 ? "ON" : "OFF";
  return S_OK;
}

HRESULT CJdPkvdFc::get_DresMode(std::string* value) {
  RequireOpen(__LINE__);
  *value = CurrentPlay()->GetDresModeText();
  return S_OK;
}

#define JDPKVDFC_PLAY_TEXT(Name, operation)           \
  HRESULT CJdPkvdFc::get_##Name(std::string* value) { \
    RequireOpen(__LINE__);                          \
    *value = CurrentPlay()->operation();            \
    return S_OK;                                    \
  }
JDPKVDFC_PLAY_TEXT(CameraSync, GetCameraSyncText)
#undef JDPKVDFC_PLAY_TEXT

// The camera-head texts belong to QV recordings of cameras with camera heads; every other
// recording answers an empty text.
#define JDPKVDFC_HEAD_TEXT(Name, operation)                              \
  HRESULT CJdPkvdFc::get_##Name(std::string* value) {                    \
    RequireOpen(__LINE__);                                             \
    const auto* qv = dynamic_cast<const QvGen*>(CurrentGen());         \
    const bool head = IsFamily(Family::Qv) && qv && qv->HasCameraHead(); \
    *value = head ? CurrentPlay()->operation() : std::string();        \
    return S_OK;                                                       \
  }
JDPKVDFC_HEAD_TEXT(CamHeadDrpPort, GetCamHeadDrpPortText)
JDPKVDFC_HEAD_TEXT(CamHeadType, GetCamHeadTypeText)
JDPKVDFC_HEAD_TEXT(CamHeadNo, GetCamHeadNoText)
#undef JDPKVDFC_HEAD_TEXT

// Frame straddling and variable frame rate: in the QV family only for cameras that record them,
// in every other family always the play object's text.
#define JDPKVDFC_STRADDLING_TEXT(Name, operation)                                \
  HRESULT CJdPkvdFc::get_##Name(std::string* value) {                            \
    RequireOpen(__LINE__);                                                     \
    const auto* qv = dynamic_cast<const QvGen*>(CurrentGen());                 \
    const bool served = !IsFamily(Family::Qv) || (qv && qv->HasFrameStraddling()); \
    *value = served ? CurrentPlay()->operation() : std::string();              \
    return S_OK;                                                               \
  }
JDPKVDFC_STRADDLING_TEXT(FrameStraddling, GetFrameStraddlingText)
JDPKVDFC_STRADDLING_TEXT(VariableFrameRate, GetVariableFrameRateText)
#undef JDPKVDFC_STRADDLING_TEXT

HRESULT CJdPkvdFc::get_WindwoMovePos(std::string* value) {
  RequireOpen(__LINE__);
  const auto* wk = dynamic_cast<const WkBasePlay*>(CurrentPlay());
  *value = wk ? wk->GetWindowMoveText(*CurrentFsz()) : std::string();
  return S_OK;
}

}  // namespace jd_pkvd_fc
