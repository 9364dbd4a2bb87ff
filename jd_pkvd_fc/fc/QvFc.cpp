#include "jd_pkvd_fc/fc/QvFc.h"

#include <array>
#include <chrono>

#include "jd_pkvd_fc/fc/F2JdEnhance.h"
#include "jd_pkvd_fc/fc/GammaPresets.h"
#include "jd_pkvd_fc/fc/QvWkSections.h"
#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvWkFpn.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/winregs.h"

namespace jd_pkvd_fc {

namespace {

const QvWkFcPlay& PlayView(const FcSections& s) {
  const auto* play = dynamic_cast<const QvWkFcPlay*>(s.play);
  if (!play) throw BaseFcException("QvFc", __LINE__, 213, 0, "Not support Device Type!");
  return *play;
}

const QvWkFcFsz& FszView(const FcSections& s) {
  const auto* fsz = dynamic_cast<const QvWkFcFsz*>(s.fsz);
  if (!fsz) throw BaseFcException("QvFc", __LINE__, 213, 0, "Not support Device Type!");
  return *fsz;
}

}  // namespace

QvFc::QvFc(const FcSections& sections, int convClass)
    : BaseFc(sections, convClass, -1),
      qvPlay(PlayView(sections)),
      qvFsz(FszView(sections)),
      qvFpn(dynamic_cast<const QvWkFpn*>(sections.fpn)) {
  kind = 10;
}

QvFc::~QvFc() = default;

bool QvFc::HasWhiteDetection() const {
  const auto* qvGen = dynamic_cast<const QvGen*>(gen);
  if (!qvGen) return false;
  const std::string t = qvGen->GetDeviceType();
  const bool exception = t == "qv1 " || t == "qv3 " || t == "KB7_" || t == "qv1f";
  return !(exception && qvGen->GetVersion() < 0x10D00);
}

void QvFc::PhaseOfColorKind(int colorKind, int& columnPhase, int& rowPhase) {
  switch (colorKind) {
    case 3: columnPhase = 0; rowPhase = 0; break;
    case 4: columnPhase = 1; rowPhase = 1; break;
    case 5: columnPhase = 0; rowPhase = 1; break;
    default: columnPhase = 1; rowPhase = 0; break;  // 0, 1, 2 and 6..15
  }
}

int16_t QvFc::FilterCode(int colorKind, int x, int sensorRow) {
  if (colorKind == 1) return 0;
  int cp = 0, rp = 0;
  PhaseOfColorKind(colorKind, cp, rp);
  // Code 1 at the red site of the pattern, 2 beside it, 3 below or above, 4 diagonal.
  return static_cast<int16_t>(1 + 2 * ((sensorRow + rp) & 1) + ((x + cp) & 1));
}

// ---- initialisation ----

void QvFc::CreateDecompressor() {
  const uint32_t depth = depth12 == 1 ? 12 : 10;
  const auto w = static_cast<uint16_t>(frameWidth);
  const auto h = static_cast<uint16_t>(frameHeight);
  const auto bits = static_cast<int16_t>(fsz->GetBitDepth());
  decompressor = CreateQvDecompressor(qvPlay.GetDeviceType(), qvPlay.GetReadoutType(),
                                      !IsMonochrome(), qvPlay.GetReadoutFlag(),
                                      qvPlay.GetReadoutFlag2(), bits, w, h, depth, orderWord);
  if (!decompressor)
    throw BaseFcException("QvFc", __LINE__, 225, 0, "no decompressor for the read-out type");
}

void QvFc::SetColourPhase() {
  int cp = 1, rp = 0;
  PhaseOfColorKind(play->GetColorKind(), cp, rp);
  bayer.SetPhase(cp, rp);
}

void QvFc::ApplyRecordedColour() {
  if (serverClass == 1) return;
  const auto* matrixDsp = dynamic_cast<const RgbMatDsp*>(dsp);
  if (recordFlag) {
    std::array<int16_t, 9> m{};
    if (matrixDsp && matrixDsp->GetMatrix(m)) bayer.InitFromMatrix(m.data(), conversionClass);
    return;
  }
  if (matrixDsp && qvPlay.GetMatrixSwitch() == 1) {
    std::array<int16_t, 9> m{};
    matrixDsp->GetMatrix2(m);
    bayer.InitFromMatrix(m.data(), conversionClass);
  }
  int min = 0, max = 0;
  if (qvPlay.GetLutSel() == 2 && qvPlay.GetCustomCurve(min, max)) {
    if (fsz->GetBitDepth() != 12) {
      min = static_cast<int16_t>(min) >> 2;
      max = static_cast<int16_t>(max) >> 2;
    }
    SetCustomLut(max, min, qvPlay.GetCustomGamma());
  }
}

void QvFc::init() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  if (!qvFpn)
    throw BaseFcException("QvFc", __LINE__, 213, 0, "fixed-pattern section missing");
  const std::string& type = qvPlay.GetDeviceType();
  if (type == "qv8 " || type == "qv8f") SetBaseRotate(90);
  BaseFc::init();
  InitFrameCorrection();
  ulvo::DebugOutput("  JdFC init() expire time = %ld\n", pipeline::ElapsedMs(start));
}

void QvFc::InitFrameCorrection() {
  CreateDecompressor();
  AfterDecompressor();
  fpnFilter->colOffset = (qvFpn->GetSensorWidth() - fsz->GetFrameWidth()) / 2;
  fpnFilter->rowOffset = (qvFpn->GetSensorHeight() - fsz->GetFrameHeight()) / 2;
  fpnFilter->blackLevel = static_cast<uint16_t>(
      qvFpn->HasBlackLevel() ? qvFpn->GetBlackLevel() : gen->GetBlackLevel());
  defect.mode = CDefect::kKernel;
  defect.points.clear();
  std::span<int16_t> image(ImageRow0(), static_cast<size_t>(frameWidth) * frameHeight);
  defect.Configure(image, qvFpn->GetSensorWidth(), qvFpn->GetSensorHeight(), frameWidth,
                   frameHeight, 5, 1);
  defect.AddPoints(qvFpn->GetMarkedPixels());
  ApplyRecordedColour();
  SetColourPhase();
}

void QvFc::init2() {
  const auto start = std::chrono::steady_clock::now();
  initialised = true;
  BaseFc::init2();
  ApplyRecordedColour();
  ulvo::DebugOutput("  JdFC init2() expire time = %ld\n", pipeline::ElapsedMs(start));
}

void QvFc::CreateToneCurves() {
  for (auto& curve : toneCurve) curve = std::make_unique<F2JdGamma>(qvPlay.GetKneeMode());
}

void QvFc::CreateEnhancer() {
  auto e = std::make_unique<F2JdEnhance>();
  e->SetImage(yData.data() + 2 * static_cast<size_t>(frameWidth), frameWidth, frameHeight);
  e->ResizeKernels(5, 5);
  enhancer = std::move(e);
}

void QvFc::CreateLutTables() { pipeline::LoadLookupTable(*this, fsz->GetBitDepth() == 12); }

// ---- frames ----

void QvFc::SetImage(std::span<const uint8_t> frame) {
  currentFrame = frame;
  developed_ = nullptr;
  int16_t* image = ImageRow0();
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (!decompressor || !decompressor->Decompress(std::span<int16_t>(image, n), frame))
    throw BaseFcException("QvFc", __LINE__, 225, 0, "frame cannot be decompressed");
  if (fpnEnabled && fpnFilter) fpnFilter->Apply(image, image, frameHeight, frameWidth, fpnBlackOffset);
  defect.Correct();
  MirrorBorders();
  if (!bayerEnabled) return;
  developed_ = pipeline::DevelopPlanes(*this, 2047, false, ColumnShift());
}

void QvFc::conv(uint8_t* bits) {
  if (!developed_) throw BaseFcException("QvFc", __LINE__, 225, 0, "no developed frame");
  pipeline::DevelopBitmap(*this, developed_, bits, (rotate + baseRotate) % 360);
}

int16_t QvFc::GetPkvdPixel(int x, int y) {
  if (!decompressor || currentFrame.empty()) return -1;
  return decompressor->GetPixel(x, fsz->ToSensorRows(y), currentFrame);
}

int16_t QvFc::GetFpnPixel(int x, int y) {
  const int row = fsz->ToSensorRows(y);
  if (x < 0 || x >= frameWidth || row < 0 || row >= frameHeight || workFrame.empty()) return -1;
  return ImageRow0()[static_cast<size_t>(row) * frameWidth + x];
}

int16_t QvFc::GetPixelFilter(int x, int y) {
  const int row = fsz->ToSensorRows(y);
  if (x < 0 || row < 0) return -1;
  return FilterCode(play->GetColorKind(), x, row);
}

bool QvFc::DecodeFrameTo(std::span<int16_t> target) {
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (!decompressor || target.size() < n) return false;
  if (!decompressor->Decompress(target.first(n), currentFrame)) return false;
  if (fpnFilter) fpnFilter->Apply(target.data(), target.data(), frameHeight, frameWidth, 0);
  return true;
}

// ---- settings ----

void QvFc::ApplyColorParams() { pipeline::ApplyToneCurves(*this, kneeSel == 1 ? 2 : 1); }

void QvFc::SetGamma(int sel) {
  gammaSel = sel;
  ApplyColorParams();
}

void QvFc::SetKnee(int sel) {
  kneeSel = sel;
  ApplyColorParams();
}

void QvFc::SetEnh(int level) {
  enhSel = level;
  if (enhancer) enhancer->SetLevel(pipeline::EnhanceLevel(level));
}

bool QvFc::GetAwbKind() {
  try {
    ulvo::CRreg key("SOFTWARE\\vey\\JD_PKVD_FC", ulvo::HKEY_LOCAL_MACHINE);
    uint32_t value = 0;
    return key.QueryDword("AWBKindQV", value) == 0 && value == 1;
  } catch (const ulvo::RegError&) {
    return false;
  }
}

FpnFilter* QvFc::CreateFpnFilterA() { return new FpnOffsetGainFilterQv(); }
FpnFilter* QvFc::CreateFpnFilterB() { return new FpnOffsetGainFilterQv(); }

void QvFc::SetCurrentFrame(int block, int frame) {
  const bool even = (frame & 1) == 0;
  const int phase = qvPlay.GetBlockFpnPhase(block);
  SetFpnFrameParam((phase == 1 && even) || (phase == 0 && !even) ? 1 : 0);
}

void QvFc::SetFpnFrameParam(int value) {
  if (fpnFilter) fpnFilter->SelectSet(static_cast<uint16_t>(value));
}

}  // namespace jd_pkvd_fc
