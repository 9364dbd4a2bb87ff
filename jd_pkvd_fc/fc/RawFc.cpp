#include "jd_pkvd_fc/fc/RawFc.h"

#include <chrono>

#include "jd_pkvd_fc/fc/F2JdEnhance.h"
#include "jd_pkvd_fc/fc/GammaPresets.h"
#include "jd_pkvd_fc/fc/QvFc.h"
#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace jd_pkvd_fc {

namespace {
FcSections WithoutDisplayAndDefects(FcSections s) {
  s.dsp = nullptr;
  s.defectList = nullptr;
  return s;
}
}  // namespace

RawFc::RawFc(const FcSections& sections, int convClass)
    : BaseFc(WithoutDisplayAndDefects(sections), convClass, -1) {
  kind = 1;
}

void RawFc::PhaseOfColorKind(int colorKind, int& columnPhase, int& rowPhase) {
  switch (colorKind) {
    case 2: columnPhase = 1; rowPhase = 0; break;
    case 3: columnPhase = 0; rowPhase = 0; break;
    case 4: columnPhase = 1; rowPhase = 1; break;
    case 5: columnPhase = 0; rowPhase = 1; break;
    default: columnPhase = 0; rowPhase = 0; break;
  }
}

void RawFc::init() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  fpnEnabled = false;  // raw frames are corrected only when the client asks
  BaseFc::init();
  int cp = 0, rp = 0;
  PhaseOfColorKind(play->GetColorKind(), cp, rp);
  bayer.SetPhase(cp, rp);
  ulvo::DebugOutput("  RawFc init() expire time = %ld\n", pipeline::ElapsedMs(start));
}

void RawFc::CreateToneCurves() {
  for (auto& curve : toneCurve) curve = std::make_unique<F2JdGamma>(0);
}

void RawFc::CreateEnhancer() {
  auto e = std::make_unique<F2JdEnhance>();
  e->SetImage(yData.data() + 2 * static_cast<size_t>(frameWidth), frameWidth, frameHeight);
  e->ResizeKernels(5, 5);
  enhancer = std::move(e);
}

void RawFc::Widen(std::span<const uint8_t> frame, int16_t* image) const {
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (frame.size() < n) throw BaseFcException("RawFc", __LINE__, 225, 0, "frame too short");
  for (size_t i = 0; i < n; ++i) image[i] = static_cast<int16_t>(4 * frame[i]);
}

void RawFc::SetImage(std::span<const uint8_t> frame) {
  currentFrame = frame;
  developed_ = nullptr;
  int16_t* image = ImageRow0();
  Widen(frame, image);
  if (fpnEnabled && fpnFilter) fpnFilter->Apply(image, image, frameHeight, frameWidth, fpnBlackOffset);
  defect.Correct();
  MirrorBorders();
  if (!bayerEnabled) return;
  developed_ = pipeline::DevelopPlanes(*this, 2047, false);
}

void RawFc::conv(uint8_t* bits) {
  if (!developed_) throw BaseFcException("RawFc", __LINE__, 225, 0, "no developed frame");
  pipeline::DevelopBitmap(*this, developed_, bits, rotate % 360);
}

int16_t RawFc::GetPixelFilter(int x, int y) {
  const int row = fsz->ToSensorRows(y);
  if (x < 0 || row < 0) return -1;
  return QvFc::FilterCode(play->GetColorKind(), x, row);
}

bool RawFc::DecodeFrameTo(std::span<int16_t> target) {
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (target.size() < n || currentFrame.size() < n) return false;
  Widen(currentFrame, target.data());
  if (fpnFilter) fpnFilter->Apply(target.data(), target.data(), frameHeight, frameWidth, 0);
  return true;
}

void RawFc::ApplyColorParams() { pipeline::ApplyToneCurves(*this, kneeSel == 1 ? 3 : 1); }

void RawFc::SetGamma(int sel) {
  gammaSel = sel;
  ApplyColorParams();
}

void RawFc::SetKnee(int sel) {
  kneeSel = sel;
  ApplyColorParams();
}

void RawFc::SetEnh(int level) {
  enhSel = level;
  if (enhancer) enhancer->SetLevel(pipeline::EnhanceLevel(level));
}

// ---- over Develix ----

namespace {
SDCFeatures RawFeatures() {
  SDCFeatures f;
  f.name = "RawSDCFc";
  f.frameWb2Missing = "not support frame_wb2";
  return f;
}
}  // namespace

RawSDCFc::RawSDCFc(const FcSections& sections, int convClass, int interp)
    : SDCFc<RawFc>(RawFeatures(), 30, interp, sections, convClass) {
  kind = 9;
}

void RawSDCFc::init() {
  OpenContext(73);
  OpenHandle(6, 78);  // every raw recording is developed as one device type
  ApplyInterpolation(7002);
  Checked([&] {
    RawFc::init();
    SendFrameGeometry(IsMonochrome() ? 3 : 1);
    FillBitmapHeader();
    ConvertPresets();
    ApplyRecordedWB();
  });
  initialised = true;
}

void RawSDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("RawSDCFc::SetImage()\n");
  currentFrame = frame;
  int16_t* image = ImageRow0();
  Widen(frame, image);
  if (fpnEnabled && fpnFilter) fpnFilter->Apply(image, image, frameHeight, frameWidth, fpnBlackOffset);
  defect.Correct();
}

void RawSDCFc::SetAwbFrame() {
  Trace("RawSDCFc::SetAwbFrame()\n");
  MeasureFrame(false);
}

}  // namespace jd_pkvd_fc
