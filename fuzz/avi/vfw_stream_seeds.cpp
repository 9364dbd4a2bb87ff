// AVI files written through the AVIFile stand-in for the stream reads: four uncompressed frames
// with a text chunk, beside a sound stream of two-byte samples in chunks of uneven size.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "platform/vfw/vfw.h"

namespace {

using namespace platform::vfw;

bool WriteStreams(const std::string& path, bool withSound) {
  PAVIFILE file = nullptr;
  if (AVIFileOpen(&file, path, OF_CREATE | OF_WRITE) != AVIERR_OK) return false;
  AVISTREAMINFO video{};
  video.fccType = streamtypeVIDEO;
  video.dwScale = 1;
  video.dwRate = 30;
  video.rcFrame = {0, 0, 8, 4};
  PAVISTREAM frames = nullptr, sound = nullptr;
  bool ok = AVIFileCreateStream(file, &frames, &video) == AVIERR_OK;
  const Format format = MakeDibFormat(8, 4, 24);
  ok = ok && AVIStreamSetFormat(frames, 0, format.data(), static_cast<int32_t>(format.size())) == AVIERR_OK;
  const char text[] = "Frame_Rate: 30";
  ok = ok && AVIStreamWriteData(frames, kFccTxts, text, sizeof text) == AVIERR_OK;
  std::vector<uint8_t> bits(8 * 3 * 4);
  for (int n = 0; ok && n < 4; ++n) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i + n * 16);
    ok = AVIStreamWrite(frames, n, 1, bits.data(), static_cast<int32_t>(bits.size()), n == 0 ? AVIIF_KEYFRAME : 0,
                        nullptr, nullptr) == AVIERR_OK;
  }
  if (withSound && ok) {
    AVISTREAMINFO audio{};
    audio.fccType = streamtypeAUDIO;
    audio.dwScale = 1;
    audio.dwRate = 8000;
    audio.dwSampleSize = 2;
    const uint8_t wave[18] = {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0x80, 0x3e, 0, 0, 2, 0, 16, 0, 0, 0};
    ok = AVIFileCreateStream(file, &sound, &audio) == AVIERR_OK &&
         AVIStreamSetFormat(sound, 0, wave, sizeof wave) == AVIERR_OK;
    int32_t at = 0;
    for (const int32_t bytes : {10, 4, 30}) {
      std::vector<uint8_t> samples(static_cast<size_t>(bytes), static_cast<uint8_t>(bytes));
      ok = ok && AVIStreamWrite(sound, at, bytes / 2, samples.data(), bytes, AVIIF_KEYFRAME, nullptr, nullptr) ==
                     AVIERR_OK;
      at += bytes / 2;
    }
  }
  if (sound != nullptr) AVIStreamRelease(sound);
  if (frames != nullptr) AVIStreamRelease(frames);
  AVIFileRelease(file);
  return ok;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  for (const bool sound : {false, true}) {
    const std::string name = sound ? "frames_and_sound.avi" : "frames.avi";
    const std::string path = fuzz::TempFolder() + "/seed-" + name;
    if (WriteStreams(path, sound)) seeds.push_back({name, fuzz::FileBytes(path)});
  }
  return seeds;
}
