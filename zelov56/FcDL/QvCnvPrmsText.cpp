#include "zelov56/FcDL/QvCnvPrmsText.h"

#include <algorithm>
#include <cstdio>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvPkvdHedBuf.h"
#include "zelov56/FcDL/QvPlayValues.h"

namespace zelov56 {

namespace {

std::string QvCnvNumber(int64_t v) { return std::to_string(v); }

std::string QvCnvGain(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.7f", v);
  return text;
}

// Output types: monochrome, and 16 bits a channel.
bool QvCnvMono(int32_t t) { return t == 1 || t == 3 || t == 7 || t == 10; }
bool QvCnvWide(int32_t t) { return t == 6 || t == 7 || t == 8; }

// Custom-LUT words of the play section (minimum, maximum, gamma).
constexpr size_t kQvCustomLutAt = 1740;

// The frame's time in microseconds from its reference, without stamps or second reference.
int64_t QvCnvFrameTime(QvFrameInfo& info, const QvGnBlks& blocks, int32_t block, int32_t frame) {
  info.SetFrame(block, frame, nullptr, nullptr, nullptr, &blocks, 0);
  info.Compute(false);
  return info.Difference();
}

}  // namespace

std::string QvCnvPrmsStr::TimeText(int64_t us, int digits) {
  const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
  char text[48];
  std::snprintf(text, sizeof text, "%c%.*llu.%.6llu", us < 0 ? '-' : '+', digits,
                static_cast<unsigned long long>(a / 1000000), static_cast<unsigned long long>(a % 1000000));
  return text;
}

std::string QvCnvPrmsStr::RangeText(const QvPkvHed& header, QvFrameInfo& info) {
  const QvGnBlks* blocks = header.GetBlocks();
  const jd_pkvd_fc::QvPlay* play = header.GetQvPlay();
  if (blocks == nullptr || play == nullptr) return {};
  const bool stamps = info.StampsUsable(), second = info.UseSecondReference();
  info.SetStampsUsable(false);
  info.SetUseSecondReference(false);
  const int mode = QvPlayValues(*play).RecordMode();
  std::string text;
  char line[96];
  if (mode >= 9 && mode <= 12) {
    for (int32_t i = 0; i < blocks->BlockCount(); ++i) {
      if (blocks->RecordedCount(i) == 0) continue;
      const auto [f1, f2] = blocks->RecordedRange(i);
      const unsigned long n = static_cast<unsigned long>(i + 1);
      std::snprintf(line, sizeof line, "BEGIN_FRAME%lu=%ld\nEND_FRAME%lu=%ld\n", n, long(f1), n, long(f2));
      text += line;
      text += "BEGIN_TIME" + std::to_string(n) + "=" + TimeText(QvCnvFrameTime(info, *blocks, i, f1), 4) + "\n";
      text += "END_TIME" + std::to_string(n) + "=" + TimeText(QvCnvFrameTime(info, *blocks, i, f2), 4) + "\n";
    }
  } else {
    int32_t b1 = 0, b2 = 0;
    if (mode >= 6 && mode <= 8) {
      b1 = std::max(blocks->FirstRecorded(0), 0);
      b2 = b1;
      for (int32_t i = b1; i < blocks->BlockCount(); ++i)
        if (blocks->RecordedCount(i) != 0) b2 = i;
    }
    const int32_t f1 = blocks->RecordedRange(b1).first, f2 = blocks->RecordedRange(b2).second;
    std::snprintf(line, sizeof line, "BEGIN_FRAME=%ld\nEND_FRAME=%ld\n", long(f1), long(f2));
    text = line;
    text += "BEGIN_TIME=" + TimeText(QvCnvFrameTime(info, *blocks, b1, f1), 1) + "\n";
    text += "END_TIME=" + TimeText(QvCnvFrameTime(info, *blocks, b2, f2), 1);
  }
  info.SetStampsUsable(stamps);
  info.SetUseSecondReference(second);
  return text;
}

QvCnvPrmsStr::QvCnvPrmsStr(const QvCnvSources& s) : cnv_prms_str(none_) {
  if (s.params == nullptr || s.header == nullptr || !s.header->complete || s.info == nullptr) return;
  const jd_pkvd_fc::QvPlay* play = s.header->GetQvPlay();
  const jd_pkvd_fc::QvFsz* fsz = s.header->GetQvFsz();
  if (play == nullptr || fsz == nullptr) return;
  const CFcParams& p = *s.params;
  const jd_pkvd_fc::BaseFc* fc = s.colour;
  const jd_pkvd_fc::SectionRecord& r = play->GetRecord();
  const int32_t t = p.FcFileType;
  const bool mono = QvCnvMono(t);
  Add("RESIZE_SEL", QvCnvNumber(p.FcResizeType));
  Add("CUT_SEL", QvCnvNumber(p.FcCutSw ? 1 : 0));
  Add("CRECT_X", QvCnvNumber(p.FcCutX));
  Add("CRECT_Y", QvCnvNumber(p.FcCutY));
  Add("CRECT_BL0_X", QvCnvNumber(p.FcCutX));
  Add("CRECT_BL0_Y", QvCnvNumber(int64_t(fsz->GetHeight()) - p.FcCutH - p.FcCutY));
  Add("CRECT_H", QvCnvNumber(p.FcCutH));
  Add("CRECT_W", QvCnvNumber(p.FcCutW));
  Add("SI_TYPE", QvCnvNumber(p.FcSiType));
  Add("SI_REC_COMMENT", QvCnvNumber(p.FcSiComment ? 1 : 0));
  Add("SI_FRAME_TYPE", QvCnvNumber(p.FcSiFrmType));
  Add("SI_FONTSIZE_TYPE", QvCnvNumber(p.FcSiFontSize));
  Add("BEGIN_FRAME", RangeText(*s.header, *s.info));
  Add("FILE_TYPE", s.fileType);
  std::string codec;
  CodecName(p.FcAviFcc, codec, ServerConfig::V5());
  Add("VIDEO_CODEC", codec);
  Add("FCC_HANDLER", std::to_string(static_cast<unsigned long>(p.FcAviFcc)));
  Add("QUALITY", QvCnvNumber(p.FcAviQuality));
  Add("COMP_KEYFRM", QvCnvNumber(p.FcAviKeyFrm));
  Add("COMP_BPS", QvCnvNumber(p.FcAviBPS));
  Add("COMP_STATE", p.FcAviCompState);
  // The general section's segment selection (its dual-recording byte, as in the WK record).
  const jd_pkvd_fc::QvGen* gen = s.header->GetQvGen();
  Add("SEG_SEL", QvCnvNumber(gen ? gen->GetDualRecMode() : 0));
  const int16_t gain = play->GetGain();
  Add("GAIN_SEL", gain == 6 ? "NORMAL" : gain == 12 ? "HIGH" : "LOW");
  Add("GAMMA_SEL", QvCnvNumber(play->GetGamma()));
  Add("ENH_SEL", QvCnvNumber(play->GetEnhance()));
  Add("WB_SEL", QvCnvNumber(fc ? fc->wbSel : 0));
  Add("CHROMA", QvCnvNumber(mono ? 0 : play->GetChroma()));
  Add("KNEE", QvCnvNumber(play->GetKnee()));
  Add("LPF_ENB", QvCnvNumber(fc && const_cast<jd_pkvd_fc::BaseFc*>(fc)->IsEnableLPF() ? 1 : 0));
  Add("CHGAIN_NUM", QvCnvNumber(mono || !fc ? 0 : fc->chromaGain));
  Add("CHGAIN_DENOM", "100");
  Add("HUE", QvCnvNumber(fc ? fc->hue : 0));
  Add("CONTRAST", QvCnvNumber(fc ? fc->contrast : 0));
  Add("BRIGHTNESS", QvCnvNumber(fc ? fc->brightness : 0));
  Add("GAMMA_COEFF", "-1.00");
  Add("ENH_IDX", "-1");
  Add("LPF_IDX", "-1");
  const int16_t lut = play->GetLutSel();
  Add("LUT_SEL", lut == 1 ? "LINEAR" : lut == 2 ? "CUSTOM" : "NORMAL");
  // The custom curve's ends count in 10-bit steps unless the recording is 12-bit.
  const int shift = fsz->GetPixelBitLength() == 12 ? 0 : 2;
  Add("CUSTOM_LUT_MIN", QvCnvNumber(r.U16(kQvCustomLutAt) >> shift));
  Add("CUSTOM_LUT_MAX", QvCnvNumber(r.U16(kQvCustomLutAt + 2) >> shift));
  Add("CUSTOM_LUT_GAMMA", QvCnvNumber(r.S16(kQvCustomLutAt + 4)));
  Add("CONVERT_TYPE", QvCnvNumber(p.FcType));
  Add("CONVERT_ANGLE", QvCnvNumber(static_cast<uint16_t>(play->GetLiveRotate())));
  Add("TB_REVERS", QvCnvNumber(play->GetLiveFlip() & 1));
  Add("LR_REVERS", QvCnvNumber((play->GetLiveFlip() >> 1) & 1));
  const jd_pkvd_fc::WBParam wb = fc ? fc->wbPreset[static_cast<size_t>(fc->wbSel) & 7] : jd_pkvd_fc::WBParam{};
  const std::string red = QvCnvGain(wb.red), blue = QvCnvGain(wb.blue);
  std::string green = QvCnvGain(wb.green);
  const size_t used = std::string("WB_YRGAIN=").size() + red.size() + 1 + std::string("WB_YBGAIN=").size() +
                      blue.size() + 1 + std::string("WB_YGGAIN=").size() + green.size() + 1;
  if (used < kWhiteBalanceArea) green.append(kWhiteBalanceArea - used, ' ');
  Add("WB_YRGAIN", red);
  Add("WB_YBGAIN", blue);
  Add("WB_YGGAIN", green);
  Add("SOFT_MJPEG", QvCnvNumber(p.FcAviSoftMjpg ? 1 : 0));
  Add("AVI_FPS_SCALE", QvCnvNumber(p.FcAviFpsScale));
  Add("AVI_FPS_RATE", QvCnvNumber(p.FcAviFpsRate));
  Add("INPUT_BLACK_LEVEL", QvCnvNumber(16 - (fc ? int(fc->fpnBlackOffset) : 0)));
  Add("RGB_MATRIX", QvCnvNumber(fc ? fc->matrixCorrect : 0));
  const uint32_t rate = fsz->GetFrameRate();
  Add("FRAME_RATE", QvCnvNumber(p.FcConvPps != 0 && rate >= p.FcConvPps ? p.FcConvPps : rate));
  Add("AVI_CONV_TYPE", "2");
  Add("BPC", QvCnvWide(t) ? "16" : "8");
  Add("CH_COUNT", mono || t == 6 ? "1" : "3");
  Add("IMAGE_TYPE", mono ? "BW" : t == 6 ? "RAW2" : "RGB");
}

}  // namespace zelov56
