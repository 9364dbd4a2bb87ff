#pragma once
// The numeric fields of an older recorder's data-cartridge blocks that are stored big-endian and
// kept in host order once read. Both cartridge readers (the conversion server's and the import
// server's) convert the camera, recording, image, table and reference-head blocks with these
// lists; the scene headers differ between the two and stay with each reader.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace cartridge_fields {

enum class BlockFields {
  CameraV2s,         // camera block of kinds '2' and '3' (1960 bytes)
  CameraVi,          // camera block of kinds vi, vizr and ebra (1960 bytes)
  RecordingV2s,      // recording block of kind '2' (736 bytes)
  RecordingV3,       // recording block of kind '3': kind '2' and 720, 722, 724, 728
  PlayVi,            // recording block of kinds vi, vizr and ebra (1632 bytes)
  ImageV2s,          // image block of kind '2' (1472 bytes)
  ImageV3,           // image block of kind '3': kind '2' and 1448 to 1466
  ImageVi,           // image block of kinds vi, vizr and ebra (800 bytes)
  TableHead,         // the 48-byte head of tables 0 and 1 of kinds '2' and '3'
  ReferenceHead,     // the 32-byte head of the reference image of vi and vizr
};

// Exchanges big-endian and host order of a field in place (the operation undoes itself).
inline void Flip16(uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) std::swap(p[0], p[1]);
}
inline void Flip32(uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

struct Span {
  int first, last, step;
};

// Flips every `width`-byte field of the spans that lies wholly inside the `size` bytes.
inline void FlipSpans(std::initializer_list<Span> spans, int width, uint8_t* block, size_t size) {
  for (const Span& s : spans)
    for (int at = s.first; at <= s.last; at += s.step)
      if (static_cast<size_t>(at) + static_cast<size_t>(width) <= size)
        width == 2 ? Flip16(block + at) : Flip32(block + at);
}

inline void Flip(BlockFields kind, uint8_t* block, size_t size) {
  switch (kind) {
    case BlockFields::CameraV2s:
      FlipSpans({{108, 116, 2}, {134, 140, 2}, {156, 160, 2}, {178, 178, 2}, {196, 202, 2},
                 {430, 444, 2}, {456, 456, 2}, {1738, 1738, 2}},
                2, block, size);
      FlipSpans({{120, 120, 4}, {162, 166, 4}, {180, 192, 4}, {368, 388, 4}}, 4, block, size);
      break;
    case BlockFields::CameraVi:
      FlipSpans({{108, 116, 2}, {134, 140, 2}, {156, 160, 2}, {178, 178, 2}, {196, 204, 2},
                 {370, 370, 2}, {414, 428, 2}, {434, 436, 2}},
                2, block, size);
      FlipSpans({{120, 120, 4}, {162, 166, 4}, {180, 192, 4}, {372, 372, 4}, {394, 394, 4}}, 4,
                block, size);
      break;
    case BlockFields::RecordingV2s:
    case BlockFields::RecordingV3:
      FlipSpans({{202, 202, 2}, {214, 214, 2}, {616, 622, 2}, {632, 636, 2}, {642, 642, 2},
                 {716, 716, 2}},
                2, block, size);
      FlipSpans({{172, 192, 4}, {204, 204, 4}, {472, 472, 4}, {638, 638, 4}, {644, 676, 4},
                 {684, 688, 4}, {700, 704, 4}},
                4, block, size);
      if (kind == BlockFields::RecordingV3) {
        FlipSpans({{720, 722, 2}, {728, 728, 2}}, 2, block, size);
        FlipSpans({{724, 724, 4}}, 4, block, size);
      }
      break;
    case BlockFields::PlayVi:
      FlipSpans({{202, 202, 2}, {214, 214, 2}, {644, 686, 6}, {716, 716, 2}, {724, 726, 2},
                 {732, 732, 2}, {1432, 1432, 2}, {1440, 1442, 2}},
                2, block, size);
      FlipSpans({{172, 192, 4}, {204, 204, 4}, {472, 472, 4}, {728, 728, 4}, {1434, 1434, 4}}, 4,
                block, size);
      break;
    case BlockFields::ImageV2s:
    case BlockFields::ImageV3:
      FlipSpans({{0, 4, 2}, {12, 22, 2}, {296, 358, 2}}, 2, block, size);
      // Eight groups of eight values: the group's start and seven values from 6 on.
      for (int g = 0; g < 8; ++g) {
        const int base = 24 + 34 * g;
        FlipSpans({{base, base, 4}, {base + 6, base + 30, 4}}, 4, block, size);
      }
      if (kind == BlockFields::ImageV3) FlipSpans({{1448, 1466, 2}}, 2, block, size);
      break;
    case BlockFields::ImageVi:
      FlipSpans({{4, 6, 2}, {14, 48, 2}, {56, 62, 2}, {68, 74, 2}, {100, 100, 2}, {106, 138, 2},
                 {152, 158, 2}},
                2, block, size);
      FlipSpans({{64, 64, 4}, {76, 88, 4}, {140, 148, 4}}, 4, block, size);
      break;
    case BlockFields::TableHead:
      FlipSpans({{16, 46, 2}}, 2, block, size);
      FlipSpans({{4, 12, 4}}, 4, block, size);
      break;
    case BlockFields::ReferenceHead:
      FlipSpans({{4, 6, 2}, {14, 18, 2}}, 2, block, size);
      break;
  }
}

// Replaces the block's year bytes by their value modulo 100 (camera and recording blocks).
inline void ReduceYears(BlockFields kind, uint8_t* block, size_t size) {
  auto reduce = [&](std::initializer_list<int> years) {
    for (int at : years)
      if (static_cast<size_t>(at) < size) block[at] = static_cast<uint8_t>(block[at] % 100);
  };
  switch (kind) {
    case BlockFields::CameraV2s:
    case BlockFields::CameraVi: reduce({128, 148, 170}); break;
    case BlockFields::RecordingV2s:
    case BlockFields::RecordingV3:
    case BlockFields::PlayVi: reduce({196, 208}); break;
    default: break;
  }
}

}  // namespace cartridge_fields
