#include "zelov56/FcDL/CnvPrmsText.h"

#include <cstdint>
#include <algorithm>
#include <cstdio>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "zelov56/FcDL/PkvFcBase.h"
#include "zelov56/FcDL/WkPkvProp.h"
#include "zelov56/Util/CamDateTime.h"

namespace zelov56 {

namespace {

std::string D(int64_t v) { return std::to_string(v); }

std::string Gain(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.7f", v);
  return text;
}

bool Grey(int32_t t) { return t == 1 || t == 3 || t == 7 || t == 10; }

// The relative time of a frame as "%c%u.%.3u%.3u" (one more digit above 1000000 fps), computed
// without stamps on a time base of 0 and three rounding digits; the frame information's state
// is restored afterwards.
std::string FrameTime(const CPkvFcBase& c, int32_t block, int32_t frame) {
  CMclFc& e = c.Engine();
  WkFrmInfo& info = e.info;
  const bool stamps = info.stampsPresent;
  const int base = info.GetTimeBase(), digits = info.GetRoundingDigits();
  info.stampsPresent = false;
  info.SetTimeBase(0);
  info.SetRoundingDigits(3);
  info.SetFrame(block, frame, nullptr, nullptr, nullptr, e.Header()->blocks.get(), false);
  info.Compute(false);
  const int64_t t = info.GetRelativeTime();
  info.stampsPresent = stamps;
  info.SetTimeBase(base);
  info.SetRoundingDigits(digits);
  return FormatNsOffsetByRate(t, e.Header()->GetWkFsz()->GetFrameRate());
}

// The rate of the recording's frames before any conversion rate: the camera's rate, halved for
// a DUAL recording, whose two channels share it; a DUAL channel that runs at a divided rate of
// its own (the segment the general section selects) has that one, 1 when below 1.
uint32_t WkCnvRecordingRate(const Wk1PkvHed& h) {
  const auto* fsz = h.GetWkFsz();
  uint32_t r = fsz ? fsz->GetFrameRate() : 0;
  const auto* play = h.GetWkPlay();
  if (!play || !play->IsDual()) return r;
  r /= 2;
  const auto* gen = h.GetWkGen();
  const double sub = play->GetDualRecRate(gen ? gen->GetDualRecMode() : 0);
  if (sub > 0) r = sub < 1 ? 1 : static_cast<uint32_t>(sub);
  return r;
}

}  // namespace

int32_t OutputFrameRate(uint32_t rate, uint32_t pps) {
  if (pps != 0 && rate >= pps) rate = pps;
  return static_cast<int32_t>(rate);
}

std::string qvcnv_prms_str::BlockRangeText(const CPkvFcBase& c) {
  const WkGnBlks* blocks = c.Header()->blocks.get();
  if (!blocks) return "";
  const auto* play = c.Header()->GetWkPlay();
  const int mode = play ? play->GetRecMethodCode() : 0;
  std::string text;
  char line[96];
  // Multi-block recordings: one group of lines per block that holds frames.
  if ((mode >= 9 && mode <= 12) || (mode >= 14 && mode <= 19)) {
    for (int32_t i = 0; i < blocks->GetBlockCount(); ++i) {
      if (blocks->GetSaveFrameCount(i) <= 0) continue;
      const auto [f1, f2] = blocks->GetSaveRange(i);
      const unsigned long n = static_cast<unsigned long>(i + 1);
      std::snprintf(line, sizeof line, "BEGIN_FRAME%lu=%ld\nEND_FRAME%lu=%ld\n", n, long(f1), n, long(f2));
      text += line;
      text += "BEGIN_TIME" + std::to_string(n) + "=" + FrameTime(c, i, f1) + "\n";
      text += "END_TIME" + std::to_string(n) + "=" + FrameTime(c, i, f2) + "\n";
    }
    return text;
  }
  // Burst and linear recordings: one span from the first block with frames to the last; any
  // other mode: block 0's save range.
  int32_t b1 = 0, b2 = 0;
  if (mode == 6 || mode == 7 || mode == 8 || mode == 20) {
    b1 = std::max(blocks->NextSaveBlock(0), 0);
    b2 = b1;
    for (int32_t i = b1; i < blocks->GetBlockCount(); ++i)
      if (blocks->GetSaveFrameCount(i) > 0) b2 = i;
  }
  const int32_t f1 = blocks->GetSaveRange(b1).first, f2 = blocks->GetSaveRange(b2).second;
  std::snprintf(line, sizeof line, "BEGIN_FRAME=%ld\nEND_FRAME=%ld\n", long(f1), long(f2));
  return line + ("BEGIN_TIME=" + FrameTime(c, b1, f1) + "\nEND_TIME=" + FrameTime(c, b2, f2));
}

qvcnv_prms_str::qvcnv_prms_str(const CPkvFcBase& c) : cnv_prms_str(none_) {
  const CFcParams& p = c.Params();
  const Wk1PkvHed& h = *c.Header();
  const auto& play = *h.GetWkPlay();
  const auto& fsz = *h.GetWkFsz();
  const jd_pkvd_fc::BaseFc* fc = c.Engine().Engine();
  const int32_t t = p.FcFileType;
  const bool grey = Grey(t);
  Add("RESIZE_SEL", D(p.FcResizeType));
  Add("CUT_SEL", D(p.FcCutSw ? 1 : 0));
  Add("CRECT_X", D(p.FcCutX));
  Add("CRECT_Y", D(p.FcCutY));
  Add("CRECT_BL0_X", D(p.FcCutX));
  Add("CRECT_BL0_Y", D(int64_t(fsz.GetHeight()) - p.FcCutH - p.FcCutY));
  Add("CRECT_H", D(p.FcCutH));
  Add("CRECT_W", D(p.FcCutW));
  Add("SI_TYPE", D(p.FcSiType));
  Add("SI_REC_COMMENT", D(p.FcSiComment ? 1 : 0));
  Add("SI_FRAME_TYPE", D(p.FcSiFrmType));
  Add("SI_FONTSIZE_TYPE", D(p.FcSiFontSize));
  Add("BEGIN_FRAME", BlockRangeText(c));
  Add("FILE_TYPE", c.Writer() ? c.Writer()->Extension() : std::string());
  std::string codec;
  CodecName(p.FcAviFcc, codec);
  Add("VIDEO_CODEC", codec);
  Add("FCC_HANDLER", std::to_string(static_cast<unsigned long>(p.FcAviFcc)));
  Add("QUALITY", D(p.FcAviQuality));
  Add("COMP_KEYFRM", D(p.FcAviKeyFrm));
  Add("COMP_BPS", D(p.FcAviBPS));
  Add("COMP_STATE", p.FcAviCompState);
  const auto* gen = h.GetWkGen();
  Add("SEG_SEL", D(gen ? gen->GetDualRecMode() & 0xFF : 0));
  const int16_t gain = play.GetGain();
  Add("GAIN_SEL", gain == 6 ? "NORMAL" : gain == 12 ? "HIGH" : "LOW");
  Add("GAMMA_SEL", D(play.GetGamma()));
  Add("ENH_SEL", D(play.GetEnhance()));
  Add("WB_SEL", D(fc ? fc->wbSel : 0));
  Add("CHROMA", D(grey ? 0 : play.GetChroma()));
  Add("KNEE", D(play.GetKnee()));
  Add("LPF_ENB", D(fc && const_cast<jd_pkvd_fc::BaseFc*>(fc)->IsEnableLPF() ? 1 : 0));
  Add("CHGAIN_NUM", D(grey || !fc ? 0 : fc->chromaGain));
  Add("CHGAIN_DENOM", "100");
  Add("HUE", D(fc ? fc->hue : 0));
  Add("CONTRAST", D(fc ? fc->contrast : 0));
  Add("BRIGHTNESS", D(fc ? fc->brightness : 0));
  Add("GAMMA_COEFF", "-1.00");
  Add("ENH_IDX", "-1");
  Add("LPF_IDX", "-1");
  const int16_t lut = play.GetLutSel();
  Add("LUT_SEL", lut == 1 ? "LINEAR" : lut == 2 ? "CUSTOM" : lut == 3 ? "TABLE" : "NORMAL");
  int lutMin = 0, lutMax = 0, lutGamma = 0;
  if (fc) const_cast<jd_pkvd_fc::BaseFc*>(fc)->GetCustomLut(lutMin, lutMax, lutGamma);
  Add("CUSTOM_LUT_MIN", D(lutMin));
  Add("CUSTOM_LUT_MAX", D(lutMax));
  Add("CUSTOM_LUT_GAMMA", D(lutGamma));
  Add("CONVERT_TYPE", D(p.FcType));
  Add("CONVERT_ANGLE", D(static_cast<uint16_t>(play.GetLiveRotate())));
  Add("TB_REVERS", D(play.GetLiveFlip() & 1));
  Add("LR_REVERS", D((play.GetLiveFlip() >> 1) & 1));
  const jd_pkvd_fc::WBParam wb = fc ? fc->wbPreset[static_cast<size_t>(fc->wbSel) & 7] : jd_pkvd_fc::WBParam{};
  const std::string r = "WB_YRGAIN=" + Gain(wb.red) + "\n", b = "WB_YBGAIN=" + Gain(wb.blue) + "\n";
  std::string g = Gain(wb.green);
  const size_t used = r.size() + b.size() + std::string("WB_YGGAIN=").size() + g.size() + 1;
  if (used < kWhiteBalanceArea) g.append(kWhiteBalanceArea - used, ' ');
  Add("WB_YRGAIN", Gain(wb.red));
  Add("WB_YBGAIN", Gain(wb.blue));
  Add("WB_YGGAIN", g);
  Add("SOFT_MJPEG", D(p.FcAviSoftMjpg ? 1 : 0));
  Add("AVI_FPS_SCALE", D(p.FcAviFpsScale));
  Add("AVI_FPS_RATE", D(p.FcAviFpsRate));
  Add("INPUT_BLACK_LEVEL", D(16 - (fc ? int(fc->fpnBlackOffset) : 0)));
  Add("RGB_MATRIX", D(fc ? fc->matrixCorrect : 0));
  Add("FRAME_RATE", D(OutputFrameRate(WkCnvRecordingRate(h), p.FcConvPps)));
  Add("AVI_CONV_TYPE", "2");
  Add("BPC", D(t == 6 || t == 7 || t == 8 ? 16 : 8));
  Add("CH_COUNT", D(t == 1 || t == 3 || t == 6 || t == 7 || t == 10 ? 1 : 3));
  Add("IMAGE_TYPE", grey ? "BW" : t == 6 ? "RAW2" : "RGB");
}

namespace {

// Frame numbers in the converted sequence when the conversion rate thins the recording; a
// first frame that falls between two converted ones counts from the next.
struct ConvertedNumbers {
  ConvertedNumbers(const Wk1PkvHed& h, const CFcParams& p)
      : blocks(h.blocks.get()), rate(h.GetWkFsz() ? h.GetWkFsz()->GetFrameRate() : 0), pps(p.FcConvPps) {}
  bool Thinned() const { return blocks && pps != 0 && pps < rate; }
  int32_t Last(int32_t f, int32_t i) const {
    return Thinned() ? ScaleDownInBlocks(f, int32_t(rate), int32_t(pps), i, *blocks) : f;
  }
  int32_t First(int32_t f, int32_t i) const {
    if (!Thinned()) return f;
    const int32_t g = ScaleDownInBlocks(f, int32_t(rate), int32_t(pps), i, *blocks);
    return g < INT32_MAX && ScaleUpInBlocks(g, int32_t(rate), int32_t(pps), i, *blocks) < f ? g + 1 : g;
  }
  const WkGnBlks* blocks;
  uint32_t rate, pps;
};

// Burst and linear recordings count their frames on across the blocks.
bool SpansBlocks(const Wk1PkvHed& h) {
  const auto* play = h.GetWkPlay();
  const int16_t kind = play ? play->GetTriggerMode() : 0;
  return kind == 4 || kind == 5;
}

}  // namespace

std::string CCreatePropety::FileTypeText(const std::string& extension) { return "File Type : ." + extension; }

std::string CCreatePropety::FrameRateText(const Wk1PkvHed& h, const CFcParams& p) {
  return "Frame_Rate: " + std::to_string(OutputFrameRate(WkCnvRecordingRate(h), p.FcConvPps));
}

std::string CCreatePropety::ConversionRangeText(const Wk1PkvHed& h, const CFcParams& p) {
  const ConvertedNumbers n(h, p);
  const WkGnBlks* blocks = n.blocks;
  const int32_t count = blocks ? blocks->GetBlockCount() : 0;
  char line[96];
  if (SpansBlocks(h)) {
    const int32_t b1 = blocks ? blocks->NextSaveBlock(0) : -1;
    int32_t b2 = b1;
    for (int32_t i = std::max(b1, 0); i < count; ++i)
      if (blocks->GetSaveFrameCount(i) > 0) b2 = i;
    const long f1 = b1 >= 0 ? n.First(blocks->GetSaveRange(b1).first, b1) : 0;
    const long f2 = b2 >= 0 ? n.Last(blocks->GetSaveRange(b2).second, b2) : -1;
    std::snprintf(line, sizeof line, "%s %ld  -> %ld", "Conversion Range :", f1, f2);
    return line;
  }
  std::string text;
  for (int32_t i = 0; i < count; ++i) {
    if (blocks->GetSaveFrameCount(i) <= 0) continue;
    const auto [f1, f2] = blocks->GetSaveRange(i);
    text += i == 0 ? std::string("Conversion Range : ") : "\nConversion Range" + std::to_string(i + 1) + " : ";
    std::snprintf(line, sizeof line, "%s%d  -> %d", "", int(n.First(f1, i)), int(n.Last(f2, i)));
    text += line;
  }
  return text;
}

std::string CCreatePropety::BlockInfoText(const Wk1PkvHed& h, const CFcParams& p) {
  const ConvertedNumbers n(h, p);
  const int32_t count = n.blocks ? n.blocks->GetBlockCount() : 0;
  std::string text = "ConversionBlockInfo :" + std::to_string(count);
  char line[96];
  for (int32_t i = 0; i < count; ++i) {
    const bool has = n.blocks->GetSaveFrameCount(i) > 0;
    const auto [f1, f2] = has ? n.blocks->GetSaveRange(i) : std::pair<int32_t, int32_t>{0, -1};
    std::snprintf(line, sizeof line, "/%d %ld..%ld", int(i), long(has ? n.First(f1, i) : 0), long(has ? n.Last(f2, i) : -1));
    text += line;
  }
  return text;
}

std::string CCreatePropety::FileT0Text(const Wk1PkvHed& h) {
  std::string text = "File T0 :0";
  const WkGnBlks* blocks = h.blocks.get();
  if (SpansBlocks(h) || !blocks) return text;
  for (int32_t i = 1; i < blocks->GetBlockCount(); ++i)
    if (blocks->GetSaveFrameCount(i) > 0) text += "\nFile T0 " + std::to_string(i + 1) + " :0";
  return text;
}

std::string CCreatePropety::MakeText(const std::string& extension, const Wk1PkvHed& h, const CFcParams& p) {
  return FileTypeText(extension) + "\n" + FrameRateText(h, p) + "\n" + ConversionRangeText(h, p) + "\n" +
         BlockInfoText(h, p) + "\n" + FileT0Text(h);
}

std::string CCreateChunkProp::MakeText(const std::string& extension, const Wk1PkvHed& h, const CFcParams& p) {
  return FileTypeText(extension) + "\n" + FrameRateText(h, p) + "\n" + ConversionRangeText(h, p) + "\n" +
         BlockInfoText(h, p) + "\n";
}

std::string FileInformationText(const CPkvFcBase& c, bool chunkForm) {
  if (!c.Header()) return {};
  const std::string ext = c.Writer() ? c.Writer()->Extension() : std::string();
  return chunkForm ? CCreateChunkProp().MakeText(ext, *c.Header(), c.Params())
                   : CCreatePropety().MakeText(ext, *c.Header(), c.Params());
}

std::string ConversionInfoText(const CPkvFcBase& c, bool chunkForm) {
  if (!c.Header() || !c.Header()->GetWkPlay() || !c.Header()->GetWkFsz()) return {};
  CPkvCnvInfoWk text;
  text.SetChunkForm(chunkForm);
  // The frame size the text names is the recording's, before any cut, resize or turn.
  const fcdl::CDispImgSize* display = c.Engine().display.get();
  if (!display) return text.MakeTextFor(c, c.OutputWidth(), c.OutputHeight());
  return text.MakeTextFor(c, display->baseWidth, display->baseHeight);
}

}  // namespace zelov56
