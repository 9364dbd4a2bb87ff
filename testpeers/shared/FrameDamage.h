#pragma once
// Bytes of a download damaged on their way out of a stand-in camera, after the camera has taken
// their checksum: the recording in the camera's memory stays as recorded, while the bytes a
// download reads differ in a few places of its frame section (--damage-frames N) or of its head,
// from the "PKVD" tag on (--damage-head N), as over a link that flips bytes. A download whose
// announced size comes smaller than the recording (--damage-size N) is each stand-in's own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace standin {

// The most bytes the switch flips in one recording.
inline constexpr int kMostDamagedBytes = 1000;

// Positions, counted from the start of the file, of `count` bytes spread evenly over the first
// frame section ("FRAM") of a recorded file as the stand-ins write it (numbers big-endian); none
// when the bytes hold no frame section.
inline std::vector<uint64_t> FrameDamagePositions(const uint8_t* file, size_t size, int count) {
  const auto be32 = [file](size_t at) {
    return (uint32_t{file[at]} << 24) | (uint32_t{file[at + 1]} << 16) | (uint32_t{file[at + 2]} << 8) | file[at + 3];
  };
  std::vector<uint64_t> positions;
  if (count <= 0 || size < 48 || std::memcmp(file, "PKVD", 4) != 0) return positions;
  const uint64_t sections = be32(44);
  uint64_t running = be32(16);  // the header area's length
  for (uint64_t i = 0; i < sections && 48 + 16 * (i + 1) <= size; ++i) {
    const size_t entry = static_cast<size_t>(48 + 16 * i);
    const uint64_t start = running + be32(entry + 4), length = be32(entry + 8);
    running = start + length;
    if (std::memcmp(file + entry, "FRAM", 4) != 0) continue;
    if (length == 0 || start + length > size) return positions;
    uint64_t n = static_cast<uint64_t>(count > kMostDamagedBytes ? kMostDamagedBytes : count);
    if (n > length) n = length;  // distinct positions: a byte flipped twice would be whole again
    for (uint64_t k = 0; k < n; ++k) positions.push_back(start + (2 * k + 1) * length / (2 * n));
    return positions;
  }
  return positions;
}

// Positions of the first `count` bytes of the file (the tag first), no more than it holds.
inline std::vector<uint64_t> HeadDamagePositions(size_t size, int count) {
  std::vector<uint64_t> positions;
  const uint64_t n = std::min<uint64_t>(size, static_cast<uint64_t>(std::clamp(count, 0, kMostDamagedBytes)));
  for (uint64_t k = 0; k < n; ++k) positions.push_back(k);
  return positions;
}

// The head's and the frames' positions of one download, in order.
inline std::vector<uint64_t> LinkDamagePositions(const uint8_t* file, size_t size, int headBytes, int frameBytes) {
  std::vector<uint64_t> positions = HeadDamagePositions(size, headBytes);
  for (uint64_t p : FrameDamagePositions(file, size, frameBytes))
    if (positions.empty() || p > positions.back()) positions.push_back(p);
  return positions;
}

// Flips the bytes at `positions` (sorted) that fall into the piece [offset, offset + size) of
// the file; whether any did.
inline bool DamagePiece(uint8_t* piece, uint64_t offset, size_t size, const std::vector<uint64_t>& positions) {
  bool any = false;
  for (uint64_t p : positions)
    if (p >= offset && p < offset + size) {
      piece[p - offset] ^= 0xFF;
      any = true;
    }
  return any;
}

// Whether a piece [offset, offset + size) holds any of the positions.
inline bool PieceIsDamaged(uint64_t offset, size_t size, const std::vector<uint64_t>& positions) {
  for (uint64_t p : positions)
    if (p >= offset && p < offset + size) return true;
  return false;
}

}  // namespace standin
