// Feeds arbitrary bytes as a BMP file to the parts reader (BmpFileReader). A file it takes is
// split whole into headers, colour table and pixels at the stored pixel offset; a refused file
// leaves nothing behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "ulvolib/image/BmpFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  ulvo::BmpFileReader reader;
  if (reader.LoadBmpFile(path) != 1) {
    if (!reader.m_ColorTable.empty() || !reader.m_Pixels.empty()) std::abort();
    return 0;
  }
  constexpr size_t kHeaders = platform::gdi::kFileHeaderSize + platform::gdi::kInfoHeaderSize;
  if (kHeaders + reader.m_ColorTable.size() != reader.m_FileHeader.bfOffBits) std::abort();
  if (reader.m_FileHeader.bfOffBits + reader.m_Pixels.size() != size) std::abort();
  return 0;
}
