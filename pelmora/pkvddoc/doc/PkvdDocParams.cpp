// The recorded-file document's settings exchanged with a conversion-parameter object (the
// ".fcv" file): the display settings of the document and the development settings of the
// conversion server.
#include <algorithm>
#include <cmath>

#include "pelmora/conversion/ConvParam.h"
#include "pelmora/docview/DocManager.h"
#include "pelmora/pkvddoc/doc/DocOptions.h"
#include "pelmora/pkvddoc/doc/PkvdDoc.h"
#include "pelmora/settings/AppOptions.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pelmora {

namespace {

const char* const kLutNames[] = {"NORMAL", "LINEAR", "CUSTOM", "TABLE"};

}  // namespace

// Brightness on the server's ±1024 scale as percent, rounded away from zero, and back.
int16_t BrightnessPercent(int16_t value) {
  const double percent = value / 1024.0 * 100.0;
  return static_cast<int16_t>(value >= 0 ? percent + 0.555 : percent - 0.555);
}

int16_t BrightnessFromPercent(int16_t percent) { return static_cast<int16_t>(percent * 1024 / 100); }

int CPkvdDoc::FillConvParam(CConvParam& param, bool fullForm) {
  const AppOptions* o = PkvdDocOptions();
  // Cut-out, superimpose, orientation and AVI.
  param.resizeSel = static_cast<int16_t>(geometry_.zoomPercent == 50 ? 1 : geometry_.zoomPercent == 25 ? 2 : 0);
  param.cutSel = static_cast<int16_t>(geometry_.cutOutMode);
  param.crectW = geometry_.cutOutWidth;
  param.crectH = geometry_.cutOutHeight;
  param.crectX = -geometry_.canvasOffset.x;
  param.crectY = -geometry_.canvasOffset.y;
  param.crectBl0X = -geometry_.canvasOffset.x;
  param.crectBl0Y = geometry_.zoomPercent * geometry_.GetDisplayHeight() / 100 + geometry_.canvasOffset.y -
                    geometry_.cutOutHeight;
  param.siType = static_cast<int16_t>(superimposeType_);
  if (o) param.spi = o->conversion.spi;
  param.siRecComment = commentDisplay_;
  param.siFrameType = static_cast<int16_t>(frameDisplayType_);
  param.siFontsizeType = static_cast<int16_t>(GetSuperimposeFontSize());
  param.convertAngle = static_cast<int16_t>(geometry_.rotation);
  param.tbRevers = static_cast<int16_t>(flipTopBottom != 0);
  param.lrRevers = static_cast<int16_t>(flipLeftRight != 0);
  param.softMjpeg = conversion.motionJpeg ? 1 : 0;
  param.fccHandler = conversion.motionJpeg ? CConvParam::kFccMjpg : conversion.fourcc;
  param.quality = conversion.quality;
  param.compKeyfrm = conversion.keyFrames;
  param.compBps = conversion.dataRate;
  param.compState = conversion.codecState;
  param.videoCodec = conversion.codecText;
  param.aviConvType = static_cast<int16_t>(conversion.avi2 ? 2 : 1);
  param.aviFpsScale = conversion.aviScale;
  param.aviFpsRate = conversion.aviRate;
  param.fileType = conversion.typeText;
  param.rangeFlag = fullForm ? 1 : (o ? o->conversion.saveRange : 0);
  // Ranges.
  const int32_t rate = GetFrameRate() > 0 ? GetFrameRate() : 1;
  if (blockList.kind == SBILIST::kMultiTrigger) {
    for (const SBIITEM& b : blockList.blocks) {
      if (b.blockNo < 0 || b.blockNo >= CConvParam::kBlockCount || !b.IsDownloadRangeValid()) continue;
      param.SetBlockBeginFrame(b.blockNo, b.dlStart);
      param.SetBlockEndFrame(b.blockNo, b.dlEnd);
      param.SetBlockBeginTime(b.blockNo, static_cast<double>(b.dlStart) / rate);
      param.SetBlockEndTime(b.blockNo, static_cast<double>(b.dlEnd) / rate);
    }
  } else if (blockList.kind == SBILIST::kBurst) {
    const FramePos start = GetStartPos(), end = GetEndPos();
    param.beginFrame = start.frame;
    param.endFrame = end.frame;
    param.SetBlockBeginTime(0, static_cast<double>(start.frame) / rate);
    param.SetBlockEndTime(0, static_cast<double>(end.frame) / rate);
  }
  // The server's development settings.
  if (opened_ && client_) {
    param.segSel = client_->GetCurrentSegment();
    param.gammaSel = client_->GetGamma();
    param.enhSel = client_->GetEnhance();
    param.wbSel = client_->GetWhiteBalance();
    param.chroma = sensorType == "BW" ? int16_t{0} : client_->GetChroma();
    param.knee = client_->GetKnee();
    param.lpfEnb = client_->GetEnableLPF();
    param.chgainNum = client_->GetChromaGainNum();
    param.chgainDenom = client_->GetChromaGainDenom();
    param.hue = client_->GetHue();
    param.contrast = client_->GetContrast();
    param.brightness = BrightnessPercent(client_->GetBrightness());
    param.SetGainSel(client_->GetGain(), client_->GetDrpType());
    param.convertType = client_->GetConversionClass();
    if (client_->GetWhiteBalance() == 0) {
      param.wbRGain = client_->GetWBGainR();
      param.wbBGain = client_->GetWBGainB();
      param.wbYRGain = client_->GetWBGainR2();
      param.wbYBGain = client_->GetWBGainB2();
      param.wbYGGain = client_->GetWBGainG2();
    }
    param.inputBlackLevel = client_->GetFPNBlackOffset();
    param.rgbMatrix = client_->GetRGBMatrixCorrect();
    const int16_t lut = client_->GetLutSel();
    param.SetLutSel(lut >= 0 && lut <= 3 ? lut : -1);
    if (lut == 2) {
      param.customLutMin = client_->GetCustomLutMin();
      param.customLutMax = client_->GetCustomLutMax();
      param.customLutGamma = client_->GetCustomLutGamma();
    }
  }
  // Frame rate and output type.
  param.frameRate = GetConversionFrameRate();
  param.imageType = conversion.imageType;
  param.chCount = static_cast<int16_t>(conversion.channels);
  const int depth = conversion.bitDepth;
  if (depth == 16) {
    // 16-bit raw output is written unturned and uncut.
    param.convertAngle = 0;
    param.tbRevers = param.lrRevers = 0;
    param.cutSel = 0;
  } else if (depth == 48) {
    param.tbRevers = param.lrRevers = 0;
    param.cutSel = 0;
  }
  param.bpc = static_cast<int16_t>(depth == 16 || depth == 48 ? 16 : 8);
  if (fullForm) {
    if (auto* cars = dynamic_cast<CConvCarsParam*>(&param)) {
      if (o) {
        cars->jpegSeqQuality = o->tumbleVox.quality;
        cars->frameTime = o->option.relativeTime;
        cars->spiImgSet = o->conversion.spiImgSet;
        cars->spiImgFilename = o->conversion.spiImgFilename;
        cars->spiImgSize = o->conversion.spiImgSize;
        cars->spiImgSWidth = o->conversion.spiImgSWidth;
        cars->spiImgMWidth = o->conversion.spiImgMWidth;
        cars->spiImgLWidth = o->conversion.spiImgLWidth;
        cars->spiImgPosition = o->conversion.spiImgPosition;
        cars->spiCornorPt = o->conversion.spiImgCornorPt;
        cars->siCommentPos = o->conversion.spiCommentPosition;
        cars->irigLockEvent2 = o->zelo.irigLockEvent2;
        cars->spiEventDebug = o->debug.spiEventDebug;
      }
      cars->awbFrameNo = awbSamplePos.frame;
      cars->nodeTitle = "NickName";
      cars->nodeName = baseName;
      cars->jobT0Offset = 0;
    }
  }
  return 1;
}

int CPkvdDoc::FillConvParamWithPresets(CConvParam& param) {
  if (!opened_ || !client_) return FillConvParam(param, false);
  const int16_t remembered = client_->GetWhiteBalance();
  client_->SetWhiteBalance(0);
  FillConvParam(param, false);
  client_->SetWhiteBalance(5);
  if (auto* tmp = dynamic_cast<CTmpConvParam*>(&param)) {
    tmp->wbAutoRGain = client_->GetWBGainR();
    tmp->wbAutoBGain = client_->GetWBGainB();
    tmp->wbAutoYRGain = client_->GetWBGainR2();
    tmp->wbAutoYBGain = client_->GetWBGainB2();
    tmp->wbAutoYGGain = client_->GetWBGainG2();
  }
  client_->SetWhiteBalance(remembered);
  param.wbSel = remembered;
  return 1;
}

void CPkvdDoc::ApplyParamToDocument(FramePos& out, const FramePos& pos, const CConvParam& param) {
  int16_t tb = 0, lr = 0, angle = 0, resize = 0, cut = 0;
  if (param.GetTbRevers(tb)) flipTopBottom = tb != 0 ? 1 : 0;
  if (param.GetLrRevers(lr)) flipLeftRight = lr != 0 ? 2 : 0;
  geometry_.flipTopBottom = flipTopBottom != 0;
  geometry_.flipLeftRight = flipLeftRight != 0;
  if (param.GetConvertAngle(angle) && (angle == 0 || angle == 90 || angle == 180 || angle == 270)) {
    SetRotation(static_cast<uint16_t>(angle));
    if (client_) client_->SetConvertAngleFlipped(angle, flipTopBottom != 0, flipLeftRight != 0);
  }
  if (param.GetResizeSel(resize)) geometry_.zoomPercent = resize == 1 ? 50 : resize == 2 ? 25 : 100;
  if (param.GetCutSel(cut)) geometry_.cutOutMode = cut;
  int32_t w = 0, h = 0, x = 0, y = 0;
  if (param.GetCutRectSize(w, h)) {
    geometry_.cutOutWidth = w;
    geometry_.cutOutHeight = h;
  }
  if (geometry_.cutOutMode != 0) {
    if (param.GetCutRectPos(x, y)) {
      geometry_.canvasOffset.x = -x;
      geometry_.canvasOffset.y = -y;
    } else if (param.GetCutRectBlock0Pos(x, y)) {
      geometry_.canvasOffset.x = -x;
      geometry_.canvasOffset.y =
          y - geometry_.zoomPercent * geometry_.GetDisplayHeight() / 100 + geometry_.cutOutHeight;
    }
  }
  // The cut-out rectangle that size, offsets and scale describe (the whole frame when the image
  // is narrower and lower than the cut-out), and the server's development rectangle when the
  // display shows the layout.
  const int32_t frameW = geometry_.developedWidth, frameH = geometry_.developedHeight;
  if (geometry_.GetDisplayWidth() < geometry_.cutOutWidth && geometry_.GetDisplayHeight() < geometry_.cutOutHeight)
    geometry_.rect = CutOutRect{0, 0, frameW - 1, frameH - 1};
  else
    geometry_.rect = geometry_.CutOutRectFromOffset(geometry_.cutOutWidth, geometry_.cutOutHeight,
                                                    geometry_.canvasOffset, geometry_.zoomPercent);
  if (layoutOnDisplay_ && client_ && opened_ && frameW > 0 && frameH > 0) {
    const CutOutRect whole{0, 0, frameW - 1, frameH - 1};
    const CutOutRect& r = geometry_.cutOutMode != 0 ? geometry_.rect : whole;
    client_->SetConvertRect(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                            static_cast<int16_t>(r.bottom));
  }
  int16_t si = 0, frameType = 0, font = 0;
  int32_t comment = 0;
  if (param.GetSiType(si)) superimposeType_ = si;
  if (param.GetSiRecComment(comment)) commentDisplay_ = comment;
  if (param.GetSiFrameType(frameType)) frameDisplayType_ = frameType;
  if (param.GetSiFontsizeType(font)) siFontSizeType = font;
  // The position out: the given one relative to its block, unless the file's range names where
  // to start.
  out = pos;
  if (blockList.kind != SBILIST::kBurst) {
    if (const SBIITEM* b = blockList.FindBlock(pos.block)) out.frame = pos.frame - b->recStart;
  }
  ApplyParamRange(out, param);
  std::string text;
  uint32_t fourcc = 0;
  int32_t value = 0;
  if (param.GetVideoCodec(text)) conversion.codecText = text;
  if (param.GetFccHandler(fourcc)) conversion.fourcc = fourcc;
  if (param.GetQuality(value)) conversion.quality = value;
  if (param.GetFileType(text)) conversion.typeText = text;
  if (param.GetCompKeyfrm(value)) conversion.keyFrames = value;
  if (param.GetCompBps(value)) conversion.dataRate = value;
  if (param.GetCompState(text)) conversion.codecState = text;
  if (param.GetSoftMjpeg(value)) conversion.motionJpeg = value != 0;
  int16_t aviType = 0;
  if (param.GetAviConvType(aviType)) conversion.avi2 = aviType - 1 != 0;
  if (conversion.fourcc == CConvParam::kFccMjpg) conversion.motionJpeg = true;
  if (conversion.motionJpeg) conversion.codecText = "MJPEG";
  if (param.GetAviFpsScale(value)) conversion.aviScale = value;
  if (param.GetAviFpsRate(value)) conversion.aviRate = value;
  conversion.channels = param.chCount;
  conversion.imageType = param.imageType;
  conversion.bitDepth = param.bpc * param.chCount;
}

void CPkvdDoc::ApplyParamRange(FramePos& out, const CConvParam& param) {
  switch (param.rangeKind) {
    case CConvParam::kBlockFrames:
      for (int b = 0; b < CConvParam::kBlockCount; ++b) {
        int32_t begin = INT32_MIN, end = INT32_MAX;
        if (!param.GetBlockBeginFrame(b, begin)) begin = INT32_MIN;
        if (!param.GetBlockEndFrame(b, end)) end = INT32_MAX;
        if (const SBIITEM* record = blockList.FindBlock(b)) {
          SetBlockRangeStart({static_cast<int16_t>(b), std::max(begin, record->recStart)});
          SetBlockRangeEnd({static_cast<int16_t>(b), std::min(end, record->recEnd)});
        }
      }
      return;
    case CConvParam::kBlockTimes:
    case CConvParam::kSingleTime: {
      const int32_t rate = GetFrameRate() > 0 ? GetFrameRate() : 1;
      const int last = param.rangeKind == CConvParam::kSingleTime ? 0 : CConvParam::kBlockCount - 1;
      for (int b = 0; b <= last; ++b) {
        double begin = kUnsetBeginTime, end = kUnsetEndTime;
        if (!param.GetBlockBeginTime(b, begin)) begin = kUnsetBeginTime;
        if (!param.GetBlockEndTime(b, end)) end = kUnsetEndTime;
        if (const SBIITEM* record = blockList.FindBlock(b)) {
          const int32_t first = IsUnsetTime(begin) ? record->recStart : static_cast<int32_t>(std::lround(begin * rate));
          const int32_t final = IsUnsetTime(end) ? record->recEnd : static_cast<int32_t>(std::lround(end * rate));
          SetBlockRangeStart({static_cast<int16_t>(b), std::max(first, record->recStart)});
          SetBlockRangeEnd({static_cast<int16_t>(b), std::min(final, record->recEnd)});
        }
      }
      return;
    }
    case CConvParam::kFrameSpan: {
      // One begin and one end: the first block that has a begin and the first that has an end
      // (the file's per-block keys), else the plain pair.
      FramePos begin{-1, 0}, end{-1, 0};
      for (int b = 0; b < CConvParam::kBlockCount; ++b) {
        int32_t v = 0;
        if (begin.block < 0 && param.GetBlockBeginFrame(b, v)) begin = {static_cast<int16_t>(b), v};
        if (end.block < 0 && param.GetBlockEndFrame(b, v)) end = {static_cast<int16_t>(b), v};
      }
      if (begin.block < 0 && param.beginFrame != CConvParam::kUnsetBeginFrame) begin = {0, param.beginFrame};
      if (end.block < 0 && param.endFrame != CConvParam::kUnsetEndFrame) end = {0, param.endFrame};
      if (begin.block < 0 || end.block < 0) return;
      if (blockList.kind == SBILIST::kMultiTrigger) {
        // Each end inside its own block, the begin not after the end.
        const SBIITEM* b0 = blockList.FindBlock(begin.block);
        const SBIITEM* b1 = blockList.FindBlock(end.block);
        if (!b0 || !b1 || begin.frame < b0->recStart || begin.frame > b0->recEnd || end.frame < b1->recStart ||
            end.frame > b1->recEnd)
          return;
        if (begin.block > end.block || (begin.block == end.block && begin.frame > end.frame)) return;
      } else {
        // Frames of the whole recording, inside its first and last positions.
        const FramePos first = GetFirstPos(), last = GetLastPos();
        begin.block = first.block;
        end.block = last.block;
        if (begin.frame > end.frame || begin.frame < first.frame || end.frame > last.frame) return;
      }
      SetStartPos(begin);
      SetEndPos(end);
      out = begin;
      if (blockList.kind != SBILIST::kBurst) {
        if (const SBIITEM* b = blockList.FindBlock(begin.block)) out.frame = begin.frame - b->recStart;
      }
      return;
    }
    default:
      return;
  }
}

void CPkvdDoc::SetWbGains(double r, double b, double r2, double b2, double g2) {
  if (!client_) return;
  const bool two = r >= 0 && b >= 0;
  const bool three = r2 >= 0 && b2 >= 0 && g2 >= 0;
  const auto putTwo = [&] {
    client_->SetWBGainR(r);
    client_->SetWBGainB(b);
  };
  const auto putThree = [&] {
    client_->SetWBGainR2(r2);
    client_->SetWBGainB2(b2);
    client_->SetWBGainG2(g2);
  };
  if (conversionClass_ == 1) {
    if (two)
      putTwo();
    else if (three)
      putThree();
  } else if (three) {
    putThree();
  } else if (two) {
    putTwo();
  }
}

void CPkvdDoc::ApplyToneSettings(const CConvParam& param) {
  int16_t value = 0;
  int32_t value32 = 0;
  if (param.GetChroma(value)) client_->SetChroma(value);
  if (param.GetKnee(value)) client_->SetKnee(value);
  if (param.GetLpfEnb(value32)) client_->SetEnableLPF(value32);
  if (param.GetChgainNum(value)) client_->SetChromaGainNum(value);
  if (param.GetChgainDenom(value)) client_->SetChromaGainDenom(value);
  if (param.GetHue(value)) client_->SetHue(value);
  if (param.GetContrast(value)) client_->SetContrast(value);
  if (param.GetBrightness(value)) client_->SetBrightness(BrightnessFromPercent(value));
}

void CPkvdDoc::ApplyLutSettings(const CConvParam& param) {
  int lut = 0;
  int16_t value = 0;
  if (conversionClass_ == 1 || !param.GetLutSel(lut)) return;
  client_->SetLutSel(static_cast<int16_t>(lut));
  if (client_->GetLutSel() != 2) return;
  if (param.GetCustomLutMin(value)) client_->SetCustomLutMin(value);
  if (param.GetCustomLutMax(value)) client_->SetCustomLutMax(value);
  if (param.GetCustomLutGamma(value)) client_->SetCustomLutGamma(value);
}

int CPkvdDoc::ApplyParamToServer(const FramePos& pos, const CConvParam& param, bool keepCustomWb) {
  if (!opened_ || !client_) return 0;
  int32_t value32 = 0;
  int16_t value = 0;
  int gainDb = 0;
  if (param.GetSegSel(value32)) client_->SetCurrentSegment(value32);
  if (!param.gainSel.empty() && param.GetGainSel(client_->GetDrpType(), gainDb)) client_->SetGain(static_cast<int16_t>(gainDb));
  if (param.GetGammaSel(value)) client_->SetGamma(value);
  if (param.GetEnhSel(value)) client_->SetEnhance(value);
  int16_t wb = 0;
  if (param.GetWbSel(wb)) {
    client_->SetWhiteBalance(0);
    SetWbGains(param.wbRGain, param.wbBGain, param.wbYRGain, param.wbYBGain, param.wbYGGain);
    if (!keepCustomWb) {
      if (const auto* tmp = dynamic_cast<const CTmpConvParam*>(&param)) {
        client_->SetWhiteBalance(5);
        SetWbGains(tmp->wbAutoRGain, tmp->wbAutoBGain, tmp->wbAutoYRGain, tmp->wbAutoYBGain, tmp->wbAutoYGGain);
      }
    }
    client_->SetWhiteBalance(wb);
  }
  ApplyToneSettings(param);
  if (param.GetInputBlackLevel(value)) client_->SetFPNBlackOffset(value);
  if (param.GetRgbMatrix(value32)) client_->SetRGBMatrixCorrect(value32);
  // The look-up table kept when the settings were saved (never a buffer the server did not fill).
  if (lutBufferFilled_) client_->SetLutTableData(4096, LutBuffer());
  ApplyLutSettings(param);
  FramePos target = pos;
  if (blockList.kind != SBILIST::kBurst) {
    if (const SBIITEM* b = blockList.FindBlock(pos.block)) target.frame = pos.frame + b->recStart;
  }
  if (keepCustomWb) {
    awbSamplePos = {0, kAwbNotTaken};
    SelectFrame(target.block, target.frame, true);
    if (conversionClass_ != 1 && wb == 5) SampleWhiteBalance();
  }
  SetCurrentPos(target);
  return 1;
}

void CPkvdDoc::SetLuminanceEncoding(const std::string& text) {
  if (!client_) return;
  for (int i = 0; i < 4; ++i) {
    if (text != kLutNames[i]) continue;
    try {
      client_->SetLutSel(static_cast<int16_t>(i));
    } catch (...) {
      ulvo::DebugOutput("CPkvdDoc::SetLuminanceEncoding: %s was refused\n", text.c_str());
    }
    return;
  }
}

int CPkvdDoc::SaveParamsToFile(const std::string& path) {
  CTmpConvParam param;
  FillConvParamWithPresets(param);
  if (!param.Write(path)) return 0;
  // The look-up table goes back with ApplyParamToServer.
  int32_t entries = 4096;
  lutBufferFilled_ = client_ && client_->GetLutTableData(&entries, LutBuffer()) != 0 && entries == 4096;
  return 1;
}

}  // namespace pelmora
