#include "lkb/core/OpenRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/profile/profile.h"

namespace lkb {
namespace {

constexpr size_t kJobValueBufferSize = 4096;

std::string lowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

std::optional<MediaKind> mediaKindOf(const std::filesystem::path& file) {
  const std::string ext = lowerExtension(file);
  if (ext == ".avi") return MediaKind::Avi;
  if (ext == ".pkv") return MediaKind::Pkvd;
  if (ext == ".tif") return MediaKind::Tiff;
  if (ext == ".jpg") return MediaKind::Jpeg;
  if (ext == ".bmp") return MediaKind::Bmp;
  return std::nullopt;
}

TLKBInfo openRequestFor(const std::filesystem::path& path) {
  TLKBInfo request;
  if (lowerExtension(path) != ".ini") {
    request.fileName = path.string();
    return request;
  }
  const std::string file = path.string();
  request.fileName = platform::profile::getString(file, "GENERAL", "FILE", "", kJobValueBufferSize);
  request.fcvFile = platform::profile::getString(file, "GENERAL", "FCV", "", kJobValueBufferSize);
  request.frameNumber = platform::profile::getInt(file, "GENERAL", "FNO", 0);
  return request;
}

bool requestCanOpen(const TLKBInfo& request) {
  if (request.fileName.empty() || !mediaKindOf(request.fileName)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(request.fileName, ec);
}

std::optional<std::string> copyDataPath(uint32_t tag, std::span<const uint8_t> data) {
  if (tag != kCopyDataTag || data.empty() || data.size() > kMaxCopyDataPathBytes + 1)
    return std::nullopt;
  if (data.back() != 0) return std::nullopt;
  const auto path = data.first(data.size() - 1);
  if (path.empty() || std::find(path.begin(), path.end(), uint8_t{0}) != path.end())
    return std::nullopt;
  return std::string(path.begin(), path.end());
}

int copyDataReply(uint32_t tag, std::span<const uint8_t> data) {
  const auto path = copyDataPath(tag, data);
  if (!path) return 0;
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) return 0;
  return requestCanOpen(openRequestFor(*path)) ? 1 : 0;
}

}  // namespace lkb
