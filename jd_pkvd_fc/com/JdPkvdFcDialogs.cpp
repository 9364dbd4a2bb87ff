// The dialog members: gain, chroma, gamma, enhancement and filter, the custom tone curve, the
// defect filter and the black level, and the previews the open dialogs ask for. The dialogs
// themselves come from the dialog library installed into this server library.
#include <algorithm>
#include <array>
#include <atomic>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/com/src/ServerError.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

std::atomic<ServerDialogs*> g_dialogs{nullptr};

// Both conversions move the product 0.555 away from zero before cutting it.
int AwayFromZero(double v) { return static_cast<int>(v >= 0 ? v + 0.555 : v - 0.555); }
int BrightnessOfLevel(int level) { return AwayFromZero(level * 10.24); }
int LevelOfBrightness(int brightness) { return AwayFromZero(brightness / 10.24); }

// The tone curves' usual output-high point, for converters whose curve gives none.
constexpr int kStandardOutHigh = 940;

}  // namespace

void InstallServerDialogs(ServerDialogs* dialogs) { g_dialogs.store(dialogs); }
ServerDialogs* InstalledServerDialogs() { return g_dialogs.load(); }

ServerDialogs& CJdPkvdFc::RequireDialogs(int line) const {
  ServerDialogs* dialogs = InstalledServerDialogs();
  if (!dialogs || !dialogs->CanShow()) RaiseServerError(line, kErrNotSupported, "Not support operation.");
  return *dialogs;
}

// ---- previews and setters ----

bool CJdPkvdFc::Preview() { return PreviewWith({}); }

bool CJdPkvdFc::PreviewGain(int level, int contrast) {
  return PreviewWith([&] { SetGain(level, contrast); });
}

bool CJdPkvdFc::PreviewHueChroma(int hue, float chroma) {
  return PreviewWith([&] { SetHueChroma(hue, chroma); });
}

bool CJdPkvdFc::PreviewCustomLut(int upper, int lower, int gamma) {
  return PreviewWith([&] { m_converter->SetCustomLut(upper, lower, gamma); });
}

void CJdPkvdFc::SetFpnBlackOffsetValue(uint16_t value) {
  RequireOpen(__LINE__);
  m_converter->SetFpnBlackOffset(value);
}

void CJdPkvdFc::SetGain(int level, int contrast) {
  RequireOpen(__LINE__);
  m_converter->SetContrast(contrast);
  m_converter->SetBrightness(BrightnessOfLevel(level));
}

void CJdPkvdFc::SetHueChroma(int hue, float chroma) {
  RequireOpen(__LINE__);
  m_converter->SetChromaGain(static_cast<int>(chroma * 100 + 0.5));
  m_converter->SetHue(hue);
}

// ---- the dialog members ----

HRESULT CJdPkvdFc::CustomGainDlg(int32_t* val) {
  RequireOpen(__LINE__);
  ServerDialogs& dialogs = RequireDialogs(__LINE__);
  GainDialogData data;
  const BaseFsz* fsz = CurrentFsz();
  data.width = std::max(fsz->GetWidth(), 0);
  data.height = std::max(fsz->GetHeight(), 0);
  // The plane lies in the converter's luminance buffer; only what that buffer holds is read.
  const int16_t* plane = m_converter->GetYData();
  const std::vector<int16_t>& buffer = m_converter->yData;
  if (plane && plane >= buffer.data() && plane < buffer.data() + buffer.size()) {
    const size_t available = buffer.size() - static_cast<size_t>(plane - buffer.data());
    data.luma = {reinterpret_cast<const uint16_t*>(plane), available};
  }
  data.lo = m_converter->GetYMin();
  data.hi = m_converter->GetYMax();
  const CGamma* curve = m_converter->toneCurve[1].get();
  data.outHigh = curve && curve->GetOutMax() > 0 ? curve->GetOutMax() : kStandardOutHigh;
  data.level = LevelOfBrightness(m_converter->brightness);
  data.contrast = m_converter->contrast;
  const int result = dialogs.Gain(*this, data);
  if (val) *val = result;
  if (result == kDialogOk) SetGain(data.level, data.contrast);
  return S_OK;
}

HRESULT CJdPkvdFc::CustomChromaDlg(int32_t* val) {
  RequireOpen(__LINE__);
  ServerDialogs& dialogs = RequireDialogs(__LINE__);
  ChromaDialogData data;
  data.enable = !m_converter->IsMonochrome();
  data.hue = m_converter->hue;
  data.chroma = static_cast<float>(m_converter->chroma / 100.0);
  const int result = dialogs.Chroma(*this, data);
  if (val) *val = result;
  if (result == kDialogOk) SetHueChroma(data.hue, data.chroma);
  return S_OK;
}

// The gamma and filter dialogs only show themselves; their result is reported.
HRESULT CJdPkvdFc::CustomGammaDlg(int32_t* val) {
  RequireOpen(__LINE__);
  const int result = RequireDialogs(__LINE__).Gamma();
  if (val) *val = result;
  return S_OK;
}

HRESULT CJdPkvdFc::CustomEnhanceDlg(int32_t* val) {
  if (val) *val = 0;
  return S_OK;
}

HRESULT CJdPkvdFc::CustomFilterDlg(int32_t* val) {
  RequireOpen(__LINE__);
  const int result = RequireDialogs(__LINE__).Filter();
  if (val) *val = result;
  return S_OK;
}

HRESULT CJdPkvdFc::CustomLutDlg(int32_t* val) {
  if (val) *val = 0;
  RequireOpen(__LINE__);
  std::array<int, 3> lut{m_customLut[0], m_customLut[1], m_customLut[2]};
  if (!ReadCustomLut(lut)) {
    ulvo::DebugOutput("CJdPkvdFc::CustomLutDlg: the converter has no custom tone curve\n");
    return S_OK;
  }
  ServerDialogs& dialogs = RequireDialogs(__LINE__);
  CustomLutDialogData data{lut[0], lut[1], lut[2], m_converter->depth12 == 1 ? 12 : 10};
  const int result = dialogs.CustomLut(*this, data);
  if (val) *val = result;
  if (result == kDialogOk) {
    m_customLut = {data.upper, data.lower, data.gamma};
    m_converter->SetCustomLut(data.upper, data.lower, data.gamma);
  }
  return S_OK;
}

HRESULT CJdPkvdFc::ShowDefectFilter() {
  RequireOpen(__LINE__);
  ServerDialogs& dialogs = RequireDialogs(__LINE__);
  CDefect copy = m_converter->defect;
  if (dialogs.DefectFilter(copy) == kDialogOk) m_converter->defect = copy;
  return S_OK;
}

HRESULT CJdPkvdFc::FpnBlackOffsetDlg(int32_t* val) {
  RequireOpen(__LINE__);
  ServerDialogs& dialogs = RequireDialogs(__LINE__);
  FpnOffsetDialogData data;
  data.base = FpnBlackOffsetBase();
  data.value = m_converter->fpnBlackOffset;
  // The converter's fixed-pattern frame; a converter without one leaves the frame zeroed.
  data.width = std::max(CurrentFsz()->GetWidth(), 0);
  data.height = std::max(CurrentFsz()->GetHeight(), 0);
  data.frame.assign(static_cast<size_t>(data.width) * static_cast<size_t>(data.height), 0);
  m_converter->GetFpnFrame(data.frame, data.width, data.height);
  const int result = dialogs.FpnOffset(*this, data);
  if (val) *val = result;
  return S_OK;
}

}  // namespace jd_pkvd_fc
