// The suite's own JPEG AVI files: one written by the movie library's multi-stream writer (a
// VMJP video stream with "NOTE" and "CSTS" streams) and an older one whose nominally
// uncompressed frames each hold one JPEG image with two scans.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/FuzzSeeds.h"
#include "movie/Avi.h"
#include "movie/CstNote.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/image/Jpeg.h"

namespace {

namespace vfw = platform::vfw;

std::vector<uint8_t> Picture(int width, int height, int n) {
  std::vector<uint8_t> f(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < f.size(); ++i) f[i] = static_cast<uint8_t>(i * 5 + n * 31);
  return f;
}

std::vector<uint8_t> MultiStream() {
  const std::string path = fuzz::TempFolder() + "/seed-cars.avi";
  movie::CstNote::Note note;
  note.ResetDefault();
  const auto payload = note.Serialize();
  try {
    movie::CCarsAvi w;
    if (w.Create(path) != vfw::AVIERR_OK || w.AddVideoStream(30) != vfw::AVIERR_OK ||
        w.CreateDataStreams(30) != vfw::AVIERR_OK)
      return {};
    const auto frame = Picture(640, 480, 0);
    if (w.WriteSample(movie::CCarsAvi::kVideo, frame.data(), static_cast<int32_t>(frame.size()), 0, 0) != vfw::AVIERR_OK ||
        w.WriteSample(movie::CCarsAvi::kNote, payload.data(), static_cast<int32_t>(payload.size()), 0, 0) != vfw::AVIERR_OK ||
        w.WriteSample(movie::CCarsAvi::kStatus, payload.data(), 64, 0, 0) != vfw::AVIERR_OK)
      return {};
  } catch (...) {
    return {};
  }
  return fuzz::FileBytes(path);
}

// One JPEG image with two scans (first field, RST0, second field) of a width × height frame.
std::vector<uint8_t> TwoScanFrame(int width, int height) {
  ulvo::CJpeg jpeg;
  const auto frame = Picture(width, height, 1);
  if (jpeg.Encode(frame.data(), width, height, 90, 2, ulvo::kJpegDctIslow) != 0) return {};
  const uint8_t* data = jpeg.GetData();
  std::vector<uint8_t> out(data, jpeg.m_SOF.pData + jpeg.m_SOF.length);
  out[10] = 0;
  const size_t sof = out.size() - jpeg.m_SOF.length;
  out[sof + 5] = static_cast<uint8_t>(height >> 8);  // full-frame line count
  out[sof + 6] = static_cast<uint8_t>(height & 0xFF);
  out.insert(out.end(), jpeg.m_SOF.pData + jpeg.m_SOF.length, jpeg.m_SOS.pData + jpeg.m_SOS.length);
  out.insert(out.end(), jpeg.m_Odd.pData, jpeg.m_Odd.pData + jpeg.m_Odd.length);
  out.insert(out.end(), {0xFF, 0xD0});
  out.insert(out.end(), jpeg.m_Even.pData, jpeg.m_Even.pData + jpeg.m_Even.length);
  out.insert(out.end(), {0xFF, 0xD9});
  return out;
}

std::vector<uint8_t> Older() {
  const int width = 32, height = 16;
  const std::vector<uint8_t> jpeg = TwoScanFrame(width, height);
  if (jpeg.empty()) return {};
  const std::string path = fuzz::TempFolder() + "/seed-older.avi";
  vfw::PAVIFILE file = nullptr;
  if (vfw::AVIFileOpen(&file, path, vfw::OF_CREATE | vfw::OF_WRITE) != vfw::AVIERR_OK) return {};
  vfw::AVISTREAMINFO vi;
  vi.fccType = vfw::streamtypeVIDEO;
  vi.fccHandler = vfw::kFccVMJG;
  vi.dwScale = 1;
  vi.dwRate = 30;
  vfw::PAVISTREAM video = nullptr, note = nullptr, status = nullptr;
  bool ok = vfw::AVIFileCreateStream(file, &video, &vi) == vfw::AVIERR_OK;
  const vfw::Format format = vfw::MakeDibFormat(width, height, 24);
  ok = ok && vfw::AVIStreamSetFormat(video, 0, format.data(), 40) == vfw::AVIERR_OK;
  for (int n = 0; ok && n < 2; ++n)
    ok = vfw::AVIStreamWrite(video, n, 1, jpeg.data(), static_cast<int32_t>(jpeg.size()), vfw::AVIIF_KEYFRAME,
                             nullptr, nullptr) == vfw::AVIERR_OK;
  for (auto [stream, type] : {std::pair{&note, vfw::mmioFOURCC('N', 'O', 'T', 'E')},
                              std::pair{&status, vfw::mmioFOURCC('C', 'S', 'T', 'S')}}) {
    vfw::AVISTREAMINFO di;
    di.fccType = di.fccHandler = type;
    di.dwScale = 1;
    di.dwRate = 30;
    const uint8_t zero[4] = {};
    ok = ok && vfw::AVIFileCreateStream(file, stream, &di) == vfw::AVIERR_OK &&
         vfw::AVIStreamSetFormat(*stream, 0, zero, 4) == vfw::AVIERR_OK &&
         vfw::AVIStreamWrite(*stream, 0, 1, "payload", 7, vfw::AVIIF_KEYFRAME, nullptr, nullptr) == vfw::AVIERR_OK;
  }
  for (vfw::PAVISTREAM s : {video, note, status})
    if (s != nullptr) vfw::AVIStreamRelease(s);
  vfw::AVIFileRelease(file);
  return ok ? fuzz::FileBytes(path) : std::vector<uint8_t>{};
}

}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  std::vector<Seed> seeds{{"cars-vmjp.avi", MultiStream()}, {"older-two-scan.avi", Older()}};
  std::erase_if(seeds, [](const Seed& s) { return s.bytes.empty(); });
  return seeds;
}
