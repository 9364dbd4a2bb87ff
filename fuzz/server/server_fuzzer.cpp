// Feeds arbitrary bytes (through an in-memory file) to the conversion server's open path and to
// the time-stamp record of QV and WK frames. Only recordings of small frames (up to 256 x 256
// pixels, as the seeds' 8 x 8) are opened: the converters' buffers of larger frames cost time
// to clear without reaching other code.

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "fuzz/common/RecordingErrors.h"
#include "jd_pkvd_fc/com/JdPkvdFc.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"
#include "jd_pkvd_fc/pkvd/TimeStampWord.h"

using namespace jd_pkvd_fc;
using fuzz::Guarded;

namespace {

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

// A recording or raw camera file whose frames or displayed picture are larger than 256 x 256
// pixels: the converter's buffers (sized by the larger of the two) take long to clear and can
// pass the fuzzer's memory limit, which slows fuzzing without reaching other code.
constexpr int64_t kMaxFuzzedPixels = int64_t{256} * 256;
bool Huge(const BaseFsz& fsz) {
  const int64_t w = std::max<int64_t>(fsz.GetWidth(), fsz.GetDispWidth());
  const int64_t h = std::max<int64_t>(fsz.GetHeight(), fsz.GetDispHeight());
  return w * h > kMaxFuzzedPixels;
}

bool HugeFrames(const std::string& path) {
  bool huge = false;
  Guarded([&] {
    JdIPKVD reader(path, false);
    if (const BaseFsz* fsz = reader.GetFsz()) huge = Huge(*fsz);
  });
  Guarded([&] {
    veyRowFile raw(path);
    if (const BaseFsz* fsz = raw.GetFsz()) huge = huge || Huge(*fsz);
  });
  return huge;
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

  const std::string path = fuzz::MemoryFile(data, size);
  if (path.empty() || HugeFrames(path)) return 0;
  auto server = platform::com::makeObject<CJdPkvdFc>();
  server->put_EnableCRCCheck(0);
  Guarded([&] {
    server->Open2(path, 1);
    UseServer(*server);
  });
  server->Close();
  return 0;
}
