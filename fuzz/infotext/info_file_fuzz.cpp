// Feeds arbitrary bytes as the information file beside a source (run7_bmp.txt beside a sequence
// run7_00000000.bmp ...): read as the batch library reads it (lines, LF or CR LF) and taken back
// into the recording information by the sequence source, which also renumbers its files by the
// conversion range the text gives.

#include <cstdint>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pkvdconv/converters/ConverterFromSeq.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::MemoryFile(data, size);
  if (file.empty()) return 0;
  const std::string text = pkvdconv::ReadTextLines(file);
  pkvdconv::ConverterFromBmp standard("");
  standard.ParseInfoText(text);
  pkvdconv::ConverterFromJpeg named("run7_");
  named.ParseInfoText(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
