// AVI files of the AVI2 container, plain and OpenDML, uncompressed and motion JPEG, with a
// "txts" chunk; and copies whose stream header declares a frame rate beyond 32 bits or whose
// format declares a height far beyond the frames the stream holds.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/avi/AVI2.h"

namespace {

using namespace platform::vfw;

std::vector<uint8_t> Movie(const std::string& name, int openDml, FOURCC handler) {
  const int width = 16, height = 8;
  const std::string path = fuzz::TempFolder() + "/seed-" + name;
  {
    ulvo::AVI2 avi(path, ulvo::kOpenWrite);
    AVISTREAMINFO info;
    info.fccType = streamtypeVIDEO;
    info.fccHandler = handler;
    info.dwScale = 1;
    info.dwRate = 25;
    info.dwQuality = 9000;
    info.rcFrame = {0, 0, width, height};
    static const char kText[] = "seed";
    ulvo::CreateParams p;
    p.streamInfo = &info;
    p.openDml = openDml;
    p.builtInJpeg = 1;
    p.extraChunkId = kFccTxts;
    p.extraData = kText;
    p.extraSize = sizeof kText;
    if (avi.Create(p) != 1) return {};
    std::vector<uint8_t> frame(static_cast<size_t>(width) * height * 3);
    for (int n = 0; n < 2; ++n) {
      for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + n * 40);
      if (avi.AddFrame(frame.data(), static_cast<uint32_t>(frame.size())) != 1) return {};
    }
    if (avi.Close() != 1) return {};
  }
  return fuzz::FileBytes(path);
}

// A copy with `value` written at `offset` after the first chunk tagged `tag`.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, const char* tag, size_t offset, uint32_t value) {
  const std::string text(bytes.begin(), bytes.end());
  const size_t at = text.find(tag);
  if (at == std::string::npos || at + offset + 4 > bytes.size()) return {};
  PutLE32(bytes.data() + at + offset, value);
  return bytes;
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds;
  const std::vector<uint8_t> plain = Movie("plain.avi", 0, 0);
  const std::vector<uint8_t> odml = Movie("odml.avi", 1, 0);
  seeds.push_back({"plain.avi", plain});
  seeds.push_back({"odml.avi", odml});
  seeds.push_back({"odml-mjpg.avi", Movie("odml-mjpg.avi", 1, mmioFOURCC('M', 'J', 'P', 'G'))});
  seeds.push_back({"rate-beyond-32-bits.avi", Patched(plain, "strh", 8 + 24, 0xFFFFFFFFu)});
  seeds.push_back({"odml-rate-beyond-32-bits.avi", Patched(odml, "strh", 8 + 24, 0xFFFFFFFFu)});
  seeds.push_back({"odml-height-beyond-frames.avi", Patched(odml, "strf", 8 + 8, 0x01000008u)});
  std::erase_if(seeds, [](const Seed& s) { return s.bytes.empty(); });
  return seeds;
}
