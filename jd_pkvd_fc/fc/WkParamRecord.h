#pragma once
// Reading the WK display-parameter section's stored parameter record (400 bytes, big-endian
// fields) and its stored 20-byte knee block into host-order values for the WK converters.
// Records shorter than a field read that field as zeros.

#include <cstdint>
#include <span>

namespace jd_pkvd_fc {

// Record bytes 284..295: five words (the first is the knee flag: the recorded knee mode applies
// only when it is non-zero) and two bytes kept as stored.
struct WkKneeWords {
  uint16_t words[5];
  uint8_t tail[2];
};

// The stored knee block: three 16-bit values, two bytes as stored, two 32-bit values, four bytes
// as stored.
struct WkKneeBlock {
  uint16_t values[3];
  uint8_t middle[2];
  uint32_t wide[2];
  uint8_t tail[4];
};

// Record bytes 224..243: three 32-bit values, two 16-bit values, one 32-bit value.
struct WkRecordBlock {
  uint32_t first[3];
  uint16_t middle[2];
  uint32_t last;
};

static_assert(sizeof(WkKneeWords) == 12 && sizeof(WkKneeBlock) == 20 &&
              sizeof(WkRecordBlock) == 20);

WkKneeWords GetKneeWords(std::span<const uint8_t> record);
WkKneeBlock GetKneeBlock(std::span<const uint8_t> kneeBlock);
WkRecordBlock GetRecordBlock(std::span<const uint8_t> record);

// The six white-detection limits at record bytes 256..267 (awb_grmin, awb_grmax, awb_gbmin,
// awb_gbmax, awb_gpmin, awb_gpmax), the first four divided by 32 and the last two by 64,
// truncating toward zero; true when any result is non-zero.
bool GetWhiteDetection(std::span<const uint8_t> record, int16_t (&limits)[6]);

// The three knee values the WK tone curve takes: the two 32-bit values of the knee block, then
// the second 32-bit value of the record block.
struct WkKneeParameters {
  uint32_t a, b, c;
};
WkKneeParameters GetKneeParameters(std::span<const uint8_t> record,
                                   std::span<const uint8_t> kneeBlock);

}  // namespace jd_pkvd_fc
