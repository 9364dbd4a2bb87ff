#include "fcdl/PkvFcBase.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "fcdl/FcDstAvi.h"
#include "fcdl/PkvProp.h"
#include "fcdl/SiCsi.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/RotatedCopy.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

constexpr const char* kPkvFcSource = "fcdl\\PkvFcBase";

[[noreturn]] void FailPkvFc(int line, int code, int osError, const std::string& text) {
  throw ulvo::ulvoException(kPkvFcSource, line, code, osError, text);
}

}  // namespace

struct CPkvFcBase::SectionViews {
  std::unique_ptr<jd_pkvd_fc::JdFcPlay> play;
  std::unique_ptr<jd_pkvd_fc::GnFcFsz> fsz;
  std::unique_ptr<jd_pkvd_fc::GnFcDefect> defect;
};

CPkvFcBase::CPkvFcBase(const FcConvParams& params, std::unique_ptr<CPkvHedBuf> header,
                       std::unique_ptr<CPkvFrmBuf> frameBuffer, int16_t rotation, int16_t flip)
    : params_(params),
      frameBuffer_(std::move(frameBuffer)),
      header_(std::move(header)),
      info_(std::make_unique<JdFrameInfo>()),
      text_(std::make_unique<CPkvCnvInfoJd>()),
      rotation_(rotation),
      flip_(flip) {
  if (!frameBuffer_ || !header_) FailPkvFc(__LINE__, 0, EINVAL, "CPkvFcBase : no header or frame buffer.");
#ifdef FCDL_WITH_SI
  si_ = std::make_unique<JdSI>(SiSettingsOfConv(params_));
#endif
}

void CPkvFcBase::SetErrorHandler(ErrorHandler handler) {
#ifdef FCDL_WITH_SI
  if (si_) si_->SetErrorHandler(std::move(handler));
#else
  (void)handler;
#endif
}

// The writer goes first: it may still hold the AVI file open; the colour converter before the
// section views it reads.
CPkvFcBase::~CPkvFcBase() {
  writer_.reset();
  converter_.reset();
}

jd_pkvd_fc::FcSections CPkvFcBase::MakeLibrarySections() {
  const CPkvHedBuf& h = *header_;
  const jd_pkvd_fc::JdPlay* play = PlaySection();
  const jd_pkvd_fc::JdFsz* fsz = FszSection();
  if (!h.IsComplete() || !h.GetGen() || !play || !fsz) FailPkvFc(__LINE__, 213, 0, "Not support Device Type!");
  views_ = std::make_unique<SectionViews>();
  // The recording's own colour kind: a monochrome camera's recording develops as monochrome.
  views_->play = std::make_unique<jd_pkvd_fc::JdFcPlay>(*play);
  views_->fsz = std::make_unique<jd_pkvd_fc::GnFcFsz>(*fsz);
  if (h.GetDefect()) views_->defect = std::make_unique<jd_pkvd_fc::GnFcDefect>(*h.GetDefect());
  jd_pkvd_fc::FcSections s;
  s.gen = h.GetGen();
  s.play = views_->play.get();
  s.dsp = h.GetDsp();
  s.fpn = h.GetFpn();
  s.fsz = views_->fsz.get();
  s.defectList = views_->defect.get();
  return s;
}

void CPkvFcBase::AdoptConverter(std::unique_ptr<jd_pkvd_fc::BaseFc> fc) {
  // The header word at 34 is kept by the converter for its callers; development does not read
  // it.
  fc->SetAlignment(static_cast<int16_t>(header_->HeaderWord(34)));
  fc->serverClass = static_cast<int16_t>(params_.FcType);
  fc->init();
  converter_ = std::move(fc);
}

const jd_pkvd_fc::JdPlay* CPkvFcBase::PlaySection() const {
  return header_->GetPlay() ? header_->GetPlay() : header_->GetPlay0();
}

const jd_pkvd_fc::JdFsz* CPkvFcBase::FszSection() const {
  return header_->GetFsz() ? header_->GetFsz() : header_->GetFsz0();
}

uint32_t CPkvFcBase::GetRecordSize() const {
  const jd_pkvd_fc::JdFsz* fsz = FszSection();
  return fsz ? fsz->GetFrameBytes() : 0;
}

// The JD frame-size section carries no per-frame data count.
uint32_t CPkvFcBase::GetFrameDataSize() const {
  constexpr uint32_t kJdFrameDataCount = 0;
  return kJdFrameDataCount * kDataUnitBits / 8;
}

int CPkvFcBase::ConvertToDib(uint8_t* bits, const uint8_t* image) {
  converter_->SetImage({image, GetRecordSize() - imageOffset_});
  converter_->conv(bits);
  return 0;
}

int CPkvFcBase::ConvertToRgb(void* target, const uint8_t* image, int bitType) {
  converter_->SetImage({image, GetRecordSize() - imageOffset_});
  return converter_->conv2(bitType, target);
}

void CPkvFcBase::Prepare() {
  if (!header_->IsComplete())
    FailPkvFc(__LINE__, CPkvHedBuf::kErrorCode, 0, "CPkvFcBase : the recording header is not complete.");
  // A frame record the model's frame buffer cannot hold is refused before anything is made.
  const uint32_t record = GetRecordSize();
  if (record == 0 || record > frameBuffer_->size)
    FailPkvFc(__LINE__, 205, 0, "Frame Size Error : the frame record does not fit the model's frame buffer.");
  CreateConverter();
  jd_pkvd_fc::BaseFc& fc = *converter_;
  const int32_t type = params_.FcFileType;

  // Where the image lies in a frame record.
  const uint16_t flags36 = header_->HeaderWord(36), flags38 = header_->HeaderWord(38);
  frameData_ = (flags36 | flags38) != 0;
  frameDataSize_ = frameData_ ? GetFrameDataSize() : 0;
  imageOffset_ = frameData_ && (flags36 & 4u) == 0 ? frameDataSize_ : 0;
  if (imageOffset_ >= record)
    FailPkvFc(__LINE__, 205, 0, "Frame Size Error : the per-frame data leaves no image in the frame record.");

  // The 16-bit outputs develop the whole frame unturned and uncut.
  const bool raw = IsRawFcOutput(type);
  const int16_t angle = raw ? 0 : rotation_;
  display_.Init(fc.frameWidth, fc.frameHeight, angle);
  picture_ = std::make_unique<CFcDstBuf>(std::max(fc.frameWidth, 1), std::max(fc.frameHeight, 1));

  // The developed size: the converter's bitmap at the output angle and cut-out (a turned
  // bitmap's rows may be padded to whole groups of pixels), so that the surface always holds
  // what the converter writes.
  int32_t devWidth = fc.frameWidth, devHeight = fc.frameHeight;
  if (!raw) {
    fc.SetRotate(angle);
    if (params_.FcCutSw) {
      fc.SetConvOffs(params_.FcCutX, params_.FcCutY);
      fc.SetConvSize(params_.FcCutW, params_.FcCutH);
    }
    jd_pkvd_fc::BitmapInfoHeader bh{};
    fc.GetBitmapInfo(bh);
    devWidth = std::abs(bh.biWidth);
    devHeight = std::abs(bh.biHeight);
    ResizedFcSize(params_.FcResizeType, devWidth, devHeight, outWidth_, outHeight_);
  } else {
    outWidth_ = devWidth;
    outHeight_ = devHeight;
  }
  if (devWidth <= 0 || devHeight <= 0 || outWidth_ <= 0 || outHeight_ <= 0)
    FailPkvFc(__LINE__, 0, EINVAL, "CPkvFcBase : empty output picture.");
  full_.width = devWidth;
  full_.height = devHeight;

  if (type == 10) params_.FcAviFcc = kFourCcDib;
  writer_ = MakeWriter(outWidth_, outHeight_);

  const JdGnBlks* blocks = header_->blocks.get();
  info_->Bind(header_->GetGen(), PlaySection(), FszSection(), header_->etime.get(), blocks);
  if (blocks)
    selector_ = std::make_unique<CJdConvPps>(static_cast<int32_t>(std::min<uint32_t>(params_.FcConvPps, INT32_MAX)),
                                             static_cast<int32_t>(std::min<uint32_t>(FszSection()->GetFrameRate(), INT32_MAX)),
                                             *blocks);
}

std::unique_ptr<CFcDst> CPkvFcBase::MakeWriter(int32_t width, int32_t height) {
  return MakeFcDst(FcDstParamsOf(params_), width, height);
}

std::string CPkvFcBase::MakeInfoText(bool aviChunk) {
  ConvTextSources s;
  s.header = header_.get();
  s.params = TextParamsOf(params_);
  if (converter_) s.colour = ColourSettingsOf(*converter_);
  if (writer_) {
    s.extension = writer_->GetExtension();
    writer_->GetCodecDescription(s.codecDescription);
  }
  s.angle = static_cast<uint16_t>(rotation_);
  s.mirror = flip_;
  if (const jd_pkvd_fc::JdFsz* fsz = FszSection()) {
    s.width = fsz->GetWidth();
    s.height = fsz->GetHeight();
  }
  text_->Reset();
  text_->SetAviChunk(aviChunk);
  std::string text = text_->CreateConvText(s);
  text_->SetAviChunk(false);
  return text;
}

void CPkvFcBase::BeginOutput() {
  if (!converter_ || !writer_) FailPkvFc(__LINE__, 0, EINVAL, "CPkvFcBase : BeginOutput before Prepare.");
  jd_pkvd_fc::BaseFc& fc = *converter_;
  const int32_t type = params_.FcFileType;
  full_.Create(full_.width, full_.height, 24);
  output_.Create(outWidth_, outHeight_, 24);
  // The picture record holds the largest surface whole.
  const int64_t needed = std::max<int64_t>(int64_t(full_.Stride()) * full_.height, int64_t(output_.Stride()) * outHeight_);
  if (needed > int64_t(picture_->Size()) - 40)
    picture_ = std::make_unique<CFcDstBuf>(static_cast<int32_t>(std::max(full_.Stride(), output_.Stride()) / 3 + 1),
                                           std::max(full_.height, outHeight_));

  if (type == 0 || type == 10) {
    aviText_ = MakeInfoText(true);
    if (auto* avi = dynamic_cast<CFcDstAvi*>(writer_.get())) avi->SetTextStream(aviText_);
  }
  const int32_t frames = header_->blocks ? static_cast<int32_t>(std::min<int64_t>(header_->blocks->TotalTransferred(), INT32_MAX)) : 0;
  if (writer_->Open(outWidth_, outHeight_, frames) < 0)
    FailPkvFc(__LINE__, 0, 0, "CFcDstAvi::open Failed CreateStream");
#ifdef FCDL_WITH_SI
  if (si_) si_->Configure(SourcesOf(*header_), full_.width, full_.height);
#endif
  if (IsMonochromeFcOutput(type)) fc.SetChromaSel(0);

  FcWorkBufferLayout layout;
  if (GetWorkBufferLayout(type, layout)) {
    bitType_ = layout.bitType;
    channels_ = layout.channels;
    const size_t samples = size_t(fc.frameWidth) * size_t(fc.frameHeight) * size_t(layout.channels);
    work1_.assign(samples, 0);
    if (layout.bothBuffers) work2_.assign(samples, 0);
  }
}

bool CPkvFcBase::FirstFrameWhiteBalance(bool first) {
  if (!first) return false;
  const jd_pkvd_fc::JdPlay* play = PlaySection();
  if (!play || play->GetWhiteBalance() != 0) return false;
  converter_->SetAwbFrame();
  converter_->SetWB(5);
  return true;
}

int64_t CPkvFcBase::ConvertFrame(int32_t block, int32_t frame, const uint8_t* record, int32_t, bool first, bool mark) {
  if (!converter_ || !writer_ || !full_.bits) FailPkvFc(__LINE__, 0, EINVAL, "CPkvFcBase : frame before BeginOutput.");
  if (!record) FailPkvFc(__LINE__, 0, EINVAL, "CPkvFcBase : no frame record.");
  jd_pkvd_fc::BaseFc& fc = *converter_;
  const int32_t type = params_.FcFileType;
  const uint8_t* image = ImageOf(record);
  const int32_t w = fc.frameWidth, h = fc.frameHeight;

  if (type == 6) {
    // The raw samples as the converter decoded and corrected them, turned by its fixed angle.
    fc.SetImage({image, GetRecordSize() - imageOffset_});
    const int16_t* samples = fc.GetWorkFrame();
    if (!samples) FailPkvFc(__LINE__, 0, 0, "CPkvFcBase : no raw samples of the frame.");
    jd_pkvd_fc::RotatedCopy<uint16_t>(fc.baseRotate, w, h, 1, reinterpret_cast<const uint16_t*>(samples), work1_.data(),
                                      128);
    platform::gdi::BITMAPINFOHEADER hd = full_.header;
    hd.biWidth = (fc.baseRotate == 90 || fc.baseRotate == 270) ? h : w;
    hd.biHeight = (fc.baseRotate == 90 || fc.baseRotate == 270) ? w : h;
    hd.biBitCount = 16;
    hd.biSizeImage = static_cast<uint32_t>(size_t(w) * size_t(h) * 2);
    return writer_->WriteFrame(block, frame, hd, work1_.data());
  }
  if (type == 7 || type == 8) {
    auto develop = [&] {
      const int result = ConvertToRgb(work1_.data(), image, bitType_);
      if (result != 0) FailPkvFc(__LINE__, result, 0, "CPkvFcBase : the frame cannot be developed.");
    };
    develop();
    if (FirstFrameWhiteBalance(first)) develop();
    jd_pkvd_fc::RotatedCopy<uint16_t>(fc.baseRotate, w, h, channels_, work1_.data(), work2_.data(), 0);
    const bool turned = fc.baseRotate == 90 || fc.baseRotate == 270;
    platform::gdi::BITMAPINFOHEADER hd{};
    hd.biWidth = turned ? h : w;
    hd.biHeight = turned ? w : h;
    hd.biPlanes = 1;
    hd.biBitCount = static_cast<uint16_t>(16 * channels_);
    hd.biSizeImage = static_cast<uint32_t>(work2_.size() * 2);
    return writer_->WriteFrame(block, frame, hd, work2_.data());
  }

  // The bitmap outputs: the converter's angle and development rectangle, as sized at Prepare.
  const uint16_t f = MirrorForRotation(static_cast<uint16_t>(GetFlip()), GetRotation());
  fc.SetRotate(GetRotation());
  if (params_.FcCutSw) {
    fc.SetConvOffs(params_.FcCutX, params_.FcCutY);
    fc.SetConvSize(params_.FcCutW, params_.FcCutH);
  }
  ConvertToDib(full_.bits, image);
  if (FirstFrameWhiteBalance(first)) ConvertToDib(full_.bits, image);

  GDI* surface = &full_;
  if (params_.FcResizeType != 0 || (f & 3u) != 0) {
    StretchCopy24(full_.bits, full_.width, full_.height, full_.Stride(), output_.bits, output_.width, output_.height,
                  output_.Stride(), PlaceOnSurface(f, output_.width, output_.height));
    surface = &output_;
  }
#ifdef FCDL_WITH_SI
  if (si_ && si_->DrawFlag()) {
    // The frame's position, event mark and times, for the items drawn on it (only then: the
    // times of a recording whose stamps lie outside the calendar cannot be worked out).
    info_->SetPosition(block, frame);
    const JdGnBlks* blocks = header_->blocks.get();
    info_->SetTriggerFlag(mark || (blocks && blocks->IsBlockStart(0, frame)));
    info_->Update(false);
    // A drawing failure is reported to the error handler by the superimposition; the frame
    // is written as developed.
    si_->Superimpose(surface->Context(), surface->width, surface->height, info_.get());
  }
#endif
  last_ = surface;
  return writer_->WriteFrame(block, frame, surface->header, surface->Packed(packed_));
}

bool CPkvFcBase::IsFrameSelected(int32_t block, int32_t frame, int64_t& outputFrame, bool& mark) const {
  outputFrame = frame;
  mark = false;
  if (!selector_) return true;
  return selector_->Select(block, frame, outputFrame, mark) != 0;
}

uint8_t* CPkvFcBase::GetPreviewPicture() {
  if (!picture_) return nullptr;
  if (last_) last_->CopyTo(*picture_);
  return picture_->Data();
}

bool CPkvFcBase::WriteInfoText() {
  if (!writer_) return true;
  if (params_.FcTxtOut) writer_->WriteInfoText(MakeInfoText(false));
  const int32_t type = params_.FcFileType;
  if (type != 0 && type != 10) return true;
  auto* avi = dynamic_cast<CFcDstAvi*>(writer_.get());
  if (!avi) return true;
  if (avi->RewriteTextChunk(MakeInfoText(true)) == 1) return true;
  ulvo::DebugOutput("Text Chunk Writ Error!!!\n");
  return false;
}

bool CPkvFcBase::EndOutput() { return writer_ ? writer_->Close() : true; }

}  // namespace fcdl
