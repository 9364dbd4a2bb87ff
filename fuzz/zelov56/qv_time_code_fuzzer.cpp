// Feeds arbitrary bytes as QV frame stamps and date-times: the stamp fields, time codes and
// date words are decoded, the stamp's exposure middle and trigger placed next to a reference
// year and month, and reference date-times moved by offsets and frame periods. Nothing may read
// outside the 32-byte record, and a date-time that cannot be moved stays as it was.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zelov56/FcDL/QvDateTime.h"
#include "zelov56/FcDL/QvFrmInfo.h"

namespace {

template <class T>
T QvFuzzTake(const uint8_t*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A 32-byte stamp record, a 12-byte date-time as stored, then the numbers.
  constexpr size_t kNeeded = zelov56::kQvStampBytes + 12 + 8 + 4 + 4 + 2;
  if (size < kNeeded) return 0;
  const uint8_t* p = data;
  const uint8_t* stamp = p;
  p += zelov56::kQvStampBytes;
  const zelov56::DateTime stored = zelov56::DateTime::FromStored(p);
  p += 12;
  const int64_t offset = QvFuzzTake<int64_t>(p);
  const int32_t frame = QvFuzzTake<int32_t>(p);
  const uint32_t rate = QvFuzzTake<uint32_t>(p) % 2000000;
  const int16_t phase = QvFuzzTake<int16_t>(p);

  const zelov56::QvStampFields f = zelov56::MakeStampRecord(stamp);
  const zelov56::QvTimeCode c = zelov56::QvTimeCode::From(f.startCode);
  if (c.minute > 63 || c.second > 63 || c.millisecond > 1023 || c.microsecond > 1023) std::abort();
  if (zelov56::QvDateWordDay(f.frameDate) > 511 || zelov56::QvDateWordHour(f.frameDate) > 31) std::abort();
  zelov56::StampTime(stamp, stored.year, stored.month, static_cast<uint64_t>(offset) % 100000000000ull);
  zelov56::TimeCodeToDateTime(stored, f.endCode, 0);

  zelov56::DateTime placed;
  if (zelov56::DayOfYearToDate(zelov56::QvDateWordDay(f.triggerDate), zelov56::QvDateWordHour(f.triggerDate), c.minute,
                               c.second, stored.year, stored.month, placed)) {
    if (placed.year < 1970 || placed.month < 1 || placed.month > 12 || placed.day < 1 || placed.day > 31) std::abort();
  }

  zelov56::DateTime moved = stored;
  if (!zelov56::AddMicroseconds(moved, offset) && !(moved == stored)) std::abort();
  moved = stored;
  uint16_t rest = 0;
  if (!zelov56::AddNanoseconds(moved, offset, rest) && !(moved == stored)) std::abort();
  if (rest > 999) std::abort();
  int residue = 0;
  zelov56::FramesToMicros(frame, rate, residue);
  if (residue < 0 || residue > 999) std::abort();
  zelov56::FramesToNanos(frame, rate);
  zelov56::SlotStart(stored, rate, phase);
  zelov56::SlotStartAfter(stored, rate, phase, offset % 1000000000);
  zelov56::MicrosecondsBetween(moved, stored);
  zelov56::DateTimeText(moved);
  zelov56::MicrosOffsetText(offset);
  zelov56::MillisOffsetText(offset);
  return 0;
}
