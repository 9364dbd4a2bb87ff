// AVI files of three uncompressed frames written through the AVIFile stand-in, with the
// information text in the file's "txts" chunk or only in the information file beside it.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "fuzz/common/FuzzTemp.h"
#include "platform/vfw/vfw.h"

namespace {

using namespace platform::vfw;

const char kAviInfoText[] = "CID: 0012\r\nType: jdt4\r\nID: 7\r\nFrame_Rate: 2000\r\nScene_No.: 3\r\nComment: drop\r\n";

std::vector<uint8_t> AviInfoMovie(bool withText) {
  const std::string path = fuzz::TempFolder() + (withText ? "/seed-text.avi" : "/seed-plain.avi");
  PAVIFILE file = nullptr;
  if (AVIFileOpen(&file, path, OF_CREATE | OF_WRITE) != AVIERR_OK) return {};
  AVISTREAMINFO info{};
  info.fccType = streamtypeVIDEO;
  info.dwScale = 1;
  info.dwRate = 30;
  info.rcFrame = {0, 0, 16, 8};
  PAVISTREAM video = nullptr;
  bool ok = AVIFileCreateStream(file, &video, &info) == AVIERR_OK;
  const Format format = MakeDibFormat(16, 8, 24);
  ok = ok && AVIStreamSetFormat(video, 0, format.data(), static_cast<int32_t>(format.size())) == AVIERR_OK;
  if (withText) ok = ok && AVIStreamWriteData(video, kFccTxts, kAviInfoText, sizeof kAviInfoText) == AVIERR_OK;
  std::vector<uint8_t> bits(16 * 3 * 8);
  for (int n = 0; ok && n < 3; ++n) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i * 3 + n * 50);
    ok = AVIStreamWrite(video, n, 1, bits.data(), static_cast<int32_t>(bits.size()), AVIIF_KEYFRAME, nullptr,
                        nullptr) == AVIERR_OK;
  }
  if (video != nullptr) AVIStreamRelease(video);
  AVIFileRelease(file);
  return ok ? fuzz::FileBytes(path) : std::vector<uint8_t>();
}

fuzz::Seed AviInfoSeed(const std::string& name, const std::string& side, const std::vector<uint8_t>& avi) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(side.size()), static_cast<uint8_t>(side.size() >> 8)};
  bytes.insert(bytes.end(), side.begin(), side.end());
  bytes.insert(bytes.end(), avi.begin(), avi.end());
  return {name, bytes};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  const std::vector<uint8_t> text = AviInfoMovie(true), plain = AviInfoMovie(false);
  const std::string side = "CID: 0099\nType: wk3\nFrame_Rate: 500\n";
  return {AviInfoSeed("stream_text", "", text), AviInfoSeed("stream_text_and_file", side, text),
          AviInfoSeed("file_only", kAviInfoText, plain), AviInfoSeed("nothing", "", plain)};
}
