#include "fcdl/FcDstSeq.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "platform/gdi/BmpFile.h"
#include "ulvolib/image/VeyTiffFile.h"
#include "ulvolib/image/VeyTiffVariants.h"

namespace fcdl {

namespace gdi = platform::gdi;

namespace {

constexpr int64_t kTiffHeaderBytes = 640;
constexpr int64_t kBmpHeaderBytes = 40;

struct SeqFrame {
  int32_t width;
  int32_t height;
  bool bottomUp;
};

SeqFrame SeqFrameOf(const FrameHeader& header) {
  const int64_t h = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  return {header.biWidth, static_cast<int32_t>(h > INT32_MAX ? 0 : h), header.biHeight > 0};
}

bool Usable(const SeqFrame& f, const void* pixels) { return pixels != nullptr && f.width > 0 && f.height > 0; }

// The sequence number a found file carries: the digits (with a sign directly before them)
// before its last four characters; the rest must be name + "_".
bool NumberOf(const std::string& file, const std::string& base, long long& number) {
  if (file.size() < 4) return false;
  const std::string stem = file.substr(0, file.size() - 4);
  size_t start = stem.size();
  while (start > 0 && stem[start - 1] >= '0' && stem[start - 1] <= '9') --start;
  if (start == stem.size()) return false;
  if (start > 0 && (stem[start - 1] == '+' || stem[start - 1] == '-')) --start;
  if (stem.substr(0, start) != base) return false;
  errno = 0;
  char* end = nullptr;
  number = std::strtoll(stem.c_str() + start, &end, 10);
  return errno == 0 && *end == '\0';
}

// The grey of a blue-green-red pixel, as the image objects make it.
inline uint8_t Grey(const uint8_t* bgr) {
  return static_cast<uint8_t>((bgr[1] * 9667u + bgr[2] * 4915u + bgr[0] * 1802u) >> 14);
}

}  // namespace

// ---- CFcDstSeq ----

CFcDstSeq::CFcDstSeq(const FcDstParams& params, std::string extension, InfoTextForm form,
                     const FcDstInfoTextProvider& provider)
    : CFcDst(params, std::move(extension), form, provider) {}

std::string CFcDstSeq::InfoName() const { return m_name + "_" + m_extension + "." + m_infoTextExtension; }

int CFcDstSeq::Open(int32_t, int32_t, int32_t) {
  namespace fs = std::filesystem;
  m_sequence = 0;
  const std::string base = m_name + "_";
  const std::string suffix = "." + m_extension;
  std::error_code ec;
  const fs::path folder = m_folder.empty() ? fs::path(".") : fs::path(m_folder);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (file.empty() || file[0] == '.' || file.size() < base.size() + suffix.size()) continue;
    if (file.compare(0, base.size(), base) != 0 || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    std::error_code typeError;
    if (it->is_directory(typeError)) continue;
    long long number = 0;
    if (NumberOf(file, base, number) && number >= m_sequence && number < INT32_MAX)
      m_sequence = static_cast<int32_t>(number + 1);
  }
  return 1;
}

std::string CFcDstSeq::NextFileName() {
  char number[24];
  std::snprintf(number, sizeof number, "%08ld", static_cast<long>(m_sequence));
  if (m_sequence < INT32_MAX) ++m_sequence;
  return InFolder(m_name + "_" + number + "." + m_extension);
}

// ---- TIFF ----

CFcDstTif::CFcDstTif(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "tif", InfoTextForm::kPlain, provider) {}

int64_t CFcDstTif::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  const SeqFrame f = SeqFrameOf(header);
  const std::string path = NextFileName();
  ulvo::VeyTiffFile tiff;
  if (!Usable(f, pixels) || !tiff.WriteBits(header, pixels) || !tiff.Save(path))
    ThrowFcDstError(__LINE__, errno, "Tiff write failed !" + path);
  return int64_t{f.width} * f.height * 3 + kTiffHeaderBytes;
}

CFcDstTif8::CFcDstTif8(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "tif", InfoTextForm::kPlain, provider) {}

int64_t CFcDstTif8::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  const SeqFrame f = SeqFrameOf(header);
  const std::string path = NextFileName();
  FrameHeader colour = header;
  colour.biBitCount = 24;
  ulvo::VeyTiff8File tiff;
  if (!Usable(f, pixels) || !tiff.WriteBits(colour, pixels) || !tiff.Save(path))
    ThrowFcDstError(__LINE__, errno, "Tiff8 write failed !" + path);
  return int64_t{f.width} * f.height + kTiffHeaderBytes;
}

namespace {

// The 16- and 48-bit forms: samples copied as they come.
template <class Form>
int64_t WriteWide(CFcDstSeq& writer, const FrameHeader& header, const void* pixels, int samples, int bits,
                  const char* failure, int line) {
  const SeqFrame f = SeqFrameOf(header);
  const std::string path = writer.NextFileName();
  Form tiff;
  if (!Usable(f, pixels) || !tiff.SetImage(static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height), samples,
                                           bits, pixels) ||
      !tiff.Save(path))
    ThrowFcDstError(line, errno, failure + path);
  return int64_t{f.width} * f.height * (bits / 8) + kTiffHeaderBytes;
}

}  // namespace

CFcDstTif16Raw::CFcDstTif16Raw(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "tif", InfoTextForm::kPlain, provider) {}

int64_t CFcDstTif16Raw::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  return WriteWide<ulvo::VeyTiffRawFile>(*this, header, pixels, 1, 16, "Tiff16Raw write failed !", __LINE__);
}

CFcDstTif16Mono::CFcDstTif16Mono(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "tif", InfoTextForm::kPlain, provider) {}

int64_t CFcDstTif16Mono::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  return WriteWide<ulvo::VeyTiff16File>(*this, header, pixels, 1, 16, "Tiff16Mono write failed !", __LINE__);
}

CFcDstTif48::CFcDstTif48(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "tif", InfoTextForm::kPlain, provider) {}

int64_t CFcDstTif48::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  return WriteWide<ulvo::VeyTiff48File>(*this, header, pixels, 3, 48, "Tiff48 write failed !", __LINE__);
}

// ---- BMP ----

namespace {

// The frame as a bitmap of `bits` (24, or 8 grey) written to the next path.
int64_t WriteBitmap(CFcDstSeq& writer, const FrameHeader& header, const void* pixels, int bits,
                    const char* failure, int line) {
  const SeqFrame f = SeqFrameOf(header);
  const std::string path = writer.NextFileName();
  if (!Usable(f, pixels) || header.biBitCount != 24) ThrowFcDstError(line, EINVAL, std::string(failure) + "not a 24-bit frame");
  gdi::BmpStatus status;
  try {
    gdi::Dib dib(f.width, f.height, bits);
    const size_t row = size_t(f.width) * 3;
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (int32_t y = 0; y < f.height; ++y) {
      const uint8_t* in = src + size_t(f.bottomUp ? f.height - 1 - y : y) * row;
      uint8_t* out = dib.scanLine(y);
      if (bits == 24) {
        std::copy(in, in + row, out);
      } else {
        for (int32_t x = 0; x < f.width; ++x) out[x] = Grey(in + 3 * x);
      }
    }
    status = gdi::writeBmpFile(path, dib);
  } catch (const std::exception& e) {
    ThrowFcDstError(line, ENOMEM, failure + std::string(e.what()));
  }
  if (status != gdi::BmpStatus::Ok) ThrowFcDstError(line, errno, failure + std::string(gdi::describe(status)));
  return int64_t{f.width} * f.height * (bits / 8) + kBmpHeaderBytes;
}

}  // namespace

CFcDstBmp::CFcDstBmp(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "bmp", InfoTextForm::kPlain, provider) {}

int64_t CFcDstBmp::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  return WriteBitmap(*this, header, pixels, 24, "Bitmap write failed !", __LINE__);
}

CFcDstBmpMono::CFcDstBmpMono(const FcDstParams& params, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "bmp", InfoTextForm::kPlain, provider) {}

int64_t CFcDstBmpMono::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  return WriteBitmap(*this, header, pixels, 8, "Bitmap Monochro write failed !", __LINE__);
}

// ---- JPEG ----

CFcDstJpg::CFcDstJpg(const FcDstParams& params, int32_t width, int32_t height, const FcDstInfoTextProvider& provider)
    : CFcDstSeq(params, "jpg", InfoTextForm::kJpeg, provider), m_width(width), m_height(height) {
  m_jpegReady = m_jpeg.Init(width, height, CoderQuality(params.FcAviQuality), ulvo::kJpegDctFloat);
  if (m_jpegReady && width > 0 && height > 0) m_output.resize(size_t(width) * size_t(height) * 3);
}

int CFcDstJpg::GetQuality(long& quality) const {
  quality = m_params.FcAviQuality;
  return 1;
}

int64_t CFcDstJpg::WriteFrame(int32_t, int32_t, const FrameHeader& header, const void* pixels) {
  const SeqFrame f = SeqFrameOf(header);
  const std::string path = NextFileName();
  if (!m_jpegReady) ThrowFcDstError(__LINE__, EINVAL, "Jpeg write failed !the coder could not be set up");
  if (!Usable(f, pixels) || header.biBitCount != 24 || f.width != m_width || f.height != m_height)
    ThrowFcDstError(__LINE__, EINVAL, "Jpeg write failed !the frame does not match the coder");
  const uint32_t length = m_jpeg.Encode(static_cast<const uint8_t*>(pixels), m_output);
  if (length == 0) ThrowFcDstError(__LINE__, EINVAL, "Jpeg write failed !the frame could not be coded");
  std::string cause;
  if (!WriteWholeFile(path, m_output.data(), length, cause)) ThrowFcDstError(__LINE__, errno, "Jpeg write failed !" + cause);
  return length;
}

}  // namespace fcdl
