#include "jd_pkvd_fc/fc/V4SDCFc.h"

#include <chrono>
#include <cstring>

#include "jd_pkvd_fc/fc/F2JdEnhance.h"
#include "jd_pkvd_fc/fc/GammaPresets.h"
#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"
#include "jd_pkvd_fc/pkvd/V4Play.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

int V4FcPlay::GetColorKind() const { return play_.GetFrameHeaderType(); }
int V4FcPlay::GetWBSel() const { return play_.GetWhiteBalance(); }
int V4FcPlay::GetWBGainR(int preset) const { return play_.GetWBGainR(preset); }
int V4FcPlay::GetWBGainG(int preset) const { return play_.GetWBGainG(preset); }
int V4FcPlay::GetWBGainB(int preset) const { return play_.GetWBGainB(preset); }
int V4FcPlay::GetGainSel() const { return play_.GetGain(); }
int V4FcPlay::GetEnhSel() const { return play_.GetEnhance(); }
int V4FcPlay::GetGammaSel() const { return play_.GetGamma(); }
int V4FcPlay::GetKneeSel() const { return play_.GetKnee(); }
int V4FcPlay::GetChromaSel() const {
  const int c = play_.GetChroma();
  return c < 0 ? 100 : c;
}
int V4FcPlay::GetLutSel() const { return play_.GetLutSel(); }

namespace {
FcSections WithoutDisplayAndCorrection(FcSections s) {
  s.dsp = nullptr;
  s.fpn = nullptr;
  return s;
}
}  // namespace

V4Fc::V4Fc(const FcSections& sections, int convClass, int interp)
    : BaseFc(WithoutDisplayAndCorrection(sections), convClass, interp) {
  kind = 15;
}

void V4Fc::CreateToneCurves() {
  for (auto& curve : toneCurve) curve = std::make_unique<F2JdGamma>(0);
}

void V4Fc::CreateEnhancer() {
  auto e = std::make_unique<F2JdEnhance>();
  e->SetImage(yData.data() + 2 * static_cast<size_t>(frameWidth), frameWidth, frameHeight);
  e->ResizeKernels(5, 5);
  enhancer = std::move(e);
}

void V4Fc::CreateLutTables() { pipeline::LoadLookupTable(*this, fsz->GetBitDepth() == 12); }

void V4Fc::ApplyColorParams() {
  const int gammaType = gammaSel == 2 ? 2 : (gammaSel == 4 ? 3 : 1);
  for (auto& curve : toneCurve) curve->SetGammaType(gammaType);
  for (auto& curve : toneCurve) curve->SetKneeType(kneeSel == 1 ? 2 : 1);
}

void V4Fc::SetImage(std::span<const uint8_t> frame) {
  currentFrame = frame;
  const auto start = std::chrono::steady_clock::now();
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (frame.size() < 2 * n) throw BaseFcException("V4SDCFc", __LINE__, 225, 0, "frame too short");
  int16_t* image = ImageRow0();
  std::memcpy(image, frame.data(), 2 * n);
  MirrorBorders();
  if (fpnEnabled && fpnFilter) {
    fpnFilter->Apply(image, image, frameHeight, frameWidth, fpnBlackOffset);
    ulvo::DebugOutput("<<<B方式FPN>>> %lu(ms)\n",
                      static_cast<unsigned long>(pipeline::ElapsedMs(start)));
  }
}

bool V4Fc::DecodeFrameTo(std::span<int16_t> target) {
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (target.size() < n || currentFrame.size() < 2 * n) return false;
  std::memcpy(target.data(), currentFrame.data(), 2 * n);
  return true;
}

// ---- over Develix ----

namespace {
SDCFeatures V4Features() {
  SDCFeatures f;
  f.name = "V4SDCFc";
  f.libraryLut = true;
  f.binning = true;
  f.sd2rgb = true;
  f.roundWidth = true;
  f.colourOnlyGain = true;
  return f;
}
}  // namespace

V4SDCFc::V4SDCFc(const FcSections& sections, int interp)
    : SDCFc<V4Fc>(V4Features(), 30, interp, sections, 1, interp) {}

void V4SDCFc::ColourOfKind(int colorKind, int& format, int& pattern) {
  format = colorKind == 1 ? 3 : 1;
  switch (colorKind) {
    case 1: pattern = 1; break;
    case 2: pattern = 3; break;
    case 3: pattern = 1; break;
    case 4: pattern = 4; break;
    case 5: pattern = 2; break;
    default: pattern = -1; break;
  }
}

void V4SDCFc::init() {
  OpenContext(74);
  if (DeviceType() != "voka")
    throw BaseFcException("V4SDCFc", 93, 213, errno, "Not support Device Type!");
  OpenHandle(10, 98);
  int format = 1, pattern = -1;
  ColourOfKind(play->GetColorKind(), format, pattern);
  ApplyInterpolation(6002);
  Checked([&] {
    BaseFc::init();
    SendFrameGeometry(format);
    if (p_sdp_set_filter_ptn) Check("sdp_set_filter_ptn", p_sdp_set_filter_ptn(handle, pattern));
    if (p_sdp_set_dres) Check("sdp_set_dres", p_sdp_set_dres(handle, 0));
    FillBitmapHeader();
    SetWB(play->GetWBSel() == 0 ? 5 : wbSel);
    SendDefectList();
  });
  initialised = true;
}

void V4SDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("V4SDCFc::SetImage()\n");
  V4Fc::SetImage(frame);
}

}  // namespace jd_pkvd_fc
