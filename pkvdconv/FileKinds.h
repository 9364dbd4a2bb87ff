#pragma once
// File kinds, conversion types and job selectors of the exports.

#include <cstdint>

namespace pkvdconv {

enum FileKind : uint8_t {
  kKindPkvd = 11,
  kKindAvi = 12,
  kKindNone = 13,
  kKindBmpSeq = 14,
  kKindTiffSeq = 15,
  kKindJpegSeq = 16,
  kKindJpegIcon = 17,
  kKindPkvd2 = 18,
  kKindDvAvi = 19,
};

// Conversion type 0..30 → (source kind, destination kind); a type above 30 gives 0 and 0.
void KindsOfType(uint8_t type, uint8_t& sourceKind, uint8_t& destinationKind);
// The type a job records for a pair of kinds; 255 for a pair without one.
uint8_t TypeOfKinds(uint8_t sourceKind, uint8_t destinationKind);
// Whether a job of that recorded type answers to the selector (a destination kind, or the
// type itself).
bool SelectorMatches(uint8_t selector, int32_t recordedType);

}  // namespace pkvdconv
