#include "fcdl/CnvPrmsStr.h"

#include <cstdio>

#include "fcdl/FrameInfo.h"
#include "fcdl/InfoTexts.h"
#include "fcdl/PkvHedBuf.h"

namespace fcdl {

namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  char text[128];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

std::string Int(long long v) { return Format("%lld", v); }

int LastTransferring(const JdGnBlks& blocks) {
  int found = -1;
  for (int b = 0; b < blocks.BlockCount(); ++b)
    if (blocks.Transferred(b) != 0) found = b;
  return found;
}

}  // namespace

std::string cnv_prms_str::Text() const {
  std::string text = "[CONV_PARAM]\n";
  for (const Entry& e : entries_) {
    if (e.key != "BEGIN_FRAME" && e.key != "BEG_TIME") text += e.key + "=";
    text += e.value + "\n";
  }
  return text;
}

jdcnv_prms_str::jdcnv_prms_str(const ConvTextSources& s) : cnv_prms_str(s) {
  const FcTextParams& p = s.params;
  const CPkvHedBuf* header = s.header;
  const auto* play = header ? header->GetPlay() : nullptr;
  const auto* fsz = header ? header->GetFsz() : nullptr;
  const ColourSettings colour = s.colour.value_or(ColourSettings{});
  const bool grey = IsGreyOutput(p.FcFileType);
  const int32_t height = fsz ? fsz->GetHeight() : 0;
  const int32_t rate = fsz ? static_cast<int32_t>(fsz->GetFrameRate()) : 0;

  Add("RESIZE_SEL", Int(p.FcResizeType));
  Add("CUT_SEL", p.FcCutSw ? "1" : "0");
  Add("CRECT_X", Int(p.FcCutX));
  Add("CRECT_Y", Int(p.FcCutY));
  Add("CRECT_BL0_X", Int(p.FcCutX));
  Add("CRECT_BL0_Y", Int(int64_t{height} - p.FcCutH - p.FcCutY));
  Add("CRECT_H", Int(p.FcCutH));
  Add("CRECT_W", Int(p.FcCutW));
  Add("SI_TYPE", Int(p.FcSiType));
  Add("SI_REC_COMMENT", p.FcSiComment ? "1" : "0");
  Add("SI_FRAME_TYPE", Int(p.FcSiFrmType));
  Add("SI_FONTSIZE_TYPE", Int(p.FcSiFontSize));
  Add("BEGIN_FRAME", RangeBlock());
  Add("FILE_TYPE", s.extension.empty() ? OutputExtension(p.FcFileType) : s.extension);
  Add("VIDEO_CODEC", s.codecDescription);
  Add("FCC_HANDLER", Format("%lu", static_cast<unsigned long>(p.FcAviFcc)));
  Add("QUALITY", Int(p.FcAviQuality));
  Add("COMP_KEYFRM", Int(p.FcAviKeyFrm));
  Add("COMP_BPS", Int(p.FcAviBPS));
  Add("COMP_STATE", p.FcAviCompState);
  // The segment the recording was made in: the general section's segment-selection byte.
  const auto* gen = header ? header->GetGen() : nullptr;
  Add("SEG_SEL", Int(gen ? gen->GetDualRecMode() : 0));
  const int gain = play ? play->GetGain() : 0;
  Add("GAIN_SEL", gain == 6 ? "6" : gain == 12 ? "12" : "0");
  Add("GAMMA_SEL", Int(play ? play->GetGamma() : -1));
  Add("ENH_SEL", Int(play ? play->GetEnhance() : -1));
  Add("WB_SEL", Int(colour.wbSel));
  Add("CHROMA", Int(grey || !play ? 0 : play->GetChroma()));
  Add("KNEE", Int(play ? play->GetKnee() : 0));
  Add("LPF_ENB", colour.lpf ? "1" : "0");
  Add("CHGAIN_NUM", Int(grey ? 0 : colour.chromaGain));
  Add("CHGAIN_DENOM", "100");
  Add("HUE", Int(colour.hue));
  Add("CONTRAST", Int(colour.contrast));
  Add("BRIGHTNESS", Int(colour.brightness));
  Add("GAMMA_COEFF", "-1.00");
  Add("ENH_IDX", "-1");
  Add("LPF_IDX", "-1");
  const int lut = play ? play->GetLutSel() : 0;
  Add("LUT_SEL", lut == 1 ? "LINEAR" : lut == 2 ? "CUSTOM" : "NORMAL");
  Add("CONVERT_TYPE", Int(p.FcType));
  Add("CONVERT_ANGLE", Int(s.angle));
  Add("TB_REVERS", Int(s.mirror & 1));
  Add("LR_REVERS", Int((s.mirror >> 1) & 1));
  const std::string r = Format("%.7f", colour.wbRed), b = Format("%.7f", colour.wbBlue);
  std::string g = Format("%.7f", colour.wbGreen);
  const size_t used = (9 + 1 + r.size() + 1) + (9 + 1 + b.size() + 1) + (9 + 1 + g.size() + 1);
  if (used < kWhiteBalanceBlock) g.append(kWhiteBalanceBlock - used, ' ');
  Add("WB_YRGAIN", r);
  Add("WB_YBGAIN", b);
  Add("WB_YGGAIN", g);
  Add("SOFT_MJPEG", p.FcAviSoftMjpg ? "1" : "0");
  Add("AVI_FPS_SCALE", Int(p.FcAviFpsScale));
  Add("AVI_FPS_RATE", Int(p.FcAviFpsRate));
  Add("INPUT_BLACK_LEVEL", Int(16 - colour.inputBlackLevel));
  Add("RGB_MATRIX", Int(colour.matrixCorrect));
  const int64_t pass = p.FcConvPps;
  Add("FRAME_RATE", Int(pass != 0 && pass <= rate ? pass : rate));
  Add("AVI_CONV_TYPE", "2");
  Add("BPC", IsSixteenBitOutput(p.FcFileType) ? "16" : "8");
  Add("CH_COUNT", grey || p.FcFileType == 6 ? "1" : "3");
  Add("IMAGE_TYPE", p.FcFileType == 6 ? "RAW2" : grey ? "BW" : "RGB");
}

std::string jdcnv_prms_str::RangeBlock() const {
  const CPkvHedBuf* header = sources_.header;
  if (header == nullptr || !header->blocks || header->GetPlay() == nullptr) return {};
  const JdGnBlks& blocks = *header->blocks;
  JdFrameInfo info;
  info.Bind(header->GetGen(), header->GetPlay(), header->GetFsz(), header->etime.get(), header->blocks.get());
  const auto elapsed = [&](int block, int32_t frame) {
    info.SetPosition(block, frame);
    info.Update(false);
    return OffsetText(info.GetElapsed());
  };
  const auto single = [&](int firstBlock, int32_t first, int lastBlock, int32_t last) {
    return "BEGIN_FRAME=" + NumberText(first) + "\nEND_FRAME=" + NumberText(last) +
           "\nBEG_TIME=" + elapsed(firstBlock, first) + "\nEND_TIME=" + elapsed(lastBlock, last) + "\n";
  };
  int32_t first = 0, last = -1;
  switch (header->GetPlay()->GetRecMethod()) {
    case 2: {
      const int a = blocks.NextTransferred(0), z = LastTransferring(blocks);
      if (a < 0) break;
      int32_t unused = 0;
      blocks.TransferRange(a, first, unused);
      blocks.TransferRange(z, unused, last);
      return single(a, first, z, last);
    }
    case 3:
    case 4: {
      std::string text;
      for (int i = 0; i < blocks.BlockCount(); ++i) {
        if (blocks.Transferred(i) == 0) continue;
        blocks.TransferRange(i, first, last);
        const unsigned long n = static_cast<unsigned long>(i) + 1;
        // The end time is read in block 0, as the recorded frame numbers run on across the
        // blocks of these recordings.
        text += Format("BEGIN_FRAME%lu=", n) + NumberText(first) + "\n" + Format("END_FRAME%lu=", n) +
                NumberText(last) + "\n" + Format("BEGIN_TIME%lu=", n) + elapsed(i, first) + "\n" +
                Format("END_TIME%lu=", n) + elapsed(0, last) + "\n";
      }
      return text;
    }
    default: break;
  }
  blocks.TransferRange(0, first, last);
  return single(0, first, 0, last);
}

}  // namespace fcdl
