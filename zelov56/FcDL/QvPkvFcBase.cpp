#include "zelov56/FcDL/QvPkvFcBase.h"

#include <algorithm>
#include <cstring>

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/QvPlay.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/FcDL/QvFileInfo.h"
#include "zelov56/FcDL/QvPkvProp.h"
#include "zelov56/FcDL/QvPlayValues.h"
#include "zelov56/IF2TT/QvTmsData.h"
#include "zelov56/MCL/MclConv.h"

namespace zelov56 {

namespace {

constexpr const char* kQvConvSource = "FcDL\\QvPkvFcBase";

bool QvRawOutput(int32_t type) { return type == 6 || type == 7 || type == 8; }
bool QvAviOutput(int32_t type) { return type == 0 || type == 10; }
bool QvGreyOutput(int32_t type) { return type == 1 || type == 3 || type == 7 || type == 10; }

platform::gdi::BITMAPINFOHEADER QvPictureHeader(int32_t width, int32_t height, int bits) {
  platform::gdi::BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bits);
  h.biSizeImage = static_cast<uint32_t>(size_t(width) * size_t(height) * size_t(bits / 8));
  return h;
}

}  // namespace

template <class FcBase>
CQvPkvFc<FcBase>::CQvPkvFc(const CFcParams& params, std::unique_ptr<CMclFc> reader)
    : FcBase(params, std::move(reader)) {}

template <class FcBase>
void CQvPkvFc<FcBase>::Open(std::unique_ptr<QvPkvHed> header) {
  reader().Open(std::move(header));  // engine, stamp layout, displayed size, frame information
  const int32_t type = this->params_.FcFileType;
  // The 16-bit outputs are turned by the converter itself.
  if (QvRawOutput(type)) this->engine_->apply_rotation(0);
  const QvPkvHed& h = *reader().QvHeader();
  this->angle_ = QvRawOutput(type) ? 0 : this->engine_->Rotation();
  this->mirror_ = QvRawOutput(type) ? 0 : MirrorForAngle(h.GetPlay()->GetLiveFlip(), this->angle_);
  this->recordRate_ = h.GetFsz()->GetFrameRate();
  this->timeStamps_ = reader().TimeStampFlag();
  this->writer_ = std::make_unique<CFcDstFile>(this->params_, this->engine_->display->baseWidth,
                                               this->engine_->display->baseHeight);
  qvSi_ = std::make_unique<QvSI>(this->params_);
}

template <class FcBase>
void CQvPkvFc<FcBase>::BeginQv() {
  if (!this->writer_) throw ulvoException(kQvConvSource, __LINE__, 29, 0, "QV converter not opened.");
  jd_pkvd_fc::BaseFc& fc = *this->engine_->Engine();
  const CFcParams& p = this->params_;
  const int32_t type = p.FcFileType;
  if (p.FcCutSw && !QvRawOutput(type)) {
    fc.SetConvOffs(static_cast<int16_t>(p.FcCutX), static_cast<int16_t>(p.FcCutY));
    fc.SetConvSize(static_cast<int16_t>(p.FcCutW), static_cast<int16_t>(p.FcCutH));
  }
  jd_pkvd_fc::BitmapInfoHeader bi{};
  fc.GetBitmapInfo(bi);
  this->devWidth_ = std::abs(bi.biWidth);
  this->devHeight_ = std::abs(bi.biHeight);
  if (QvRawOutput(type)) {
    this->outWidth_ = this->devWidth_;
    this->outHeight_ = this->devHeight_;
  } else {
    ResizedSize(p.FcResizeType, this->devWidth_, this->devHeight_, this->outWidth_, this->outHeight_);
  }
  this->first_.Size(this->devWidth_, this->devHeight_);
  this->output_.Size(this->outWidth_, this->outHeight_);
  this->developed_.assign(jd_pkvd_fc::BaseFc::BitmapStride(this->devWidth_) * size_t(this->devHeight_), 0);
  const QvGnBlks* blocks = reader().QvHeader()->GetBlocks();
  const int32_t frames = blocks ? blocks->TotalRecorded() : 0;
  if (QvAviOutput(type)) this->writer_->SetTextStream(QvInfoText(true));
  if (this->writer_->Open(this->outWidth_, this->outHeight_, frames) < 0)
    throw ulvoException(kQvConvSource, __LINE__, 0, 0, "CFcDstAvi::open Failed CreateStream");
  qvSi_->Prepare(*reader().QvHeader(), this->devWidth_, this->devHeight_);
  if (QvGreyOutput(type)) fc.SetChromaSel(0);
  if (QvRawOutput(type)) {
    this->components_ = type == 8 ? 3 : 1;
    this->rgbType_ = type == 6 ? 0 : type == 7 ? 4 : 6;
    const size_t bytes = size_t(this->devWidth_) * size_t(this->devHeight_) * 2 * size_t(this->components_);
    this->raw1_.assign(bytes, 0);
    this->raw2_.assign(bytes, 0);
  }
}

template <class FcBase>
const uint8_t* CQvPkvFc<FcBase>::DecodeStamp(const uint8_t* record, uint8_t* out) {
  const QvStampLayout& l = Stamps();
  if (!l.present || record == nullptr) return nullptr;
  const QvPkvHed& h = *reader().QvHeader();
  const uint32_t length = StampReadLength();
  // A stamp after the image is read in pieces of the header's piece size, from the part the
  // header's stamp index names; one before it is read from its start.
  const uint32_t piece = l.after ? h.HeaderWord(38) : 0;
  const uint32_t index = l.after ? (h.HeaderWord(40) >> 12) & 3u : 0;
  // Nothing is read past the record's block.
  if (!QvStampReadFits(length, piece, index, l.blockBytes)) return nullptr;
  const uint8_t* decoded = reader().QvInfo().DecodeStamp(length, piece, index, l.Block(record));
  if (decoded == nullptr || length < kQvTmsBytes) return nullptr;
  const CQvTmsData stamp(decoded);
  std::memcpy(out, stamp.record.data(), kQvTmsBytes);
  return out;
}

template <class FcBase>
int64_t CQvPkvFc<FcBase>::ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, const uint8_t* second,
                                     bool retry, uint32_t arg, const uint8_t* alternative) {
  CMclFc& engine = *this->engine_;
  jd_pkvd_fc::BaseFc& fc = *engine.Engine();
  const int32_t type = this->params_.FcFileType;
  const QvPkvHed& h = *reader().QvHeader();
  // Recordings that carry no white balance take it from the first frame.
  const bool autoWhite = retry && QvPlayValues(*h.GetQvPlay()).WhiteBalanceMode() == 0;
  reader().SetRecord(data, block, frame);
  if (QvRawOutput(type)) {
    const platform::gdi::BITMAPINFOHEADER bh = QvPictureHeader(this->devWidth_, this->devHeight_, type == 8 ? 48 : 16);
    if (type == 6) {
      const int16_t* samples = engine.unpack_raw(size_t(this->devWidth_) * size_t(this->devHeight_));
      if (!samples) throw ulvoException(kQvConvSource, __LINE__, 0, 0, "No raw samples of the frame.");
      TurnCopy(reinterpret_cast<const uint8_t*>(samples), this->devWidth_, this->devHeight_, 2, 0, true,
               this->raw1_.data());
      return this->writer_->WriteFrame(block, frame, bh, this->raw1_.data());
    }
    auto develop = [&] {
      if (engine.develop(this->rgbType_, this->raw1_.data()) != 0)
        throw ulvoException(kQvConvSource, __LINE__, 0, 0, "The frame cannot be developed.");
    };
    develop();
    if (autoWhite) {
      fc.SetAwbFrame();
      fc.SetWB(5);
      develop();
    }
    return this->writer_->WriteFrame(block, frame, bh, this->raw1_.data());
  }

  engine.to_dib(this->developed_.data());
  if (autoWhite) {
    fc.SetAwbFrame();
    fc.SetWB(5);
    engine.to_dib(this->developed_.data());
  }
  const int32_t dw = this->devWidth_, dh = this->devHeight_, ow = this->outWidth_, oh = this->outHeight_;
  const size_t stride = jd_pkvd_fc::BaseFc::BitmapStride(dw);
  const size_t row = size_t(dw) * 3;
  for (int32_t y = 0; y < dh; ++y)
    std::memcpy(this->first_.bits.data() + size_t(y) * row, this->developed_.data() + size_t(y) * stride, row);
  this->current_ = &this->first_;
  if (this->params_.FcResizeType != 0 || this->mirror_ != 0) {
    const MirrorPlacement pl = PlaceMirrored(this->mirror_, ow, oh);
    const size_t orow = size_t(ow) * 3;
    for (int32_t oy = 0; oy < oh; ++oy) {
      const int32_t dy = pl.h < 0 ? (oh - 1 - oy) : oy;
      const int32_t sy = int32_t(int64_t(oy) * dh / oh);
      const uint8_t* src = this->first_.bits.data() + size_t(dh - 1 - sy) * row;
      uint8_t* dst = this->output_.bits.data() + size_t(oh - 1 - dy) * orow;
      for (int32_t ox = 0; ox < ow; ++ox) {
        const int32_t dx = pl.w < 0 ? (ow - 1 - ox) : ox;
        const int32_t sx = int32_t(int64_t(ox) * dw / ow);
        std::memcpy(dst + size_t(dx) * 3, src + size_t(sx) * 3, 3);
      }
    }
    this->current_ = &this->output_;
  }
  // The frame's times: the block's trigger stamp, the frame's stamp (from the alternative record
  // when given) and the second record's.
  uint8_t stamp1[kQvTmsBytes], stamp2[kQvTmsBytes];
  const uint8_t* s1 = DecodeStamp(alternative ? alternative : data, stamp1);
  const uint8_t* s2 = second ? DecodeStamp(second, stamp2) : nullptr;
  QvFrameInfo& info = reader().QvInfo();
  const QvGnBlks* blocks = h.GetBlocks();
  info.SetFrame(block, frame, blocks ? blocks->StampA3(block) : nullptr, s1, s2, blocks, arg);
  info.Compute(false);
  if (qvSi_->DrawFlag()) SuperimposeQv(const_cast<FcPicture&>(*this->current_), frame);
  return this->writer_->WriteFrame(block, frame, this->current_->header, this->current_->bits.data());
}

template <class FcBase>
void CQvPkvFc<FcBase>::SuperimposeQv(FcPicture& picture, int32_t frame) {
  const int32_t w = picture.header.biWidth, h = picture.header.biHeight;
  if (!this->siDib_) {
    void* bits = nullptr;
    this->siDib_ = fcdl::CreateFrameDib(w, h, 24, &bits);
    this->siBits_ = static_cast<uint8_t*>(bits);
    if (!this->siDib_ || !this->siBits_) throw ulvoException(kQvConvSource, __LINE__, 0, 0, "CreateCompatibleDC failed.");
    this->siDc_ = std::make_unique<platform::gdi::DC>();
    this->siDc_->SelectObject(this->siDib_.get());
  }
  QvFrameInfo& info = reader().QvInfo();
  if (this->params_.FcSiType != 0) qvSi_->UpdateFrame(info, frame);
  if (this->params_.FcSiIrigLockEV2) qvSi_->UpdateLock(info, info.UseSecondReference());
  const size_t row = size_t(w) * 3, stride = jd_pkvd_fc::BaseFc::BitmapStride(w);
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(this->siBits_ + size_t(y) * stride, picture.bits.data() + size_t(y) * row, row);
  if (!qvSi_->DrawOn(this->siDc_.get(), w, h))
    throw ulvoException(kQvConvSource, __LINE__, 0, 0, "Superimpose failed.");
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(picture.bits.data() + size_t(y) * row, this->siBits_ + size_t(y) * stride, row);
}

template <class FcBase>
bool CQvPkvFc<FcBase>::Selected(int32_t block, int32_t frame) const {
  const uint32_t p = this->params_.FcConvPps;
  const uint32_t rate = this->recordRate_;
  if (p == 0 || rate == 0 || p >= rate) return true;
  const QvGnBlks* blocks = reader().QvHeader() ? reader().QvHeader()->GetBlocks() : nullptr;
  if (!blocks) return true;
  // A frame is converted when it is the recorded frame its output number maps back to.
  const auto r = static_cast<int32_t>(rate), pps = static_cast<int32_t>(p);
  const int32_t output = ScaleDownInBlocks(frame, r, pps, block, *blocks);
  return ScaleUpInBlocks(output, r, pps, block, *blocks) == frame;
}

template <class FcBase>
std::string CQvPkvFc<FcBase>::QvInfoText(bool chunkForm) {
  const QvPkvHed* h = reader().QvHeader();
  if (!h || !h->GetQvPlay() || !h->GetQvFsz()) return {};
  QvPropSources s;
  s.header = h;
  s.info = &reader().QvInfo();
  s.params = this->params_;
  s.width = this->outWidth_;
  s.height = this->outHeight_;
  s.colour = this->engine_->Engine();
  if (this->writer_) {
    s.fileType = this->writer_->Extension();
    std::string text;
    if (this->writer_->Shared().GetCodecDescription(text)) s.codecName = text;
    if (this->writer_->Shared().GetFourCC(text)) s.fccHandler = text;
    long quality = 0;
    if (this->writer_->Shared().GetQuality(quality)) s.quality = static_cast<int32_t>(quality);
    s.fileInformation = QvFileInformationText(this->writer_->Extension(), *h, this->params_, chunkForm);
  }
  std::unique_ptr<CPkvPropQv> prop;
  switch (reader().Model()) {
    case QvModel::kQv5_P1V1:
    case QvModel::kQv5_B1S4: prop = std::make_unique<CPkvCnvInfoQv5>(); break;
    case QvModel::kQv8: prop = std::make_unique<CPkvCnvInfoQv8>(); break;
    default: prop = std::make_unique<CPkvCnvInfoQv>(); break;
  }
  prop->SetAviChunk(chunkForm);
  return prop->MakeConversionText(s);
}

template class CQvPkvFc<CFcSDC>;
template class CQvPkvFc<CFcGPU>;

std::unique_ptr<CPkvFcBase> MakeQvConverter(const std::string& name, const CFcParams& p, const ServerConfig& c) {
  if (name == "Qv1FcSDC") return std::make_unique<Qv1FcSDC>(p, c);
  if (name == "Qv1FcGPU") return std::make_unique<Qv1FcGPU>(p, c);
  if (name == "Qv3FcSDC") return std::make_unique<Qv3FcSDC>(p, c);
  if (name == "Qv3FcGPU") return std::make_unique<Qv3FcGPU>(p, c);
  if (name == "Qv5_P1V1FcSDC") return std::make_unique<Qv5_P1V1FcSDC>(p, c);
  if (name == "Qv5_P1V1FcGPU") return std::make_unique<Qv5_P1V1FcGPU>(p, c);
  if (name == "Qv5_B1S4FcSDC") return std::make_unique<Qv5_B1S4FcSDC>(p, c);
  if (name == "Qv5_B1S4FcGPU") return std::make_unique<Qv5_B1S4FcGPU>(p, c);
  if (name == "Qv8FcSDC") return std::make_unique<Qv8FcSDC>(p, c);
  if (name == "Qv8FcGPU") return std::make_unique<Qv8FcGPU>(p, c);
  return nullptr;
}

std::unique_ptr<CPkvFcBase> MakeQvConverter(const CFcParams& p, const std::string& modelText,
                                            const std::string& headText, const ServerConfig& c) {
  const std::optional<QvModel> model = QvModelOf(modelText, headText);
  if (!model) return nullptr;
  return MakeQvConverter(std::string(QvModelName(*model)) + (QvGraphicsCard(p.FcType) ? "FcGPU" : "FcSDC"), p, c);
}

QvPkvFc* AsQvConverter(CPkvFcBase* converter) { return dynamic_cast<QvPkvFc*>(converter); }

}  // namespace zelov56
