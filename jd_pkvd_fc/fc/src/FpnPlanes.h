#pragma once
// Reading the planes of a fixed-pattern section for the filters.

#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/FpnSections.h"

namespace jd_pkvd_fc::detail {

// `count` big-endian 16-bit values from the start of plane `plane`, skipping `skip` values;
// false when the plane holds fewer.
bool ReadPlaneValues(const BaseFpn& fpn, int plane, size_t skip, size_t count,
                     std::vector<uint16_t>& out);

// The value of an 11-bit field whose bit 10 is the sign.
inline int SignExtend11(unsigned v) { return static_cast<int>((v & 0x7FFu) ^ 0x400u) - 0x400; }

}  // namespace jd_pkvd_fc::detail
