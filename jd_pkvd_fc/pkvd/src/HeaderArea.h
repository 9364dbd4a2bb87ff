#pragma once
// Building a header area from a fixed header and section entries (shared by the reader's
// rewrite and the writer).

#include <cstdint>
#include <span>
#include <vector>

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc::detail {

// Builds the H bytes of a header area. `header` comes in with the fields to carry and goes out
// with H, n, the computed m_Length and m_CRC (0 unless `checksum`) in machine order. Numbers go
// in the order the header's m_fccByteOrder names, the layout versions included.
std::vector<uint8_t> BuildHeaderArea(PKVDHeadder& header, std::span<const PKVDSectionEntry> entries,
                                     std::span<const uint32_t> versions, bool checksum);

}  // namespace jd_pkvd_fc::detail
