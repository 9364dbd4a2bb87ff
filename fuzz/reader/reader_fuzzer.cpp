// Feeds arbitrary bytes (through an in-memory file) to the recorded-file reader front end and
// to the raw camera file reader, then reads frames, frame information and summaries.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"

using namespace jd_pkvd_fc;

namespace {

template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const ulvo::ulvoException&) {
  } catch (const ulvoRfile::XSeek&) {
  } catch (const ulvoRfile::XRead&) {
  } catch (const Range<long>::illegal&) {
  } catch (const Range<short>::illegal&) {
  }
}

void UseReader(JdIPKVD& r) {
  int16_t block = 0;
  int32_t frame = 0;
  if (r.GetFirstBlock(block, frame)) {
    const BlockIndex& e = r.GetBlockIndex()[static_cast<size_t>(block)];
    for (long f = e.storedFrames.first; f <= e.storedFrames.last && f < e.storedFrames.first + 3; ++f) {
      Guarded([&] { volatile uint8_t sink = *r.GetFrameImage(block, static_cast<int32_t>(f)); (void)sink; });
      Guarded([&] { volatile const uint8_t* sink = r.GetFrameInfo(block, static_cast<int32_t>(f)); (void)sink; });
    }
  }
  Guarded([&] { r.ReadFrameRaw(0, 0); });
  int16_t fb = 0, lb = 0;
  int32_t ff = 0, lf = 1;
  r.ClampRange(fb, ff, lb, lf);
  Guarded([&] { volatile size_t sink = r.GetSegmentList().size(); (void)sink; });
  volatile int16_t sink = r.GetFpnOffset();
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int fd = memfd_create("reader-fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  Guarded([&] {
    JdIPKVD reader(path, false);
    UseReader(reader);
  });
  Guarded([&] {
    veyRowFile raw(path);
    uint32_t first = raw.GetFirstFrame();
    Guarded([&] { raw.GetFrame(first); });
  });
  return 0;
}
