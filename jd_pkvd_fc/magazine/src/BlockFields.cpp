#include "jd_pkvd_fc/magazine/src/BlockFields.h"

#include <initializer_list>

#include "jd_pkvd_fc/magazine/src/HostOrder.h"

namespace jd_pkvd_fc::magazine_detail {

namespace {

struct Span {
  int first, last, step;
};

struct Fields {
  std::initializer_list<Span> u16;
  std::initializer_list<Span> u32;
  std::initializer_list<int> years;
};

void flipSpans(std::initializer_list<Span> spans, int width, uint8_t* block, size_t size) {
  for (const Span& s : spans)
    for (int at = s.first; at <= s.last; at += s.step)
      if (static_cast<size_t>(at) + width <= size) width == 2 ? Flip16(block + at) : Flip32(block + at);
}

void flip(const Fields& f, uint8_t* block, size_t size) {
  flipSpans(f.u16, 2, block, size);
  flipSpans(f.u32, 4, block, size);
}

void flipMode(uint8_t* block, size_t size, bool v3) {
  flip({{{0, 0, 2}, {2, 2, 2}, {4, 4, 2}, {12, 22, 2}, {296, 358, 2}}, {{24, 24, 4}, {268, 292, 4}}, {}},
       block, size);
  for (int k = 0; k <= 6; ++k)
    for (int j = 0; j <= 7; ++j) {
      const size_t at = 30 + 34 * k + 4 * j;
      if (at + 4 <= size) Flip32(block + at);
    }
  if (v3) flipSpans({{1448, 1466, 2}}, 2, block, size);
}

void flipRecording(uint8_t* block, size_t size, bool v3) {
  flip({{{202, 202, 2}, {214, 214, 2}, {616, 622, 2}, {632, 636, 2}, {642, 642, 2}, {716, 716, 2}},
        {{172, 192, 4}, {204, 204, 4}, {472, 472, 4}, {638, 638, 4}, {644, 672, 4}, {676, 676, 4},
         {684, 684, 4}, {688, 688, 4}, {700, 700, 4}, {704, 704, 4}},
        {}},
       block, size);
  if (v3) flip({{{720, 722, 2}, {728, 728, 2}}, {{724, 724, 4}}, {}}, block, size);
}

void flipPlay(uint8_t* block, size_t size, bool vir2) {
  flip({{{202, 202, 2}, {214, 214, 2}, {644, 686, 6}, {716, 716, 2}, {724, 726, 2}, {732, 732, 2},
         {1432, 1432, 2}, {1440, 1442, 2}},
        {{172, 192, 4}, {204, 204, 4}, {472, 472, 4}, {728, 728, 4}, {1434, 1434, 4}},
        {}},
       block, size);
  if (vir2) flipSpans({{1444, 1448, 2}}, 2, block, size);
}

}  // namespace

void FlipFields(BlockKind kind, uint8_t* block, size_t size) {
  switch (kind) {
    case BlockKind::V2sSceneHeader: flipSpans({{6, 38, 4}}, 4, block, size); break;
    case BlockKind::V3SceneHeader: flipSpans({{6, 34, 4}}, 4, block, size); break;
    case BlockKind::ViSceneHeader: flipSpans({{6, 22, 4}}, 4, block, size); break;
    case BlockKind::GeneralV2s:
      flip({{{108, 116, 2}, {134, 140, 2}, {156, 160, 2}, {178, 178, 2}, {196, 202, 2},
             {430, 444, 2}, {456, 456, 2}, {1738, 1738, 2}},
            {{120, 120, 4}, {162, 166, 4}, {180, 192, 4}, {368, 388, 4}},
            {}},
           block, size);
      break;
    case BlockKind::GeneralVi:
      flip({{{108, 116, 2}, {134, 140, 2}, {156, 160, 2}, {178, 178, 2}, {196, 204, 2},
             {370, 370, 2}, {414, 428, 2}, {434, 436, 2}},
            {{120, 120, 4}, {162, 166, 4}, {180, 192, 4}, {372, 372, 4}, {394, 394, 4}},
            {}},
           block, size);
      break;
    case BlockKind::RecordingV2s: flipRecording(block, size, false); break;
    case BlockKind::RecordingV3: flipRecording(block, size, true); break;
    case BlockKind::ModeV2s: flipMode(block, size, false); break;
    case BlockKind::ModeV3: flipMode(block, size, true); break;
    case BlockKind::PlayVi: flipPlay(block, size, false); break;
    case BlockKind::PlayVir2: flipPlay(block, size, true); break;
    case BlockKind::FrameSize:
      flip({{{4, 6, 2}, {14, 48, 2}, {56, 62, 2}, {68, 74, 2}, {100, 100, 2}, {106, 138, 2},
             {152, 158, 2}},
            {{64, 64, 4}, {76, 88, 4}, {140, 148, 4}},
            {}},
           block, size);
      break;
    case BlockKind::NoiseHead: flipSpans({{4, 6, 2}, {14, 18, 2}}, 2, block, size); break;
    case BlockKind::GroupHead:
      // The group map reads the words up to 46 as numbers too.
      flip({{{16, 46, 2}}, {{4, 12, 4}}, {}}, block, size);
      break;
  }
}

void ReduceYears(BlockKind kind, uint8_t* block, size_t size) {
  static constexpr int kGeneralYears[] = {128, 148, 170};
  static constexpr int kRecordYears[] = {196, 208};
  const int* years = nullptr;
  size_t count = 0;
  switch (kind) {
    case BlockKind::GeneralV2s:
    case BlockKind::GeneralVi: years = kGeneralYears, count = 3; break;
    case BlockKind::RecordingV2s:
    case BlockKind::RecordingV3:
    case BlockKind::PlayVi:
    case BlockKind::PlayVir2: years = kRecordYears, count = 2; break;
    default: return;
  }
  for (size_t i = 0; i < count; ++i)
    if (static_cast<size_t>(years[i]) < size) block[years[i]] = static_cast<uint8_t>(block[years[i]] % 100);
}

}  // namespace jd_pkvd_fc::magazine_detail
