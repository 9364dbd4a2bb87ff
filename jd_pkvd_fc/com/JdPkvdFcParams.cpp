// Development parameters: every put changes the converter at once and every get reads the
// converter's value back; nothing is developed until the client's next development call.
#include <cstring>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/WkFc.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

// Converter kinds with the custom tone curve of a development library or graphics card.
bool HasCustomLut(int kind) {
  switch (kind) {
    case 2: case 6: case 11: case 12: case 13: case 15: return true;
    default: return false;
  }
}

}  // namespace

// Plain pairs: the get reads the converter's value, the put calls its setter.
#define JDPKVDFC_PLAIN(Name, Type, get, set)        \
  HRESULT CJdPkvdFc::get_##Name(Type* value) {      \
    RequireOpen(__LINE__);                          \
    *value = static_cast<Type>(m_converter->get);   \
    return S_OK;                                    \
  }                                                 \
  HRESULT CJdPkvdFc::put_##Name(Type value) {       \
    RequireOpen(__LINE__);                          \
    m_converter->set(value);                        \
    return S_OK;                                    \
  }

JDPKVDFC_PLAIN(Enhance, int16_t, enhSel, SetEnh)
JDPKVDFC_PLAIN(Chroma, int16_t, chroma, SetChromaSel)
JDPKVDFC_PLAIN(ChromaGainNum, int16_t, chroma, SetChromaGain)
JDPKVDFC_PLAIN(InGainR, int32_t, tuning.inGainR, SetInGainR)
JDPKVDFC_PLAIN(InGainG, int32_t, tuning.inGainG, SetInGainG)
JDPKVDFC_PLAIN(InGainB, int32_t, tuning.inGainB, SetInGainB)
JDPKVDFC_PLAIN(InGainDenom, int32_t, tuning.inGainDenom, SetInGainDenom)
JDPKVDFC_PLAIN(GainY, int32_t, tuning.yGain, SetGainY)
JDPKVDFC_PLAIN(GainYDenom, int32_t, tuning.yGainDenom, SetGainYDenom)
JDPKVDFC_PLAIN(SetupR, int32_t, tuning.setupR, SetSetupR)
JDPKVDFC_PLAIN(SetupG, int32_t, tuning.setupG, SetSetupG)
JDPKVDFC_PLAIN(SetupB, int32_t, tuning.setupB, SetSetupB)
JDPKVDFC_PLAIN(SetupY, int32_t, tuning.setupY, SetSetupY)
JDPKVDFC_PLAIN(OffsetR, int32_t, offsetR, SetOffsetR)
JDPKVDFC_PLAIN(OffsetG, int32_t, offsetG, SetOffsetG)
JDPKVDFC_PLAIN(OffsetB, int32_t, offsetB, SetOffsetB)
JDPKVDFC_PLAIN(CrGain, int32_t, tuning.crGain, SetCrGain)
JDPKVDFC_PLAIN(CbGain, int32_t, tuning.cbGain, SetCbGain)
JDPKVDFC_PLAIN(CrClip, int32_t, tuning.crClip, SetCrClip)
JDPKVDFC_PLAIN(CbClip, int32_t, tuning.cbClip, SetCbClip)
JDPKVDFC_PLAIN(DbGainNum, int16_t, dbGainNum, SetDbGainNum)
JDPKVDFC_PLAIN(DbGainDenom, int16_t, dbGainDenom, SetDbGainDenom)
JDPKVDFC_PLAIN(Hue, int16_t, hue, SetHue)
JDPKVDFC_PLAIN(Contrast, int16_t, contrast, SetContrast)
JDPKVDFC_PLAIN(Brightness, int16_t, brightness, SetBrightness)
JDPKVDFC_PLAIN(InterpolateType, int32_t, GetInterpolateType(), SetInterpolateType)
JDPKVDFC_PLAIN(EnableDefect, int32_t, GetEnableDefect(), SetEnableDefect)
#undef JDPKVDFC_PLAIN

HRESULT CJdPkvdFc::get_EnableLPF(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_converter->IsEnableLPF() ? 1 : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::put_EnableLPF(int32_t value) {
  RequireOpen(__LINE__);
  m_converter->SetEnableLPF(value != 0 ? 1 : 0);
  return S_OK;
}

// Gain, gamma and knee end by setting the tone-curve selection again, unchanged.
void CJdPkvdFc::ReapplyLutSel() { m_converter->SetLutSel(m_converter->GetLutSel()); }

HRESULT CJdPkvdFc::get_Gain(int16_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int16_t>(m_converter->gainSel);
  return S_OK;
}

HRESULT CJdPkvdFc::put_Gain(int16_t value) {
  RequireOpen(__LINE__);
  m_converter->SetGain(value);
  ReapplyLutSel();
  return S_OK;
}

HRESULT CJdPkvdFc::get_Gamma(int16_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int16_t>(m_converter->gammaSel);
  return S_OK;
}

HRESULT CJdPkvdFc::put_Gamma(int16_t value) {
  RequireOpen(__LINE__);
  m_converter->SetGamma(value);
  ReapplyLutSel();
  return S_OK;
}

HRESULT CJdPkvdFc::get_Knee(int16_t* value) {
  RequireOpen(__LINE__);
  *value = static_cast<int16_t>(m_converter->kneeSel);
  return S_OK;
}

HRESULT CJdPkvdFc::put_Knee(int16_t value) {
  RequireOpen(__LINE__);
  m_converter->SetKnee(value);
  ReapplyLutSel();
  return S_OK;
}

HRESULT CJdPkvdFc::get_WhiteBalance(int16_t* value) {
  RequireOpen(__LINE__);
  const int32_t mode = m_converter->wbSel;
  *value = static_cast<int16_t>(mode == 7 ? -1 : mode);
  return S_OK;
}

HRESULT CJdPkvdFc::put_WhiteBalance(int16_t value) {
  RequireOpen(__LINE__);
  m_converter->SetWB(value);
  return S_OK;
}

HRESULT CJdPkvdFc::GetInputGain(float* r, float* g, float* b) {
  RequireOpen(__LINE__);
  const F2JdFcParams& t = m_converter->tuning;
  const float denom = static_cast<float>(static_cast<uint32_t>(t.inGainDenom));
  if (r) *r = static_cast<float>(static_cast<uint32_t>(t.inGainR)) / denom;
  if (g) *g = static_cast<float>(static_cast<uint32_t>(t.inGainG)) / denom;
  if (b) *b = static_cast<float>(static_cast<uint32_t>(t.inGainB)) / denom;
  return S_OK;
}

HRESULT CJdPkvdFc::SetInputGain(float r, float g, float b) {
  RequireOpen(__LINE__);
  m_converter->SetInputGains(static_cast<int>(r * 1024), static_cast<int>(g * 1024),
                             static_cast<int>(b * 1024), 1024);
  return S_OK;
}

HRESULT CJdPkvdFc::get_ChromaGainDenom(int16_t* value) {
  RequireOpen(__LINE__);
  *value = 100;
  return S_OK;
}

HRESULT CJdPkvdFc::put_ChromaGainDenom(int16_t) {
  RequireOpen(__LINE__);
  return S_OK;
}

HRESULT CJdPkvdFc::get_RGBMatrixCorrect(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_converter->matrixCorrect;
  return S_OK;
}

HRESULT CJdPkvdFc::put_RGBMatrixCorrect(int32_t value) {
  RequireOpen(__LINE__);
  const int32_t previous = m_converter->matrixCorrect;
  m_converter->SetMatrixCorrect(value);
  if (value != previous && m_converter->wbSel == 5) SetFwb();
  return S_OK;
}

HRESULT CJdPkvdFc::get_LutSel(int16_t* value) {
  RequireOpen(__LINE__);
  *value = m_converter->GetLutSel();
  return S_OK;
}

HRESULT CJdPkvdFc::put_LutSel(int16_t value) {
  RequireOpen(__LINE__);
  if (m_converter->GetLutSel() == -1 && value == 1) {
    // The development library has no tone-curve selection: the client is told, nothing changes.
    ulvo::DebugOutput("CJdPkvdFc::put_LutSel: tone-curve selection not supported\n");
    if (ServerDialogs* dialogs = InstalledServerDialogs(); dialogs && dialogs->CanShow())
      dialogs->LutSelNotice();
    return S_OK;
  }
  switch (m_conversionClass) {
    case 2: case 4: case 5: case 6: case 7: case 8: m_converter->SetLutSel(value); break;
    default: break;
  }
  return S_OK;
}

HRESULT CJdPkvdFc::get_ImageQuality(int16_t* value) {
  *value = m_open && m_converter->depth12 == 1 ? 1 : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::put_ImageQuality(int16_t value) {
  if (!m_open) m_inputDepth = value == 1 ? 1 : 0;
  return S_OK;
}

// The custom tone curve as the converter holds it: (upper, lower, gamma), for the kinds that
// have one; false when it cannot be read.
bool CJdPkvdFc::ReadCustomLut(std::array<int, 3>& lut) const {
  return HasCustomLut(m_converter->kind) && m_converter->GetCustomLut(lut[0], lut[1], lut[2]);
}

HRESULT CJdPkvdFc::ChangeCustomLut(size_t part, int16_t value) {
  RequireOpen(__LINE__);
  std::array<int, 3> lut{};
  if (!ReadCustomLut(lut)) return S_OK;
  lut[part] = value;
  m_converter->SetCustomLut(lut[0], lut[1], lut[2]);
  return S_OK;
}

HRESULT CJdPkvdFc::ReadCustomLutPart(size_t part, int16_t* value) {
  RequireOpen(__LINE__);
  std::array<int, 3> lut{};
  if (ReadCustomLut(lut)) *value = static_cast<int16_t>(lut[part]);
  return S_OK;
}

HRESULT CJdPkvdFc::get_CustomLutMax(int16_t* value) { return ReadCustomLutPart(0, value); }
HRESULT CJdPkvdFc::put_CustomLutMax(int16_t value) { return ChangeCustomLut(0, value); }
HRESULT CJdPkvdFc::get_CustomLutMin(int16_t* value) { return ReadCustomLutPart(1, value); }
HRESULT CJdPkvdFc::put_CustomLutMin(int16_t value) { return ChangeCustomLut(1, value); }
HRESULT CJdPkvdFc::get_CustomLutGamma(int16_t* value) { return ReadCustomLutPart(2, value); }
HRESULT CJdPkvdFc::put_CustomLutGamma(int16_t value) { return ChangeCustomLut(2, value); }

HRESULT CJdPkvdFc::GetLutTableData(int32_t* length, uint16_t* table) {
  RequireOpen(__LINE__);
  if (!length) return S_OK;
  if (!table) {
    *length = 4096;
    return S_OK;
  }
  const uint16_t* lut = m_converter->GetLutTable();
  if (!lut || static_cast<uint32_t>(*length) > 4096) {
    *length = 0;
    return S_OK;
  }
  std::memcpy(table, lut, static_cast<size_t>(*length) * sizeof(uint16_t));
  return S_OK;
}

HRESULT CJdPkvdFc::SetLutTableData(int32_t length, uint16_t* table) {
  RequireOpen(__LINE__);
  if (table) m_converter->SetLutTable(length, table);
  return S_OK;
}

// ---- optical-black switches of WK recordings ----

WkFc* CJdPkvdFc::WkConverter() const {
  return m_open && IsLayout5() ? dynamic_cast<WkFc*>(m_converter.get()) : nullptr;
}

HRESULT CJdPkvdFc::get_EnableOBCorrect(int32_t* value) {
  const WkFc* wk = WkConverter();
  *value = wk ? wk->GetOBCorrect() : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::put_EnableOBCorrect(int32_t value) {
  if (WkFc* wk = WkConverter()) wk->SetOBCorrect(value);
  return S_OK;
}

HRESULT CJdPkvdFc::get_DispOBOutside(int32_t* value) {
  const WkFc* wk = WkConverter();
  *value = wk ? wk->GetDispOBOutside() : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::put_DispOBOutside(int32_t value) {
  if (WkFc* wk = WkConverter()) wk->SetDispOBOutside(value);
  return S_OK;
}

HRESULT CJdPkvdFc::get_EnableQVC(int32_t* value) {
  const auto* wk = m_open ? dynamic_cast<const WkBasePlay*>(CurrentPlay()) : nullptr;
  *value = wk && wk->IsQvcEnabled() ? 1 : 0;
  return S_OK;
}

HRESULT CJdPkvdFc::get_BinningType(int32_t* value) {
  RequireOpen(__LINE__);
  *value = m_converter->__get_binning_type();
  return S_OK;
}

HRESULT CJdPkvdFc::put_BinningType(int32_t value) {
  RequireOpen(__LINE__);
  m_converter->__set_binning_type(value);
  m_converter->UpdateBitmapSize();
  return S_OK;
}

}  // namespace jd_pkvd_fc
