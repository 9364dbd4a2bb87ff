// Feeds arbitrary bytes as a recording, after one byte of settings, to the converter factory and
// develops the first stored frames with the family's processor converter (JD, F2, QV, WK, vi or
// a raw camera file): the sections it was built from, the frame decoding and correction, the
// demosaic, rotation, enhancement and tone. Settings: bit 0 the class (0 plain, 1 interpolating),
// bits 1-2 the rotation, bit 3 no fixed-pattern correction, bit 4 no low-pass filter, bits 5-7
// the enhancement level. Pictures beyond 256 x 256 pixels are left out (memory, not parsing).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/RecordingErrors.h"
#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"

using namespace jd_pkvd_fc;
using fuzz::Guarded;

namespace {

constexpr int64_t kMaxPixels = 256 * 256;

// The frame and the displayed picture (the converter's buffers take the larger of the two).
bool SmallEnough(const ConverterSource& source) {
  if (source.fsz == nullptr) return false;
  const int64_t w = source.fsz->GetWidth(), h = source.fsz->GetHeight();
  const int64_t dw = std::max<int64_t>(w, source.fsz->GetDispWidth());
  const int64_t dh = std::max<int64_t>(h, source.fsz->GetDispHeight());
  return w > 0 && h > 0 && dw * dh <= kMaxPixels;
}

void Settle(BaseFc& fc, uint8_t settings) {
  fc.SetRotate(90 * ((settings >> 1) & 3));
  if (settings & 8) fc.SetFpnEnabled(false);
  if (settings & 16) fc.SetEnableLPF(0);
  fc.SetEnh(settings >> 5);
}

// Develops `frames` through the converter; each frame is read by `read(i)`.
template <typename Read>
void Develop(BaseFc& fc, int frames, Read read) {
  BitmapInfoHeader header;
  fc.GetBitmapInfo(header);
  const int64_t w = header.biWidth, h = header.biHeight < 0 ? -int64_t{header.biHeight} : header.biHeight;
  if (w <= 0 || h <= 0 || w * h > kMaxPixels) return;
  const size_t stride = (static_cast<size_t>(w) * 4 + 3) & ~size_t{3};  // room for 32 bits a pixel
  std::vector<uint8_t> bits(stride * static_cast<size_t>(h));
  for (int i = 0; i < frames; ++i) {
    const std::span<const uint8_t> frame = read(i);
    if (frame.empty()) return;
    fc.SetCurrentFrame(0, i);
    fc.SetImage(frame);
    fc.conv(bits.data());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t settings = data[0];
  const std::string path = fuzz::MemoryFile(data + 1, size - 1);
  if (path.empty()) return 0;
  bool opened = false;
  Guarded([&] {
    FcRecording rec(path, false);
    opened = true;
    if (!SmallEnough(rec.Source())) return;
    std::unique_ptr<BaseFc> fc = rec.CreateConverter(settings & 1);
    Settle(*fc, settings);
    int16_t block = 0;
    int32_t first = 0;
    if (!rec.Reader().GetFirstBlock(block, first)) return;
    Develop(*fc, 2, [&](int i) { return rec.ReadFrame(block, first + i); });
  });
  if (opened) return 0;
  Guarded([&] {
    FcRawRecording raw(path);
    if (!SmallEnough(raw.Source())) return;
    std::unique_ptr<BaseFc> fc = raw.CreateConverter(settings & 1);
    Settle(*fc, settings);
    const int32_t first = raw.Source().play->GetFirstFrame(0);
    Develop(*fc, 2, [&](int i) { return raw.ReadFrame(static_cast<uint32_t>(first + i)); });
  });
  return 0;
}
