#pragma once
// Records of each recorded-file family for reader and writer tests: general, play, frame-size,
// display and fixed-pattern records with just the fields the front end needs, 8 x 8 frames.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"

namespace jd_pkvd_fc::testing {

inline constexpr uint32_t kFamilyFrameBytes = 64;  // bytes per frame (8 x 8 pixels)

inline std::vector<uint8_t> GnGen(size_t size, const char* type) {
  RecordBuilder r(size);
  r.CommonHeader("GENP", static_cast<uint32_t>(size), "GEN ").BE32(64, 0x00010000).Chars(80, type);
  return r.Build();
}

// vi general record: the medium's device word at 152.
inline std::vector<uint8_t> ViGenRecord(const char* deviceWord) {
  RecordBuilder r(2008);
  r.CommonHeader("GENP", 2008, "GEN ").BE32(64, 0x00010000).Chars(152, deviceWord);
  return r.Build();
}

// JD / F2 play: block count at 186, entries of 64 bytes at 272 (recorded and current ranges).
inline std::vector<uint8_t> GnPlay(size_t size, std::vector<std::pair<int32_t, int32_t>> blocks) {
  RecordBuilder r(size);
  r.CommonHeader("PLAY", static_cast<uint32_t>(size), "COM ").BE16(184, static_cast<uint16_t>(blocks.size()));
  r.BE16(186, static_cast<uint16_t>(blocks.size()));
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t o = 272 + 64 * b;
    r.BE16(o + 2, 1).S32(o + 4, blocks[b].first).S32(o + 8, blocks[b].second);
    r.S32(o + 12, blocks[b].first).S32(o + 16, blocks[b].second);
  }
  return r.Build();
}

inline std::vector<uint8_t> GnFsz() {
  RecordBuilder r(400);
  r.CommonHeader("FSZP", 400, "FSZ ").BE32(48, 1000).BE16(52, 8).BE16(54, 8).BE16(60, 8);
  r.BE32(96, kFamilyFrameBytes);
  return r.Build();
}

inline std::vector<uint8_t> GnDspRecord() {
  RecordBuilder r(80);
  r.CommonHeader("DSPP", 80, "DSP ");
  return r.Build();
}

// QV play: block count byte 169, entries of 68 bytes at 180 (recorded, current, play ranges),
// frame-size record at 1536.
inline std::vector<uint8_t> QvPlayRecord(std::vector<std::pair<int32_t, int32_t>> blocks) {
  RecordBuilder r(1792);
  r.CommonHeader("PLAY", 1792, "COM ").U8(168, static_cast<uint8_t>(blocks.size()));
  r.U8(169, static_cast<uint8_t>(blocks.size()));
  for (size_t b = 0; b < blocks.size(); ++b) {
    const size_t o = 180 + 68 * b;
    r.BE16(o + 2, 1);
    for (size_t f : {4, 12, 20}) r.S32(o + f, blocks[b].first).S32(o + f + 4, blocks[b].second);
  }
  r.BE32(1536 + 4, 1000).BE16(1536 + 8, 8).BE16(1536 + 10, 8).BE16(1536 + 16, 8).BE16(1536 + 18, 8);
  r.BE32(1536 + 52, kFamilyFrameBytes).BE16(1536 + 60, 8);
  return r.Build();
}

// v4 play: recorded 152/156, current 160/164, play 168/172; frame size at 448..504.
inline std::vector<uint8_t> V4PlayRecord(int32_t first, int32_t last) {
  RecordBuilder r(1024);
  r.CommonHeader("PLAY", 1024, "COM ");
  for (size_t f : {152, 160, 168}) r.S32(f, first).S32(f + 4, last);
  r.BE32(448, 500).BE16(452, 8).BE16(454, 8).BE32(496, kFamilyFrameBytes).BE16(504, 8);
  return r.Build();
}

// vi: current 236/240, recorded 224/228; the frame-size record gives 8 × 8 by its corners.
inline std::vector<uint8_t> ViPlayRecord(int32_t first, int32_t last) {
  RecordBuilder r(1680);
  r.CommonHeader("PLAY", 1680, "COM ");
  r.S32(224, first).S32(228, last).S32(236, first).S32(240, last);
  return r.Build();
}
inline std::vector<uint8_t> ViFszRecord() {
  RecordBuilder r(848);
  r.BE16(116, 0).BE16(118, 0).BE16(120, 2).BE16(122, 8).BE16(54, 30);
  return r.Build();
}
inline std::vector<uint8_t> ViFpnRecord() {
  RecordBuilder r(80 + 64);
  r.BE16(62, 8).BE16(64, 8);
  return r.Build();
}

}  // namespace jd_pkvd_fc::testing
