#pragma once
// Writes one vi or vizr scene of an open cartridge, raw and unchanged, into a new recorded file:
// GENP (camera block), PLAY (recording block), FSZP (image block), FPNP (reference image block
// as stored) and FRAM (every raw frame of the scene's range), with the "Converting" window
// shown and the caller's events run once per frame so that the user can cancel.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cif2pkvd/cartridge/reader/SceneReader.h"

namespace cif2pkvd {

class CConvProgressDlg;

// A conversion failure with the text the client is to see.
class ConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The operating system's text for an error number; "Error Code(%ld)" when it has none.
std::string FormatSystemError(long code);

// What GetDiskFreeBytes answers when the volume cannot be asked.
inline constexpr uint64_t kDiskFreeUnknown = 4294967295u;
// The bytes available on the volume that holds `root`, and its size in `total`;
// kDiskFreeUnknown with a total of 0 when the query fails.
uint64_t GetDiskFreeBytes(const std::string& root, uint64_t& total);
// The names in the pattern's folder that match its last part ('*' and '?' wildcards), leaving
// out folders and hidden files (names beginning with '.', unless the pattern's does too); their
// number, or -1 when nothing at all matches.
int CountMatchingFiles(const std::string& pattern, std::vector<std::string>& names);

class CSceneConverter {
 public:
  // Replaceable steps, for tests: the free bytes of the output's volume, asked with its folder
  // (false when the query fails), the write of one frame, and a look at the progress window after each step.
  struct Hooks {
    std::function<bool(const std::string& path, uint64_t& freeBytes)> diskFree;
    std::function<long(int fd, const void* data, size_t size)> writeFrame;
    std::function<void(CConvProgressDlg& dialog, int32_t frame)> afterStep;
  };

  explicit CSceneConverter(SceneReader& reader) : m_reader(reader) {}
  void SetHooks(Hooks hooks) { m_hooks = std::move(hooks); }

  bool IsConvertible(int i) const;
  // 1 when every frame was written, 0 when the user cancelled; throws ConvertError with the
  // text of a failure, and the writer's PKVDException when the file cannot be created.
  int Convert(int i, const std::string& imagePath, const std::string& outputPath);

  // What the file needs: the paddings, the frame section's length and the total size.
  struct Layout {
    uint32_t fpnpLength = 0, fpnpPadding = 0, framePadding = 0;
    uint64_t frameLength = 0, total = 0;
  };
  static Layout LayoutFor(uint32_t referenceBytes, int64_t frameBytes, int32_t first, int32_t last);

 private:
  SceneReader& m_reader;
  Hooks m_hooks;
};

}  // namespace cif2pkvd
