#pragma once
// Open requests: the media kind of a file, the small ini job file that names a medium with
// its parameter file and first frame, and the copy-data request another program sends.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace lkb {

enum class MediaKind { Avi = 0, Pkvd = 1, Tiff = 3, Jpeg = 4, Bmp = 5 };

// By extension, without regard to letter case; nothing for other kinds.
std::optional<MediaKind> mediaKindOf(const std::filesystem::path& file);

struct TLKBInfo {
  std::string fileName;
  std::string fcvFile;  // may be empty
  int frameNumber = 0;
};

// A ".ini" path is read as a job file ([GENERAL] FILE, FCV, FNO; a missing file gives an
// empty request); any other path is the request's file.
TLKBInfo openRequestFor(const std::filesystem::path& path);
// Whether the request names an existing file of a supported kind (a window will be made).
bool requestCanOpen(const TLKBInfo& request);

// The copy-data tag: " LKB" in memory order as one 32-bit little-endian value.
inline constexpr uint32_t kCopyDataTag = 0x424B4C20;
inline constexpr size_t kMaxCopyDataPathBytes = 4096;

// The path of a copy-data request: the tag, then the path and its terminating zero. Nothing
// for another tag, a missing terminator, a zero inside the path or a path over 4096 bytes.
std::optional<std::string> copyDataPath(uint32_t tag, std::span<const uint8_t> data);
// The reply to a copy-data request: 1 only when something will open, 0 otherwise.
int copyDataReply(uint32_t tag, std::span<const uint8_t> data);

}  // namespace lkb
