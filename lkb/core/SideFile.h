#pragma once
// The information side file next to a medium ("<base>_<kind>.txt"): the time-zero frame, the
// recorded range and the frame rate the main program wrote when it saved the medium.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace lkb {

inline constexpr std::uintmax_t kMaxSideFileSize = 1024 * 1024;
// The longest line that can hold one of the side file's settings; longer lines are no setting.
inline constexpr std::size_t kMaxSideFileLine = 256;

class SideFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The side file's name for a medium; throws SideFileError("Not supported file.") for a kind
// that has none. Numbered images drop their trailing separator and number.
std::filesystem::path sideFileName(const std::filesystem::path& medium);

struct SideFileValues {
  std::optional<int> timeZeroFrame;
  std::optional<std::pair<int, int>> range;  // begin, end
  std::optional<int> frameRate;
};

// Reads the lines; the last matching line of each kind counts, and lines longer than
// kMaxSideFileLine are skipped. A value that is not a number (or does not fit) throws
// SideFileError.
SideFileValues parseSideFile(std::string_view text);

struct MediumTiming {
  int frameRate = 0;
  int tZeroFrame = 0;
  int frameOffset = 0;
  int recordedBegin = 0;
  int recordedEnd = 0;
};

// With a range: rate (when given and above 0), time zero (0 when absent), offset and range;
// without one only the time-zero frame. A range whose offset from time zero does not fit an int
// throws SideFileError and changes nothing.
void applySideFile(const SideFileValues& values, MediumTiming& timing);

// Reads the medium's side file when it exists; false when there is none. Throws SideFileError
// for an unreadable or oversized file or a bad value.
bool readSideFile(const std::filesystem::path& medium, MediumTiming& timing);

}  // namespace lkb
