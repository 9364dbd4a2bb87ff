#include "jd_pkvd_fc/fc/CompandedFc.h"

#include <algorithm>

#include "jd_pkvd_fc/fc/ViEnhance.h"
#include "jd_pkvd_fc/fc/src/ProcessorPipeline.h"
#include "jd_pkvd_fc/fc/src/Vectorised.h"

namespace jd_pkvd_fc {

namespace {

// The luminance of the companded frames: each sample plus its right neighbour less the black
// level, at least 0.
FC_HOT void PairRow(const int16_t* __restrict row, int16_t* __restrict out, int w, int black) {
  for (int x = 0; x < w; ++x) out[x] = static_cast<int16_t>(std::max(0, row[x] + row[x + 1] - black));
}

}  // namespace

CompandedFc::CompandedFc(const FcSections& sections, int convClass)
    : BaseFc(sections, convClass, -1), lumaCurve(0) {}

void CompandedFc::CreateToneCurves() {
  for (auto& curve : toneCurve) curve = std::make_unique<ViGamma>(0);
}

void CompandedFc::CreateEnhancer() {
  auto e = std::make_unique<ViEnhance>();
  e->SetImage(yData.data() + 2 * static_cast<size_t>(frameWidth), frameWidth, frameHeight);
  e->ResizeKernels(5, 5);
  enhancer = std::move(e);
}

void CompandedFc::ApplyColorParams() {
  const int gammaType = gammaSel == 2 ? 2 : (gammaSel == 4 ? 3 : 1);
  const int kneeType = kneeSel == 1 ? 3 : gammaType;
  pipeline::ApplyToneCurves(*this, kneeType);
  lumaCurve.SetGammaType(gammaType);
  lumaCurve.SetKneeType(kneeType);
  lumaCurve.ScaleTable(dbGainNum, dbGainDenom);
}

void CompandedFc::GetBitmapInfo(BitmapInfoHeader& header) {
  header = BitmapInfoHeader{};
  header.biSize = 40;
  header.biPlanes = 1;
  header.biBitCount = 24;
  const int rows = fsz->ToDispRows(convHeight);
  if (rotate == 90 || rotate == 270) {
    header.biWidth = (rows + 3) & ~3;
    header.biHeight = convWidth;
  } else {
    header.biWidth = convWidth;
    header.biHeight = rows;
  }
}

void CompandedFc::SetGamma(int sel) {
  gammaSel = sel;
  ApplyColorParams();
}

void CompandedFc::SetKnee(int sel) {
  kneeSel = sel;
  ApplyColorParams();
}

void CompandedFc::SetEnh(int level) {
  enhSel = level;
  if (enhancer) enhancer->SetLevel(ViEnhance::LevelOfSetting(level));
}

void CompandedFc::DevelopPlanes() {
  developed_ = pipeline::DevelopPlanes(*this, 1023, true);
}

void CompandedFc::DevelopRows(int black) {
  if (!developed_) throw BaseFcException("CompandedFc", __LINE__, 225, 0, "no developed frame");
  const int w = convWidth, h = convHeight;
  lumaRaw_.resize(static_cast<size_t>(w) * h);
  const int16_t* image = ImageRow0();
  for (int y = 0; y < h; ++y) {
    const int16_t* row = image + static_cast<size_t>(convY + y) * frameWidth + convX;
    int16_t* out = lumaRaw_.data() + static_cast<size_t>(y) * w;
    PairRow(row, out, w, black);
  }
  pipeline::DevelopBitmap(*this, developed_, stretchBuffer.data(), 0, {lumaRaw_.data(), &lumaCurve});
}

// ---- pen camera ----

const int8_t JdPenFc::kCoefficients[12] = {-63, 51, 25, 12, 63, -21, -21, 63, 20, -1, 63, -48};

JdPenFc::JdPenFc(const FcSections& sections, int convClass)
    : CompandedFc(sections, convClass), decompressor(0, 0) {
  kind = 4;
}

void JdPenFc::init() {
  fsz->SetVerticalStretch(true);
  initialised = true;
  BaseFc::init();
  preDecomp.Build();
  post.Build(0);
  decompressor.SetWidth(static_cast<uint16_t>(frameWidth));
  decompressor.SetHeight(static_cast<uint16_t>(frameHeight));
  bayer.InitFromCoefficients(kCoefficients, conversionClass);
  bayer.SetPhase(0, 1);
}

void JdPenFc::SetImage(std::span<const uint8_t> frame) {
  currentFrame = frame;
  developed_ = nullptr;
  int16_t* image = ImageRow0();
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (!decompressor.Decompress(std::span<int16_t>(image, n), frame))
    throw BaseFcException("JdPenFc", __LINE__, 225, 0, "frame cannot be decompressed");
  for (size_t i = 0; i < n; ++i) image[i] = static_cast<int16_t>(image[i] >> 1);
  preDecomp.Apply(image, image, n, 0);
  post.Apply(image, image, n, 0);
  MirrorBorders();
  if (bayerEnabled) DevelopPlanes();
}

void JdPenFc::conv(uint8_t* bits) {
  DevelopRows(16);
  StretchVertically(bits, stretchBuffer.data());
}

}  // namespace jd_pkvd_fc
