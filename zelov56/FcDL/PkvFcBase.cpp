#include "zelov56/FcDL/PkvFcBase.h"

#include <algorithm>
#include <cstring>

#include "fcdl/FcDstParams.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/WkPlay.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "zelov56/FcDL/CnvPrmsText.h"
#include "zelov56/FcDL/ConvPps.h"
#include "zelov56/MCL/MclConv.h"

namespace zelov56 {

namespace {

constexpr const char* kSource = "FcDL\\PkvFcBase";

bool RawOutput(int32_t type) { return type == 6 || type == 7 || type == 8; }
bool AviOutput(int32_t type) { return type == 0 || type == 10; }
bool GreyOutput(int32_t type) { return type == 1 || type == 3 || type == 7 || type == 10; }

platform::gdi::BITMAPINFOHEADER HeaderOf(int32_t width, int32_t height, int bits) {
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

void FcPicture::Size(int32_t width, int32_t height) {
  dc_.reset();
  dib_.reset();
  bits_ = nullptr;
  dc_ = std::make_unique<platform::gdi::DC>();
  ulvo::DebugOutput("CreateCompatibleDC m_hdc = %08x GetLastError = %d\n",
                    static_cast<unsigned>(reinterpret_cast<uintptr_t>(dc_.get())), 0);
  header = HeaderOf(width, height, 24);
  if (width < 1 || height < 1) return;
  void* bits = nullptr;
  dib_ = fcdl::CreateFrameDib(width, height, 24, &bits);
  bits_ = static_cast<uint8_t*>(bits);
  if (!dib_ || !bits_) throw ulvoException(kSource, __LINE__, 0, 0, "CreateDIBSection failed.");
  dc_->SelectObject(dib_.get());
}

size_t FcPicture::Stride() const { return jd_pkvd_fc::BaseFc::BitmapStride(header.biWidth); }

const uint8_t* FcPicture::Packed(std::vector<uint8_t>& scratch) const {
  const size_t row = size_t(std::max(header.biWidth, 0)) * 3, stride = Stride();
  if (row == stride || !bits_) return bits_;
  const int32_t rows = header.biHeight;
  scratch.resize(row * size_t(rows));
  for (int32_t y = 0; y < rows; ++y) std::memcpy(scratch.data() + size_t(y) * row, bits_ + size_t(y) * stride, row);
  return scratch.data();
}

void ResizedSize(int32_t type, int32_t w, int32_t h, int32_t& ow, int32_t& oh) {
  const int32_t d = type == 1 ? 2 : type == 2 ? 4 : 1;
  ow = w / d;
  oh = h / d;
}

MirrorPlacement PlaceMirrored(int mirror, int32_t W, int32_t H) {
  switch (mirror & 3) {
    case 3: return {W - 1, H - 1, -W, -H};
    case 1: return {0, H - 1, W, -H};
    case 2: return {W - 1, 0, -W, H};
    default: return {0, 0, W, H};
  }
}

int MirrorForAngle(int flip, int angle) {
  const int m = flip & 3;
  if (angle == 90 || angle == 270) return ((m & 1) << 1) | ((m >> 1) & 1);
  return m;
}

CPkvFcBase::CPkvFcBase(const CFcParams& params, std::unique_ptr<CMclFc> engine)
    : params_(params), engine_(std::move(engine)),
      preview_(MakePreviewBuffer(engine_->frameBuffer.width, engine_->frameBuffer.height)),
      si_(std::make_unique<WkSI>(params_)) {
  CheckOutputName(params_.saveName);
}

CPkvFcBase::~CPkvFcBase() = default;

void CPkvFcBase::Prepare(std::unique_ptr<Wk1PkvHed> header) {
  engine_->prepare(std::move(header));  // creates the colour converter (the class's back end)
  // The grey AVI is always written uncompressed: the texts name the handler it is written with.
  if (params_.FcFileType == 10) params_.FcAviFcc = fcdl::kFourCcDib;
  OpenOutput(engine_->Header()->GetWkPlay()->GetLiveFlip(), engine_->Header()->GetWkFsz()->GetFrameRate(),
             engine_->Header()->HasTimeStamps());
}

void CPkvFcBase::OpenOutput(int flip, uint32_t recordRate, bool timeStamps) {
  const int32_t type = params_.FcFileType;
  // The 16-bit outputs are turned by the converter itself.
  if (RawOutput(type)) engine_->apply_rotation(0);
  angle_ = RawOutput(type) ? 0 : engine_->Rotation();
  mirror_ = RawOutput(type) ? 0 : MirrorForAngle(flip, angle_);
  recordRate_ = recordRate;
  timeStamps_ = timeStamps;
  writer_ = CreateWriter(engine_->display->baseWidth, engine_->display->baseHeight);
}

std::unique_ptr<CFcDstFile> CPkvFcBase::CreateWriter(int32_t width, int32_t height) const {
  return std::make_unique<CFcDstFile>(params_, width, height);
}

bool CPkvFcBase::RawBufferSizes(size_t& bytes, int& bufferType, int& components) const {
  const int32_t type = params_.FcFileType;
  bytes = 0;
  if (!RawOutput(type)) return false;
  components = type == 8 ? 3 : 1;
  bufferType = type == 6 ? 0 : type == 7 ? 4 : 6;
  bytes = size_t(devWidth_) * size_t(devHeight_) * 2 * size_t(components);
  return true;
}

const CGnBlks* CPkvFcBase::Blocks() const {
  const Wk1PkvHed* h = engine_->Header();
  return h ? h->blocks.get() : nullptr;
}

bool CPkvFcBase::NeedsAutoWhite() const { return engine_->Header()->GetWkPlay()->GetWhiteBalance() == 0; }

void CPkvFcBase::PrepareSuperimposition() { si_->Prepare(*engine_->Header(), devWidth_, devHeight_, timeStamps_); }

void CPkvFcBase::LoadFrame(int32_t block, int32_t frame, const uint8_t* data) {
  engine_->set_frame(data, GetRawFrameSize(), block, frame);
}

void CPkvFcBase::Begin() {
  if (!writer_) throw ulvoException(kSource, __LINE__, 29, 0, "Converter not opened.");
  jd_pkvd_fc::BaseFc& fc = *engine_->Engine();
  const int32_t type = params_.FcFileType;
  if (params_.FcCutSw && !RawOutput(type)) {
    fc.SetConvOffs(static_cast<int16_t>(params_.FcCutX), static_cast<int16_t>(params_.FcCutY));
    fc.SetConvSize(static_cast<int16_t>(params_.FcCutW), static_cast<int16_t>(params_.FcCutH));
  }
  jd_pkvd_fc::BitmapInfoHeader h{};
  fc.GetBitmapInfo(h);
  devWidth_ = std::abs(h.biWidth);
  devHeight_ = std::abs(h.biHeight);
  if (RawOutput(type)) {
    outWidth_ = devWidth_;
    outHeight_ = devHeight_;
  } else {
    ResizedSize(params_.FcResizeType, devWidth_, devHeight_, outWidth_, outHeight_);
  }
  first_.Size(devWidth_, devHeight_);
  output_.Size(outWidth_, outHeight_);
  const CGnBlks* blocks = Blocks();
  const int32_t frames = blocks ? blocks->GetSaveFrameTotal() : 0;
  // The JPEG coder codes pictures of one size: that of the output (after the cut, the resize and
  // the turn), which can differ from the recording's.
  if (type == 5 && (outWidth_ != engine_->display->baseWidth || outHeight_ != engine_->display->baseHeight))
    writer_ = CreateWriter(outWidth_, outHeight_);
  if (AviOutput(type)) writer_->SetTextStream(InfoText(true));
  if (writer_->Open(outWidth_, outHeight_, frames) < 0)
    throw ulvoException(kSource, __LINE__, 0, 0, "CFcDstAvi::open Failed CreateStream");
  PrepareSuperimposition();
  if (GreyOutput(type)) fc.SetChromaSel(0);
  size_t rawBytes = 0;
  if (RawBufferSizes(rawBytes, rgbType_, components_)) {
    raw1_.assign(rawBytes, 0);
    raw2_.assign(rawBytes, 0);
  }
}

int64_t CPkvFcBase::ConvertFrame(int32_t block, int32_t frame, const uint8_t* data, bool firstFrame,
                                 bool forceEvent) {
  FrameRecords records;
  records.data = data;
  records.arg = forceEvent ? 1u : 0u;
  return DevelopFrame(block, frame, records, firstFrame && NeedsAutoWhite());
}

int64_t CPkvFcBase::DevelopFrame(int32_t block, int32_t frame, const FrameRecords& records, bool autoWhite) {
  jd_pkvd_fc::BaseFc& fc = *engine_->Engine();
  const int32_t type = params_.FcFileType;
  LoadFrame(block, frame, records.data);
  if (RawOutput(type)) {
    const platform::gdi::BITMAPINFOHEADER h = HeaderOf(devWidth_, devHeight_, type == 8 ? 48 : 16);
    if (type == 6) {
      const int16_t* samples = engine_->unpack_raw(size_t(devWidth_) * size_t(devHeight_));
      if (!samples) throw ulvoException(kSource, __LINE__, 0, 0, "No raw samples of the frame.");
      TurnCopy16(0, devWidth_, devHeight_, 1, samples, reinterpret_cast<int16_t*>(raw1_.data()), true);
      return writer_->WriteFrame(block, frame, h, raw1_.data());
    }
    auto develop = [&] {
      if (engine_->develop(rgbType_, raw1_.data()) != 0)
        throw ulvoException(kSource, __LINE__, 0, 0, "The frame cannot be developed.");
    };
    develop();
    if (autoWhite) {
      fc.SetAwbFrame();
      fc.SetWB(5);
      develop();
    }
    return writer_->WriteFrame(block, frame, h, raw1_.data());
  }

  // The converter writes rows four-byte aligned, as the surface holds them.
  engine_->to_dib(first_.Bits());
  if (autoWhite) {
    fc.SetAwbFrame();
    fc.SetWB(5);
    engine_->to_dib(first_.Bits());
  }
  current_ = &first_;
  if (params_.FcResizeType != 0 || mirror_ != 0) {
    // Stretch copy into the output surface, mirrored by the placement (rows last first).
    const MirrorPlacement p = PlaceMirrored(mirror_, outWidth_, outHeight_);
    const size_t stride = first_.Stride(), ostride = output_.Stride();
    for (int32_t oy = 0; oy < outHeight_; ++oy) {
      // Destination row oy in picture coordinates (top first): bitmap rows are bottom-up.
      const int32_t dy = p.h < 0 ? (outHeight_ - 1 - oy) : oy;
      const int32_t sy = int32_t(int64_t(oy) * devHeight_ / outHeight_);
      const uint8_t* src = first_.Bits() + size_t(devHeight_ - 1 - sy) * stride;
      uint8_t* dst = output_.Bits() + size_t(outHeight_ - 1 - dy) * ostride;
      for (int32_t ox = 0; ox < outWidth_; ++ox) {
        const int32_t dx = p.w < 0 ? (outWidth_ - 1 - ox) : ox;
        const int32_t sx = int32_t(int64_t(ox) * devWidth_ / outWidth_);
        std::memcpy(dst + size_t(dx) * 3, src + size_t(sx) * 3, 3);
      }
    }
    current_ = &output_;
  }
  MarkFrame(const_cast<FcPicture&>(*current_), block, frame, records);
  return writer_->WriteFrame(block, frame, current_->header, current_->Packed(packed_));
}

void CPkvFcBase::DrawnOver(bool drawn) {
  if (!drawn) throw ulvoException(kSource, __LINE__, 0, 0, "Superimpose failed.");
}

void CPkvFcBase::MarkFrame(FcPicture& picture, int32_t block, int32_t frame, const FrameRecords& records) {
  if (!si_->HasContent()) return;
  WkFrmInfo& info = engine_->info;
  const WkGnBlks* blocks = engine_->Header()->blocks.get();
  // The frame's own stamp record, which the camera writes into the first pixel rows (camera
  // order there, host order for the frame information); none when the frame cannot carry one.
  const uint8_t* frameStamp = nullptr;
  CWkTmsData stamp;
  const auto* play = engine_->Header()->GetWkPlay();
  const auto* fsz = engine_->Header()->GetWkFsz();
  uint8_t record[CWkTmsData::kRecordBytes];
  if (records.data && play && fsz &&
      info.ReadEmbeddedStamp(records.data, GetRawFrameSize(), fsz->GetWidth(), fsz->GetHeight(),
                             fsz->GetPixelBitLength(), play->IsCameraBit14(), play->IsQvcEnabled(),
                             play->GetFrameHeaderType(), record) == static_cast<int>(sizeof record))
    frameStamp = CWkTmsData::FromCamera(record, stamp).area.data();
  info.SetFrame(block, frame, blocks ? blocks->GetTimeStamps5(block) : nullptr, frameStamp, nullptr, blocks,
                records.arg != 0);
  info.Compute(false);
  if (params_.FcSiType != 0) si_->UpdateFrameInfo(info, frame);
  if (params_.FcSiIrigLockEV2) si_->UpdateEventMarks(info);
  DrawOver(picture, *si_);
}

bool CPkvFcBase::Finish() {
  if (!writer_) return true;  // never opened: nothing was written
  if (params_.FcTxtOut) writer_->WriteText(InfoText(false));
  if (!AviOutput(params_.FcFileType)) return true;
  if (writer_->ReplaceText(InfoText(true))) return true;
  ulvo::DebugOutput("Text Chunk Writ Error!!!\n");
  return false;
}

uint8_t* CPkvFcBase::CopyPreview() {
  uint8_t* out = preview_->Data();
  if (!current_) return out;
  platform::gdi::BITMAPINFOHEADER h = current_->header;
  const size_t room = preview_->Size() - 40;
  if (h.biSizeImage > room) {
    // A picture beyond the buffer (a cut larger than the frame buffer): as many whole rows as fit.
    const size_t row = size_t(h.biWidth) * 3;
    const int32_t rows = row ? int32_t(room / row) : 0;
    h.biHeight = rows;
    h.biSizeImage = static_cast<uint32_t>(row * size_t(rows));
  }
  platform::gdi::encodeInfoHeader(h, out);
  if (const uint8_t* pixels = current_->Packed(packed_))
    std::memcpy(out + 40, pixels + (current_->header.biSizeImage - h.biSizeImage), h.biSizeImage);
  return out;
}

void CPkvFcBase::Close() {
  if (writer_) writer_->Close();
}

uint32_t CPkvFcBase::GetPixelUnitBytes() const {
  const auto* header = engine_->Header();
  const auto* fsz = header ? header->GetWkFsz() : nullptr;
  if (!fsz) return 0;
  return uint32_t{static_cast<uint16_t>(fsz->GetPixelBitLength())} * kUnitWidth / 8;
}

bool CPkvFcBase::IsFrameSelected(int32_t block, int32_t frame, bool& eventMark) const {
  int32_t converted = 0;
  return CWkConvPps(params_.FcConvPps, recordRate_, Blocks()).Select(block, frame, converted, eventMark) != 0;
}

std::string CPkvFcBase::InfoText(bool chunkForm) const { return ConversionInfoText(*this, chunkForm); }

Wk1FcSDC::Wk1FcSDC(const CFcParams& p, const ServerConfig& c) : WkFcSDC(p, std::make_unique<CMclWk1FcSDC>(p, c)) {}
Wk1FcGPU::Wk1FcGPU(const CFcParams& p, const ServerConfig& c) : WkFcGPU(p, std::make_unique<CMclWk1FcGPU>(p, c)) {}

std::unique_ptr<CPkvFcBase> MakeWk1Converter(const CFcParams& params, const ServerConfig& config) {
  const int t = params.FcType;
  if (t == 4 || t == 7 || t == 8) return std::make_unique<Wk1FcGPU>(params, config);
  return std::make_unique<Wk1FcSDC>(params, config);
}

}  // namespace zelov56
