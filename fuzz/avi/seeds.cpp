// AVI files written through the AVIFile stand-in: uncompressed and motion-JPEG (both codecs)
// frames with a conversion-information chunk.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "platform/vfw/vfw.h"

namespace {

using namespace platform::vfw;

bool WriteMovie(const std::string& path, FOURCC handler) {
  const int width = 32, height = 16;
  PAVIFILE file = nullptr;
  if (AVIFileOpen(&file, path, OF_CREATE | OF_WRITE) != AVIERR_OK) return false;
  AVISTREAMINFO info;
  info.fccType = streamtypeVIDEO;
  info.fccHandler = handler;
  info.dwScale = 1;
  info.dwRate = 30;
  info.dwQuality = 7500;
  info.rcFrame = {0, 0, width, height};
  PAVISTREAM raw = nullptr, video = nullptr;
  bool ok = AVIFileCreateStream(file, &raw, &info) == AVIERR_OK;
  AVICOMPRESSOPTIONS options;
  options.fccType = streamtypeVIDEO;
  options.fccHandler = handler;
  options.dwQuality = 9000;
  ok = ok && AVIMakeCompressedStream(&video, raw, &options) == AVIERR_OK;
  const Format format = MakeDibFormat(width, height, 24);
  ok = ok && AVIStreamSetFormat(video, 0, format.data(), static_cast<int32_t>(format.size())) == AVIERR_OK;
  const char text[] = "conversion information";
  ok = ok && AVIStreamWriteData(video, kFccTxts, text, sizeof text) == AVIERR_OK;
  std::vector<uint8_t> bits(static_cast<size_t>(width) * 3 * height);
  for (int n = 0; ok && n < 3; ++n) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 5 + n * 40);
    int32_t samples = 0, bytes = 0;
    ok = AVIStreamWrite(video, n, 1, bits.data(), static_cast<int32_t>(bits.size()), AVIIF_KEYFRAME, &samples, &bytes) ==
         AVIERR_OK;
  }
  if (video != nullptr) AVIStreamRelease(video);
  if (raw != nullptr) AVIStreamRelease(raw);
  AVIFileRelease(file);
  return ok;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const auto& [name, handler] : {std::pair{"raw.avi", FOURCC{0}}, {"mjpg.avi", mmioFOURCC('M', 'J', 'P', 'G')},
                                      {"vmjp.avi", mmioFOURCC('V', 'M', 'J', 'P')}}) {
    const std::string path = fuzz::TempFolder() + "/seed-" + name;
    if (WriteMovie(path, handler)) seeds.push_back({name, fuzz::FileBytes(path)});
  }
  return seeds;
}
