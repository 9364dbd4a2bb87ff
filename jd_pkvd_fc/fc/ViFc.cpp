#include "jd_pkvd_fc/fc/ViFc.h"

#include <array>

#include "jd_pkvd_fc/fc/ViSections.h"

namespace jd_pkvd_fc {

namespace {

const ViFcPlay& PlayView(const FcSections& s) {
  const auto* p = dynamic_cast<const ViFcPlay*>(s.play);
  if (!p) throw BaseFcException("ViFc", __LINE__, 213, 0, "Not support Device Type!");
  return *p;
}

const ViFcFsz& FszView(const FcSections& s) {
  const auto* f = dynamic_cast<const ViFcFsz*>(s.fsz);
  if (!f) throw BaseFcException("ViFc", __LINE__, 213, 0, "Not support Device Type!");
  return *f;
}

FcSections WithoutDefects(FcSections s) {
  s.defectList = nullptr;
  return s;
}

}  // namespace

ViFc::ViFc(const FcSections& sections, int convClass)
    : CompandedFc(WithoutDefects(sections), convClass),
      viPlay(PlayView(sections)),
      viFsz(FszView(sections)) {
  kind = 5;
}

int ViFc::FilterPattern() const {
  const int word = viFsz.GetPatternWord();
  const bool second = DeviceType() == "vi  " &&
                      (word == 1 || word == 2 || viFsz.GetPatternValue() == 1000);
  return second ? 2 : 1;
}

void ViFc::init() {
  initialised = true;
  BaseFc::init();
  preDecomp.Build();
  post.Build(viFsz.GetPostTableParam());
  bayer.InitFromCoefficients(ViCoefficients(viPlay).data(), conversionClass);
  bayer.SetPhase(0, FilterPattern() == 2 ? 0 : 1);
}

void ViFc::TakeFrame(std::span<const uint8_t> frame) {
  currentFrame = frame;
  developed_ = nullptr;
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (frame.size() < n) throw BaseFcException("ViFc", __LINE__, 225, 0, "frame too short");
  int16_t* image = ImageRow0();
  preDecomp.Apply8(image, frame.data(), n, 0);
  if (fpnEnabled && fpnFilter) fpnFilter->Apply(image, image, frameHeight, frameWidth, fpnBlackOffset);
  post.Apply(image, image, n, 0);
}

void ViFc::SetImage(std::span<const uint8_t> frame) {
  TakeFrame(frame);
  MirrorBorders();
  if (bayerEnabled) DevelopPlanes();
}

void ViFc::Deliver(uint8_t* bits, const uint8_t* src) {
  const std::string type = DeviceType();
  if (type == "vi  ")
    DoubleRows(bits, src);
  else if (type == "ZR2 ")
    StretchVertically(bits, src);
  else
    throw BaseFcException("ViFc", __LINE__, 213, 0, "ViFc::Unknown Device Type.");
}

void ViFc::conv(uint8_t* bits) {
  DevelopRows(viFsz.GetGainStepValues(0)[0] & 0x7F);
  Deliver(bits, stretchBuffer.data());
}

bool ViFc::DecodeFrameTo(std::span<int16_t> target) {
  const size_t n = static_cast<size_t>(frameWidth) * frameHeight;
  if (target.size() < n || currentFrame.size() < n) return false;
  preDecomp.Apply8(target.data(), currentFrame.data(), n, 0);
  if (fpnFilter) fpnFilter->Apply(target.data(), target.data(), frameHeight, frameWidth, 0);
  return true;
}

// ---- over Develix ----

namespace {
SDCFeatures ViFeatures() {
  SDCFeatures f;
  f.name = "ViSDCFc";
  return f;
}
}  // namespace

ViSDCFc::ViSDCFc(const FcSections& sections, int interp)
    : SDCFc<ViFc>(ViFeatures(), 30, interp, sections, 1) {
  kind = 6;
}

void ViSDCFc::init() {
  OpenContext(74);
  const std::string type = DeviceType();
  if (type != "vi  " && type != "ZR2 ")
    throw BaseFcException("ViSDCFc", 93, 213, errno, "Not support Device Type!");
  OpenHandle(type == "vi  " ? 3 : 4, 98);
  ApplyInterpolation(1002);
  Checked([&] {
    ViFc::init();
    post.outMax = static_cast<int16_t>(post.outMax * 2);
    post.ScaleEntries(2.0);
    SendFrameGeometry(IsMonochrome() ? 3 : 2);
    if (p_sdp_set_filter_ptn) Check("sdp_set_filter_ptn", p_sdp_set_filter_ptn(handle, FilterPattern()));
    FillBitmapHeader();
    ConvertPresets();
    ApplyRecordedWB();
  });
  if (p_sdp_set_dsp_param) {
    const std::array<uint8_t, 512> block = BuildViDspBlock(viPlay, viFsz);
    p_sdp_set_dsp_param(handle, block.data());
  }
  initialised = true;
}

void ViSDCFc::SetImage(std::span<const uint8_t> frame) {
  Trace("ViSDCFc::SetImage()\n");
  TakeFrame(frame);
}

void ViSDCFc::conv(uint8_t* bits) {
  Trace("ViSDCFc::conv()\n");
  BitmapInfoHeader header = bitmapHeader;
  header.biWidth = convWidth;
  header.biHeight = convHeight;
  const int32_t result = p_sdp_sd2dib(handle, Raw(), &header, stretchBuffer.data());
  Trace("        sdp_sd2dib(bmp.biWidth=%d, bmp.biHeight=%d)\n", header.biWidth, header.biHeight);
  if (result != 0) throw BaseFcException("ViSDCFc", __LINE__, 218, result, "sdp_sd2dib error!");
  Deliver(bits, stretchBuffer.data());
}

}  // namespace jd_pkvd_fc
