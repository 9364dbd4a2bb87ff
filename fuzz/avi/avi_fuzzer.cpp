// Feeds arbitrary bytes (through an in-memory file) to the AVI2 reader and to the AVIFile
// stand-in's reader, then asks for formats, stream chunks and the first frames of each stream.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/avi/AVI2.h"

using namespace platform::vfw;

namespace {

constexpr uint32_t kMaxFrame = 16u << 20;

void UseAvi2(const std::string& path) {
  ulvo::AVI2 avi(path, ulvo::kOpenRead);
  try {
    if (avi.Parse() == 0) return;
  } catch (const ulvo::ulvoRfile::XRead&) {
    return;
  }
  int w = 0, h = 0;
  avi.GetImageSize(w, h);
  uint32_t size = 0;
  avi.GetStreamChunk(0, kFccTxts, nullptr, size);
  if (size > 0 && size < kMaxFrame) {
    std::vector<uint8_t> text(size);
    avi.GetStreamChunk(0, kFccTxts, text.data(), size);
  }
  for (int s = 0; s < 2; ++s) {
    uint32_t fsize = 0;
    if (!avi.GetOutputFormat(nullptr, fsize, s)) continue;
    std::vector<uint8_t> format(fsize);
    avi.GetOutputFormat(format.data(), fsize, s);
    const uint32_t image = GetLE32(format.data() + 20);
    if (image == 0 || image > kMaxFrame) continue;
    std::vector<uint8_t> bits(image);
    avi.BeginDecompress(s);
    for (int f = 0; f < avi.GetFrameCount(s) && f < 3; ++f)
      avi.ReadFrame(s, f, format.data(), bits.data(), bits.size());
    avi.ReadFrame(s, avi.GetFrameCount(s) - 1, format.data(), bits.data(), bits.size());
    avi.EndDecompress(s);
  }
  uint32_t wsize = 0;
  uint8_t wave[18];
  if (avi.GetWaveFormat(nullptr, wsize, 0)) avi.GetWaveFormat(wave, wsize, 0);
  std::vector<uint8_t> chunk(4096);
  avi.ReadAudioChunk(0, 0, chunk.data(), chunk.size());
}

void UseAviFile(const std::string& path) {
  PAVIFILE file = nullptr;
  if (AVIFileOpen(&file, path, OF_READ) != AVIERR_OK) return;
  AVIFILEINFO info;
  AVIFileInfo(file, &info, sizeof info);
  for (int32_t n = 0; n < 4; ++n) {
    PAVISTREAM s = nullptr;
    if (AVIFileGetStream(file, &s, 0, n) != AVIERR_OK) break;
    int32_t bytes = 0, samples = 0;
    if (AVIStreamRead(s, AVIStreamStart(s), 1, nullptr, 0, &bytes, &samples) == AVIERR_OK &&
        bytes > 0 && static_cast<uint32_t>(bytes) < kMaxFrame) {
      std::vector<uint8_t> sample(static_cast<size_t>(bytes));
      AVIStreamRead(s, AVIStreamStart(s), 1, sample.data(), bytes, &bytes, &samples);
    }
    int32_t size = 0;
    AVIStreamReadData(s, kFccTxts, nullptr, &size);
    int32_t fsize = 0;
    if (AVIStreamReadFormat(s, 0, nullptr, &fsize) == AVIERR_OK && fsize >= 40) {
      std::vector<uint8_t> f(static_cast<size_t>(fsize));
      AVIStreamReadFormat(s, 0, f.data(), &fsize);
      if (FrameBytes(ReadVideoFormat(f)) < kMaxFrame) {
        if (PGETFRAME g = AVIStreamGetFrameOpen(s)) {
          // (A stream may start at the last position: the frames after it are counted in 64 bits.)
          const int64_t start = AVIStreamStart(s);
          for (int64_t p = start; p < start + 3 && p <= INT32_MAX; ++p) AVIStreamGetFrame(g, static_cast<int32_t>(p));
          AVIStreamGetFrameClose(g);
        }
      }
    }
    AVIStreamRelease(s);
  }
  AVIFileRelease(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty()) return 0;
  UseAvi2(path);
  UseAviFile(path);
  return 0;
}
