// Feeds arbitrary bytes as an F2 frame-time section, bound to a play section whose blocks and
// cut range come from the input, through the read, cut and re-encode path of the range writer.
// Input: start block (s8), end block (s8), first frame (s16), last frame (s16), block count,
// device byte, then per block its first and last frame (s16 each), then the section bytes.
// A re-encoded section holds exactly its head and the records its count names, fits in the
// original section, and reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/F2Play.h"
#include "jd_pkvd_fc/pkvd/FTimeSections.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"
#include "jd_pkvd_fc/pkvd/Range.h"

using namespace jd_pkvd_fc;

namespace {

constexpr size_t kParams = 8;
constexpr int kMaxBlocks = 16;

int16_t S16(const uint8_t* p) { return static_cast<int16_t>(LoadBE16(p)); }

void PutS32(std::vector<uint8_t>& r, size_t at, int32_t v) {
  StoreBE32(r.data() + at, static_cast<uint32_t>(v));
}

// The play record with `blocks` blocks in use, recorded and current ranges alike, each block
// starting one minute after the previous one.
std::vector<uint8_t> PlayRecord(const uint8_t* ranges, int blocks) {
  std::vector<uint8_t> r(F2Play::kRecordSize, 0);
  StoreBE32(r.data() + 8, static_cast<uint32_t>(r.size()));
  StoreBE16(r.data() + 12, 1);
  StoreBE16(r.data() + 184, static_cast<uint16_t>(blocks));
  StoreBE16(r.data() + 186, static_cast<uint16_t>(blocks));
  for (int b = 0; b < kMaxBlocks; ++b) {
    const size_t e = 272 + 64 * static_cast<size_t>(b);
    if (b >= blocks) {
      PutS32(r, e + 16, -1);
      continue;
    }
    const int32_t first = S16(ranges + 4 * b), last = S16(ranges + 4 * b + 2);
    StoreBE16(r.data() + e + 2, 1);
    PutS32(r, e + 4, first);
    PutS32(r, e + 8, last);
    PutS32(r, e + 12, first);
    PutS32(r, e + 16, last);
    uint8_t* stamp = r.data() + e + 32;
    StoreBE16(stamp, 2026);
    stamp[2] = 3;
    stamp[3] = 14;
    stamp[5] = 10;
    stamp[6] = static_cast<uint8_t>(b);
    stamp[7] = 30;
  }
  StoreBE16(r.data() + 1590, 4);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kParams) return 0;
  const int16_t startBlock = static_cast<int8_t>(data[0]);
  const int16_t endBlock = static_cast<int8_t>(data[1]);
  const int32_t firstFrame = S16(data + 2);
  const int32_t lastFrame = S16(data + 4);
  const int blocks = data[6] % (kMaxBlocks + 1);
  const bool qva0 = (data[7] & 1) != 0;
  const size_t rangeBytes = 4 * static_cast<size_t>(blocks);
  if (size < kParams + rangeBytes) return 0;
  const std::vector<uint8_t> record = PlayRecord(data + kParams, blocks);
  const std::span<const uint8_t> section(data + kParams + rangeBytes, size - kParams - rangeBytes);

  try {
    const F2Play play(record, 0x20000, qva0 ? "qva0" : "f2  ");
    // Reading alone: every frame of every block answers or refuses, without a fault.
    {
      F2FTime ftime(section);
      ftime.BindToPlay(play);
      ftime.AttachDates(0);
      for (int16_t b = 0; b < blocks; ++b) {
        FrameTime begin, middle, end;
        (void)ftime.GetFrameTimes(b, play.GetFirstFrame(b), &begin, &middle, &end);
        (void)ftime.GetFrameTimes(b, play.GetLastFrame(b), &begin, &middle, &end);
      }
    }
    const std::vector<uint8_t> out =
        EncodeFrameTime(section, play, startBlock, firstFrame, endBlock, lastFrame);
    if (out.size() < F2FTime::kHeadSize || out.size() > section.size()) std::abort();
    const uint32_t count = LoadBE32(out.data() + 64);
    if (out.size() != F2FTime::kHeadSize + F2FTime::kRecordSize * size_t{count}) std::abort();
    if (LoadBE32(out.data() + 8) != out.size()) std::abort();
    const F2FTime again(out);
    if (again.GetRecordCount() != count) std::abort();
  } catch (const PKVDException&) {
  } catch (const Range<long>::illegal&) {
  } catch (const Range<short>::illegal&) {
  }
  return 0;
}
