// Feeds arbitrary bytes (through an in-memory file) to the conversion server's open path and to
// the time-stamp record of QV and WK frames.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/Range.h"
#include "jd_pkvd_fc/pkvd/TimeStampWord.h"

using namespace jd_pkvd_fc;

namespace {

template <typename F>
void Guarded(F&& f) {
  try {
    f();
  } catch (const ulvo::ulvoException&) {
  } catch (const Range<long>::illegal&) {
  } catch (const Range<short>::illegal&) {
  }
}

void UseServer(CJdPkvdFc& server) {
  std::string text;
  int32_t value = 0;
  int16_t shortValue = 0;
  double rate = 0;
  Guarded([&] { server.get_DrpType(&text); });
  Guarded([&] { server.get_DrpVersion(&text); });
  Guarded([&] { server.get_RecordedTime(&text); });
  Guarded([&] { server.get_RecordedTime_ns(&text); });
  Guarded([&] { server.get_RecordedBegin(&value); });
  Guarded([&] { server.get_RecordedEnd(&value); });
  Guarded([&] { server.get_ShutterSpeed(&value); });
  Guarded([&] { server.get_FramePixcels(&value); });
  Guarded([&] { server.get_TriggerSelect(&shortValue); });
  Guarded([&] { server.get_DualRecFrameRate(&rate); });
  Guarded([&] { server.get_MediaType(&text); });
  if (JdIPKVD* reader = server.Reader()) {
    for (int32_t f = 0; f < 3; ++f) {
      Guarded([&] {
        int32_t frame = f;
        uint16_t word = 0;
        GetTimeStampWord(*reader, 0, frame, word);
      });
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= TimeStampRecord::kMinSizeWk + 6) {
    const TimeStampRecord record(data, (data[size - 1] & 1) != 0);
    const int year = 1890 + data[size - 2];
    const uint32_t rate = 1u + (uint32_t{data[size - 3]} << 8 | data[size - 4]);
    Guarded([&] {
      int32_t lo = 0, hi = 0;
      record.GetFrameWindow(record.ToFirstTime(year), rate, lo, hi);
      volatile int64_t sink = record.Fraction(record.ToSecondTime(year)) + lo + hi;
      (void)sink;
    });
  }

  static const int fd = memfd_create("server-fuzz", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  auto server = platform::com::makeObject<CJdPkvdFc>();
  server->put_EnableCRCCheck(0);
  Guarded([&] {
    server->Open2(path, 1);
    UseServer(*server);
  });
  server->Close();
  return 0;
}
