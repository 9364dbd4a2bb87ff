// Opens arbitrary bytes as an AVI file through the AVI filter server's Video for Windows
// reader and reads the first and last frames of each video stream as the suite's own JPEG AVI
// frames (the two-field frames of files with "NOTE" and "CSTS" streams): the size it reports
// bounds what it writes, and a buffer one byte short is refused.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "platform/gdi/Dib.h"
#include "reelscope/AviReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  reelscope::CarsAvi avi;
  if (avi.OpenFile(path) != 1) return 0;
  for (int stream = 0; stream < avi.StreamCount() && stream < 2; ++stream) {
    if (avi.OpenStream(stream) != 1) continue;
    int32_t first = 0, end = 0;
    if (avi.StreamRange(stream, &first, &end) != 1 || end <= first) continue;
    for (const int32_t frame : {first, end - 1}) {
      const uint8_t* header = nullptr;
      uint32_t bytes = 0;
      if (avi.ReadOwnFrame(stream, frame, nullptr, 0, &header, &bytes) != 1 || header == nullptr) continue;
      if (bytes == 0 || bytes > platform::gdi::kMaxDibBytes) continue;
      // A guard byte after the frame: nothing may be written past the size reported.
      std::vector<uint8_t> buffer(static_cast<size_t>(bytes) + 1, 0xA5);
      uint32_t got = 0;
      if (avi.ReadOwnFrame(stream, frame, buffer.data(), bytes - 1, nullptr, &got) != 0) std::abort();
      avi.ReadOwnFrame(stream, frame, buffer.data(), bytes, nullptr, &got);
      if (buffer[bytes] != 0xA5) std::abort();
    }
  }
  return 0;
}
