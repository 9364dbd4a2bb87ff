// Feeds arbitrary bytes as the one file of a numbered-image folder to the BMP, TIFF and JPEG
// sources. Whatever a source answers, the frame it hands out fits the size it reported, a buffer
// one byte short of that size is refused untouched, and a read into a buffer of that size (which
// may fail on damaged image data) writes nothing past it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/common/FuzzTemp.h"
#include "pkvdconv/converters/ConverterFromSeq.h"

namespace {

template <class Source>
void ReadAs(const std::string& extension, const std::uint8_t* data, std::size_t size) {
  const std::string folder = fuzz::TempFolder() + "/" + extension;
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder + "/seq_00000000." + extension, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  Source source("");
  source.Open(folder);
  int32_t frame = 0;
  uint32_t needed = 0;
  if (!source.ReadFrame(frame, nullptr, needed)) return;
  if (needed < 40 || needed > pkvdconv::kLargestImageFile + (1u << 12)) std::abort();
  std::vector<uint8_t> buffer(needed + 1, 0xA5);
  uint32_t short_ = needed - 1;
  if (source.ReadFrame(frame, buffer.data(), short_)) std::abort();
  for (uint8_t b : buffer)
    if (b != 0xA5) std::abort();
  // A file whose header reads may still fail to decode: a clean failure. Either way nothing is
  // written past the size reported, and a frame read is as large as reported.
  uint32_t whole = needed;
  const bool read = source.ReadFrame(frame, buffer.data(), whole);
  if ((read && whole != needed) || buffer[needed] != 0xA5) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadAs<pkvdconv::ConverterFromBmp>("bmp", data, size);
  ReadAs<pkvdconv::ConverterFromTiff>("tif", data, size);
  ReadAs<pkvdconv::ConverterFromJpeg>("jpg", data, size);
  return 0;
}
