#include "jd_pkvd_fc/fc/QvSDCFc.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "jd_pkvd_fc/fc/QvWkSections.h"
#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {

constexpr int kNoLimits = -0xfff8;

SDCFeatures QvFeatures() {
  SDCFeatures f;
  f.name = "QvSDCFc";
  f.libraryLut = true;
  f.binning = true;
  f.sd2rgb = true;
  return f;
}

SDCFeatures WkFeatures() {
  SDCFeatures f = QvFeatures();
  f.name = "WkSDCFc";
  f.yDataConvSize = true;
  return f;
}

}  // namespace

// ---- shared by QV and WK ----

template <class Family>
void QvWkSDCFc<Family>::SetDepth(bool is12Bit) {
  this->depth12 = (is12Bit && this->fsz->GetBitDepth() == 12 && this->LibHasDepth()) ? 1 : 0;
  const int depth = this->depth12 == 1 ? 12 : 10;
  this->Trace("%s::SetDepth()\n", this->features_.name);
  this->Trace("        input depth = %d\n", depth);
  if (this->p_sdp_set_depth) this->Check("sdp_set_depth", this->p_sdp_set_depth(this->handle, depth));
}

template <class Family>
int QvWkSDCFc<Family>::DresCode(int kneeMode, bool wk) {
  switch (kneeMode) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 6;
    case 5: return wk ? 11 : 0;
    default: return 0;
  }
}

template <class Family>
void QvWkSDCFc<Family>::SendColourFilter() {
  int pattern = 0;
  switch (this->play->GetColorKind()) {
    case 2: pattern = 3; break;
    case 3: pattern = 1; break;
    case 4: pattern = 4; break;
    case 5: pattern = 2; break;
    default: return;
  }
  if (this->p_sdp_set_filter_ptn)
    this->Check("sdp_set_filter_ptn", this->p_sdp_set_filter_ptn(this->handle, pattern));
}

template <class Family>
void QvWkSDCFc<Family>::SendMatrixData() {
  const auto* gen = dynamic_cast<const QvGen*>(this->gen);
  if (!gen || gen->GetVersion() < 0x4D00 || !this->p_sdp_set_rgbmatdat) return;
  std::array<int32_t, 9> m{};
  const uint32_t v = gen->GetVersion();
  if (v == 0x4D00 || v == 0x4E00) {
    // These recorders keep the matrix in the display section; a WK converter has none.
    if (!this->dsp) return;
    this->dsp->GetMatrixValues(m);
  } else if (!this->qvPlay.GetMatrixData(m)) {
    return;
  }
  this->Check("sdp_set_rgbmatdat", this->p_sdp_set_rgbmatdat(this->handle, m.data()));
}

template <class Family>
void QvWkSDCFc<Family>::SendDres(bool wk) {
  if (!this->p_sdp_set_dres) return;
  this->Check("sdp_set_dres",
              this->p_sdp_set_dres(this->handle, DresCode(this->qvPlay.GetKneeMode(), wk)));
}

template <class Family>
void QvWkSDCFc<Family>::SendDefectsOfCorrectionData() {
  if (!this->qvFpn) return;
  // The record's first three values are the correction data's kind and its two head words,
  // as recorded.
  const auto& marked = this->qvFpn->GetMarkedPixels();
  this->SendDefects(static_cast<uint16_t>(this->qvFpn->GetFpnKind()),
                    this->qvFpn->GetFpnHeader1(), this->qvFpn->GetFpnHeader2(),
                    std::vector<DefectPoint>(marked.begin(), marked.end()),
                    this->qvFpn->GetSensorWidth(), this->qvFpn->GetSensorHeight());
}

template <class Family>
void QvWkSDCFc<Family>::SendRecordedDevelopment(bool awbLimits, bool wk) {
  this->SetMatrixCorrect(this->qvPlay.GetMatrixSwitch());
  SendMatrixData();
  if (awbLimits) InitAWBLimit();  // a recording without limits develops without them
  SendDres(wk);
  this->FillBitmapHeader();
  if (wk) {
    this->bitmapHeader.biWidth = this->convWidth;
    this->bitmapHeader.biHeight = this->fsz->ToDispRows(this->convHeight);
  }
  this->ApplyRecordedWB();
}

template class QvWkSDCFc<QvFc>;
template class QvWkSDCFc<WkFc>;

// ---- QV ----

QvSDCFc::QvSDCFc(const FcSections& sections, int interp)
    : QvWkSDCFc<QvFc>(QvFeatures(), 52, interp, sections, 1) {
  kind = 11;
}

bool QvSDCFc::DeviceCode(const std::string& t, uint32_t version, int readoutType, int& code) {
  (void)version;
  if (t == "qv1 " || t == "qv3 " || t == "KB7_" || t == "qv1f") return code = 7, true;
  if (t == "qv5 " || t == "qv5f") return code = readoutType == 1 ? 8 : 7, true;
  if (t == "qv8 " || t == "qv8f") return code = 7, true;
  if (t == "qv2 ") return code = 11, true;
  return false;
}

void QvSDCFc::init() {
  OpenContext(96);
  int code = 0;
  if (!DeviceCode(DeviceType(), 0, qvPlay.GetReadoutType(), code))
    throw BaseFcException("QvSDCFc", 115, 213, errno, "Not support Device Type!");
  OpenHandle(code, 120);
  ApplyInterpolation(4002);
  Checked([&] {
    QvFc::init();
    SendFrameGeometry(IsMonochrome() ? 3 : 1);
    SendColourFilter();
    SendRecordedDevelopment(HasWhiteDetection(), false);
    SendDefectsOfCorrectionData();
  });
  initialised = true;
}

void QvSDCFc::init2() {
  Trace("QvSDCFc::init2()\n");
  ApplyInterpolation(4002);
  Checked([&] {
    QvFc::init2();
    SendRecordedDevelopment(HasWhiteDetection(), false);
  });
  initialised = true;
}

void QvSDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("QvSDCFc::SetImage()\n");
  currentFrame = frame;
  const auto start = std::chrono::steady_clock::now();
  int16_t* image = ImageRow0();
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (!decompressor || !decompressor->Decompress(std::span<int16_t>(image, n), frame))
    throw BaseFcException("QvSDCFc", __LINE__, 225, 0, "frame cannot be decompressed");
  MirrorBorders();
  if (fpnEnabled && fpnFilter) {
    fpnFilter->ApplyEx(image, image, frameHeight, frameWidth, fpnBlackOffset, 0, 0, 1);
    ulvo::DebugOutput("<<<B方式FPN>>> %lu(ms)\n",
                      static_cast<unsigned long>(pipeline::ElapsedMs(start)));
  }
}

int QvSDCFc::InitAWBLimit() {
  Trace("QvSDCFc::InitAWBLimit()\n");
  std::array<uint8_t, 6> bytes{};
  const auto* view = dynamic_cast<const QvFcPlay*>(&qvPlay);
  const bool haveBytes = view && view->GetWhiteLimitBytes(bytes);
  if (p_sdp_set_awblimit2) {
    // The general section's limits when it records any, else the display section's bytes.
    std::array<int16_t, 6> values{};
    const auto* general = dynamic_cast<const QvGen*>(gen);
    if (!general || !general->GetWhiteLimits(values)) {
      if (!haveBytes) return kNoLimits;
      for (size_t i = 0; i < 6; ++i) values[i] = bytes[i];
    }
    Trace("        __set_awblimit2 awb_grmin = %d, awb_grmax = %d, awb_gbmin = %d, awb_gbmax = %d, "
          "awb_gpmin = %d, awb_gpmax = %d\n",
          values[0], values[1], values[2], values[3], values[4], values[5]);
    return p_sdp_set_awblimit2(handle, values.data());
  }
  if (!haveBytes || !p_sdp_set_awblimit) return kNoLimits;
  Trace("        __set_awblimit awb_grmin = %d, awb_grmax = %d, awb_gbmin = %d, awb_gbmax = %d, "
        "awb_gpmin = %d, awb_gpmax = %d\n",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
  return p_sdp_set_awblimit(handle, bytes.data());
}

// ---- WK ----

WkSDCFc::WkSDCFc(const FcSections& sections, const BaseLutData* lut, int interp)
    : QvWkSDCFc<WkFc>(WkFeatures(), 49, interp, sections, lut, 1) {
  kind = 11;
}

void WkSDCFc::init() {
  OpenContext(100);
  if (DeviceType().rfind("wk", 0) != 0)
    throw BaseFcException("WkSDCFc", 107, 213, errno, "Not support Device Type!");
  OpenHandle(11, 112);
  ApplyInterpolation(5002);
  Checked([&] {
    WkFc::init();
    Check("sdp_set_fsize", p_sdp_set_fsize(handle, frameWidth, frameHeight));
    SendRect();
    Check("sdp_set_btype", p_sdp_set_btype(handle, 2));
    Check("sdp_set_colorf", p_sdp_set_colorf(handle, IsMonochrome() ? 3 : 1));
    SendColourFilter();
    SendRecordedDevelopment(true, true);
    SendDefectsOfCorrectionData();
  });
  initialised = true;
  imageArea.assign(static_cast<size_t>(fsz->GetDispWidth()) * fsz->GetDispHeight(), 0);
}

void WkSDCFc::init2() {
  Trace("WkSDCFc::init2()\n");
  ApplyInterpolation(5002);
  Checked([&] {
    WkFc::init2();
    SendRecordedDevelopment(true, true);
  });
  initialised = true;
}

void WkSDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("WkSDCFc::SetImage()\n");
  currentFrame = frame;
  int16_t* image = ImageRow0();
  const size_t w = static_cast<size_t>(frameWidth);
  const size_t n = w * static_cast<size_t>(frameHeight);
  if (!decompressor || !decompressor->Decompress(std::span<int16_t>(image, n), frame))
    throw BaseFcException("WkSDCFc", __LINE__, 225, 0, "frame cannot be decompressed");
  if (!fpnEnabled || !fpnFilter) return;
  fpnFilter->ApplyBands(image, image, frameHeight, frameWidth, fpnBlackOffset, lineCorrection,
                        ObRows(), ObColumns(), obCorrection != 0);
  // The image area, row after row, from the first image column (or the whole row).
  const size_t x0 = IsFullFrame() ? 0 : static_cast<size_t>(ObColumns());
  const size_t rows = static_cast<size_t>(std::min(fsz->GetDispHeight(), frameHeight));
  const size_t cols = w - x0;
  if (imageArea.size() < rows * cols) imageArea.assign(rows * cols, 0);
  for (size_t r = 0; r < rows; ++r)
    std::copy_n(image + r * w + x0, cols, imageArea.data() + r * cols);
}

int WkSDCFc::SetFullFrame(int value) {
  qvFsz.SetFullFrame(value != 0);
  convX = convY = 0;
  convWidth = fsz->GetDispWidth();
  convHeight = fsz->GetDispHeight();
  int w = convWidth, h = fsz->ToDispRows(convHeight);
  if (Turned()) std::swap(w, h);
  bitmapHeader.biWidth = w;
  bitmapHeader.biHeight = h;
  Trace("        SDP set rect point = %d, %d, size = %d, %d\n", convX, convY, convWidth, convHeight);
  return p_sdp_set_brect(handle, RectX(), convY, convWidth, convHeight);
}

bool WkSDCFc::SetKneeParams(int a, int b, int c) {
  return p_sdp_set_dres_custom && p_sdp_set_dres_custom(handle, a, b, c) == 0;
}

bool WkSDCFc::ApplyRecordedKnee() {
  const WkKneeParameters k = wkPlay.GetKneeParameters();
  return SetKneeParams(static_cast<int>(k.a), static_cast<int>(k.b), static_cast<int>(k.c));
}

int WkSDCFc::InitAWBLimit() {
  Trace("WkSDCFc::InitAWBLimit()\n");
  int16_t values[6];
  if (!wkPlay.GetWhiteDetection(values)) return kNoLimits;
  if (p_sdp_set_awblimit2) {
    Trace("        __set_awblimit2 awb_grmin = %d, awb_grmax = %d, awb_gbmin = %d, awb_gbmax = %d, "
          "awb_gpmin = %d, awb_gpmax = %d\n",
          values[0], values[1], values[2], values[3], values[4], values[5]);
    return p_sdp_set_awblimit2(handle, values);
  }
  if (!p_sdp_set_awblimit) return kNoLimits;
  uint8_t bytes[6];
  for (size_t i = 0; i < 6; ++i)
    bytes[i] = static_cast<uint16_t>(values[i]) >= 256 ? 255 : static_cast<uint8_t>(values[i]);
  Trace("        __set_awblimit awb_grmin = %d, awb_grmax = %d, awb_gbmin = %d, awb_gbmax = %d, "
        "awb_gpmin = %d, awb_gpmax = %d\n",
        bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
  return p_sdp_set_awblimit(handle, bytes);
}

}  // namespace jd_pkvd_fc
