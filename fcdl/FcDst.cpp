#include "fcdl/FcDst.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fcdl/FcDstAvi.h"
#include "fcdl/FcDstSeq.h"
#include "platform/vfw/riff.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

constexpr const char* kFcDstSource = "fcdl\\FcDstFile";

// The compressor description is handed on in a 128-byte field with its terminating zero.
constexpr size_t kCodecDescriptionBytes = 127;

enum : int { kTextUncompressed = 5, kTextMjpeg = 6 };

std::mutex& CodecTextLock() {
  static std::mutex m;
  return m;
}
std::function<std::string(int)>& CodecTextLoader() {
  static std::function<std::string(int)> loader;
  return loader;
}

std::string CodecText(int id) {
  std::function<std::string(int)> loader;
  {
    std::lock_guard lock(CodecTextLock());
    loader = CodecTextLoader();
  }
  if (loader) return loader(id);
  return id == kTextUncompressed ? "(uncompress)" : id == kTextMjpeg ? "MJPEG" : "";
}

// Cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string CutText(std::string text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

void ThrowFcDstError(int line, int osError, const std::string& message) {
  throw ulvo::ulvoException(kFcDstSource, line, 0, osError, message);
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& cause) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    cause = std::strerror(errno);
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      errno = error;
      cause = std::strerror(error);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    cause = std::strerror(errno);
    return false;
  }
  return true;
}

// ---- CFcDst ----

CFcDst::CFcDst(const FcDstParams& params, std::string extension, InfoTextForm form,
               const FcDstInfoTextProvider& provider)
    : m_params(params),
      m_extension(std::move(extension)),
      m_folder(params.outputFolder),
      m_name(params.outputName) {
  if (provider) m_builder = provider(form);
}

CFcDst::~CFcDst() = default;

std::string CFcDst::InFolder(const std::string& file) const {
  if (m_folder.empty() || m_folder.back() == '/') return m_folder + file;
  return m_folder + "/" + file;
}

std::string CFcDst::InfoPath() const { return InFolder(InfoName()); }

void CFcDst::WriteInfoText(const std::string& text) {
  m_infoText = text;
  const std::string path = InfoPath();
  std::string cause;
  if (!WriteWholeFile(path, text.data(), text.size(), cause))
    ThrowFcDstError(__LINE__, errno, "Text write failed !" + path + " " + cause);
}

bool CFcDst::WriteInfoText() {
  if (!m_builder) return false;
  WriteInfoText(m_builder->CreateText(m_extension));
  return true;
}

std::mutex& FcDstWriterLock() {
  static std::mutex lock;
  return lock;
}

// ---- the writer of an output type ----

std::string FcDstExtension(int32_t fileType) {
  switch (fileType) {
    case 1: case 2: case 6: case 7: case 8: return "tif";
    case 3: case 4: return "bmp";
    case 5: return "jpg";
    default: return "avi";
  }
}

int FcDstBitsPerPixel(int32_t fileType) {
  switch (fileType) {
    case 1: case 3: case 10: return 8;
    case 6: case 7: return 16;
    case 8: return 48;
    default: return 24;
  }
}

std::unique_ptr<CFcDst> MakeFcDst(const FcDstParams& params, int32_t width, int32_t height,
                                  const FcDstInfoTextProvider& provider) {
  switch (params.FcFileType) {
    case 0:
      if (params.FcAviSoftMjpg) return std::make_unique<CFcDstMjpeg>(params, provider);
      return std::make_unique<CFcDstAvi>(params, provider);
    case 1: return std::make_unique<CFcDstTif8>(params, provider);
    case 2: return std::make_unique<CFcDstTif>(params, provider);
    case 3: return std::make_unique<CFcDstBmpMono>(params, provider);
    case 4: return std::make_unique<CFcDstBmp>(params, provider);
    case 5: return std::make_unique<CFcDstJpg>(params, width, height, provider);
    case 6: return std::make_unique<CFcDstTif16Raw>(params, provider);
    case 7: return std::make_unique<CFcDstTif16Mono>(params, provider);
    case 8: return std::make_unique<CFcDstTif48>(params, provider);
    case 10: {
      FcDstParams grey = params;
      grey.FcAviFcc = kFourCcDib;
      return std::make_unique<CFcDstAviMono>(grey, provider);
    }
    default: return std::make_unique<CFcDstAvi>(params, provider);
  }
}

// ---- codec texts ----

void SetFcDstCodecTexts(std::function<std::string(int id)> loader) {
  std::lock_guard lock(CodecTextLock());
  CodecTextLoader() = std::move(loader);
}

int CodecDescription(uint32_t fourcc, std::string& text) {
  namespace vfw = platform::vfw;
  text.clear();
  if (fourcc == kFourCcDib) {
    text = CodecText(kTextUncompressed);
    return 1;
  }
  if (fourcc == kFourCcMjpg) {
    text = CodecText(kTextMjpeg);
    return 1;
  }
  vfw::HIC hic = vfw::ICOpen(vfw::ICTYPE_VIDEO, fourcc, vfw::ICMODE_QUERY);
  if (hic == nullptr) return 0;
  vfw::ICINFO info;
  if (vfw::ICGetInfo(hic, &info, sizeof info) == 0 || info.szDescription.empty())
    text = CodecText(kTextUncompressed);
  else
    text = CutText(info.szDescription, kCodecDescriptionBytes);
  vfw::ICClose(hic);
  return 1;
}

std::string FourCCText(uint32_t fourcc) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[static_cast<size_t>(i)] = static_cast<char>((fourcc >> (8 * i)) & 0xFF);
  return text;
}

std::vector<uint8_t> DecodeHexState(const std::string& text) {
  // A character above '9' counts as its code - 55 ('A' is 10).
  auto nibble = [](char c) { return static_cast<uint8_t>(c > '9' ? c - 55 : c - '0'); };
  std::vector<uint8_t> bytes(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(nibble(text[2 * i]) << 4 | (nibble(text[2 * i + 1]) & 0x0F));
  return bytes;
}

}  // namespace fcdl
