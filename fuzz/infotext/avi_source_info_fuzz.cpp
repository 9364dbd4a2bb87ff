// Feeds arbitrary bytes as an AVI file and the information file beside it, read by the batch
// library's AVI source: the file opened through the AVI filter server's object (created by
// ProgID as the source creates it), its "txts" stream text (ConverterFromAvi::ReadStreamText),
// else the information file's lines (ConverterFromBase::ReadInfoText), taken back into the
// recording information; then the first frame read.
//
// Input: a two-byte little-endian length, that many bytes of the information file (run_avi.txt),
// and the AVI file (run.avi).
//
// Checked: a stream text holds no zero byte; the source's text is the stream's when the file has
// one, else the information file's; the recording information taken from it has a frame rate.

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzTemp.h"
#include "pkvdconv/converters/ConverterFromAvi.h"
#include "platform/com/activation.h"

namespace {

void AviInfoCheck(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("TORMAVEX_REGISTRY_DIR", (fuzz::TempFolder() + "/registry").c_str(), 1);
  char resolved[PATH_MAX];
  if (::realpath(TVX_REELSCOPE, resolved) == nullptr || platform::com::registerServerLibrary(resolved) != 0)
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t sideSize = std::min<size_t>(data[0] | (size_t{data[1]} << 8), size - 2);
  (void)fuzz::TempFile("run_avi.txt", data + 2, sideSize);
  const std::string path = fuzz::TempFile("run.avi", data + 2 + sideSize, size - 2 - sideSize);

  pkvdconv::ConverterFromAvi source;
  const bool opened = source.Open(path);
  const std::string stream = source.ReadStreamText();
  AviInfoCheck(stream.find('\0') == std::string::npos);
  const std::string side = source.ConverterFromBase::ReadInfoText();
  const std::string text = source.ReadInfoText();
  AviInfoCheck(text == (stream.empty() ? side : stream));
  source.ParseInfoText(text);
  AviInfoCheck(source.frameRate >= 1);
  if (opened) {
    std::vector<uint8_t> frame(source.frameSize);
    int32_t at = source.firstFrame;
    uint32_t bytes = source.frameSize;
    (void)source.ReadFrame(at, frame.data(), bytes);
    AviInfoCheck(bytes <= source.frameSize);
  }
  source.Close();
  return 0;
}
