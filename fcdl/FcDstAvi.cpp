#include "fcdl/FcDstAvi.h"

#include <algorithm>
#include <cerrno>
#include <exception>

#include "platform/vfw/riff.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/avi/AVI2.h"

namespace fcdl {

namespace vfw = platform::vfw;

namespace {

constexpr uint32_t kCompressOptionsValid = 8;  // AVICOMPRESSF_VALID

uint32_t Clamp32(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(v); }

}  // namespace

CFcDstAvi::CFcDstAvi(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstAvi(params, provider, 24) {}

CFcDstAvi::CFcDstAvi(const FcDstParams& params, const FcDstInfoTextProvider& provider, int bitsPerPixel)
    : CFcDst(params, "avi", InfoTextForm::kAvi, provider),
      m_bitsPerPixel(bitsPerPixel),
      m_compState(params.FcAviCompState) {}

CFcDstAvi::~CFcDstAvi() {
  try {
    Close();
  } catch (...) {
  }
}

std::unique_ptr<ulvo::AVI2> CFcDstAvi::MakeAviFile(const std::string& path) {
  return std::make_unique<ulvo::AVI2>(path, 2);
}

std::string CFcDstAvi::GetOutputPath() const { return InFolder(m_name); }

std::string CFcDstAvi::InfoName() const {
  const size_t dot = m_name.rfind('.');
  const std::string base = dot == std::string::npos ? m_name : m_name.substr(0, dot);
  return base + "_" + m_extension + "." + m_infoTextExtension;
}

int CFcDstAvi::Open(int32_t width, int32_t height, int32_t frames) {
  try {
    Close();
    m_avi = MakeAviFile(GetOutputPath());

    vfw::AVISTREAMINFO info;
    info.fccType = vfw::streamtypeVIDEO;
    info.fccHandler = m_params.FcAviFcc;
    info.rcFrame = {0, 0, width, height};
    info.dwSuggestedBufferSize =
        Clamp32(uint64_t(uint32_t(width < 0 ? 0 : width)) * uint32_t(m_bitsPerPixel) * uint32_t(height < 0 ? 0 : height));
    info.dwScale = static_cast<uint32_t>(m_params.FcAviFpsScale);
    info.dwRate = static_cast<uint32_t>(m_params.FcAviFpsRate);
    info.dwQuality = static_cast<uint32_t>(m_params.FcAviQuality);

    vfw::AVICOMPRESSOPTIONS options;
    options.fccType = vfw::streamtypeVIDEO;
    options.fccHandler = m_params.FcAviFcc;
    options.dwKeyFrameEvery = static_cast<uint32_t>(m_params.FcAviKeyFrm);
    options.dwQuality = static_cast<uint32_t>(m_params.FcAviQuality);
    options.dwBytesPerSecond = static_cast<uint32_t>(m_params.FcAviBPS);
    options.dwFlags = kCompressOptionsValid;
    if (!m_compState.empty()) {
      m_compStateBytes = DecodeHexState(m_compState);
      options.lpParms = m_compStateBytes.data();
      options.cbParms = static_cast<uint32_t>(m_compStateBytes.size());
    }

    ulvo::CreateParams create;
    create.streamInfo = &info;
    create.expectedFrames = static_cast<uint32_t>(frames < 0 ? 0 : frames);
    create.extraChunkId = vfw::kFccTxts;
    create.extraData = m_aviText.data();
    create.extraSize = static_cast<uint32_t>(m_aviText.size());
    create.builtInJpeg = m_params.FcAviSoftMjpg ? 1 : 0;
    create.openDml = 1;
    create.grey = m_bitsPerPixel == 8 ? 1 : 0;
    if (!m_avi->IsValid() || !m_avi->Create(create)) {
      m_avi.reset();
      return -1;
    }
    return m_avi->SetCompressOptions(options);
  } catch (const ulvo::ulvoException& e) {
    m_avi.reset();
    ThrowFcDstError(__LINE__, e.osError, "CMovieException: " + e.message);
  } catch (const std::exception&) {
    const int error = errno;
    m_avi.reset();
    ThrowFcDstError(__LINE__, error, "CFcDstAvi::open Failed CreateStream");
  }
}

bool CFcDstAvi::Close() {
  bool ok = true;
  if (m_avi) {
    ok = m_avi->Close() != 0;
    m_avi.reset();
  }
  m_compStateBytes.clear();
  return ok;
}

int64_t CFcDstAvi::AddFrame(const void* bits, uint32_t size) {
  uint32_t coded = 0;
  uint64_t total = 0;
  if (!m_avi || bits == nullptr || !m_avi->AddFrame(bits, size, coded, total))
    ThrowFcDstError(__LINE__, errno, "CFcDstAvi::Add flame failed !");
  return coded;
}

int64_t CFcDstAvi::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  // AVI frames hold bitmap rows padded to four bytes: packed rows of another length are
  // spread out first.
  const size_t row = size_t(header.biWidth > 0 ? header.biWidth : 0) * 3;
  const size_t height = size_t(header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight);
  const size_t stride = (row + 3) & ~size_t{3};
  if (pixels == nullptr || header.biBitCount != 24 || row == stride || uint64_t{row} * height > header.biSizeImage)
    return AddFrame(pixels, header.biSizeImage);
  m_padded.assign(stride * height, 0);
  for (size_t y = 0; y < height; ++y)
    std::copy_n(static_cast<const uint8_t*>(pixels) + y * row, row, m_padded.data() + y * stride);
  return AddFrame(m_padded.data(), static_cast<uint32_t>(m_padded.size()));
}

int CFcDstAvi::RewriteTextChunk(const std::string& text) {
  if (text.size() != m_aviText.size()) return 0;
  m_aviText = text;
  if (!m_avi) return 1;
  try {
    return m_avi->RewriteReserved(text.data(), static_cast<uint32_t>(text.size())) == ulvo::kReservedWritten ? 1 : 0;
  } catch (const ulvo::ulvoWfile::XSeek&) {
    return 0;
  }
}

int CFcDstAvi::GetCodecDescription(std::string& text) const { return CodecDescription(m_params.FcAviFcc, text); }

int CFcDstAvi::GetQuality(long& quality) const {
  quality = m_params.FcAviQuality;
  return 1;
}

int CFcDstAvi::GetFourCC(std::string& text) const {
  text = FourCCText(m_params.FcAviFcc);
  return 1;
}

// ---- grey ----

CFcDstAviMono::CFcDstAviMono(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstAvi(params, provider, 8) {}

int CFcDstAviMono::Open(int32_t width, int32_t height, int32_t frames) {
  const int result = CFcDstAvi::Open(width, height, frames);
  m_width = width < 0 ? 0 : width;
  m_height = height < 0 ? 0 : height;
  m_stride = (size_t(m_width) + 3) & ~size_t{3};  // grey rows padded to four bytes
  try {
    m_grey.assign(m_stride * size_t(m_height), 0);
  } catch (const std::bad_alloc&) {
    ThrowFcDstError(__LINE__, ENOMEM, "CFcDstAvi::open Failed CreateStream");
  }
  return result;
}

int64_t CFcDstAviMono::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  std::lock_guard lock(FcDstWriterLock());
  const int64_t h = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  // Every frame has the opened size; anything else would be read past its end.
  if (pixels == nullptr || header.biBitCount != 24 || header.biWidth != m_width || h != m_height)
    ThrowFcDstError(__LINE__, EINVAL, "CFcDstAvi::Add flame failed !");
  const auto* src = static_cast<const uint8_t*>(pixels);
  for (int32_t y = 0; y < m_height; ++y) {
    const uint8_t* in = src + size_t(y) * size_t(m_width) * 3;
    uint8_t* out = m_grey.data() + size_t(y) * m_stride;
    for (int32_t x = 0; x < m_width; ++x) out[x] = in[3 * x];
  }
  return AddFrame(m_grey.data(), static_cast<uint32_t>(m_grey.size()));
}

// ---- motion JPEG ----

CFcDstMjpeg::CFcDstMjpeg(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstAvi(params, provider, 24) {}

int64_t CFcDstMjpeg::WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) {
  std::lock_guard lock(FcDstWriterLock());
  return CFcDstAvi::WriteFrame(block, frame, header, pixels);
}

int CFcDstMjpeg::GetFourCC(std::string& text) const {
  text.clear();
  return 1;
}

}  // namespace fcdl
