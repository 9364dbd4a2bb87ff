#include "jd_pkvd_fc/magazine/src/BlockFields.h"

#include <initializer_list>

#include "common/CartridgeFields.h"
#include "jd_pkvd_fc/magazine/src/HostOrder.h"

namespace jd_pkvd_fc::magazine_detail {

namespace {

using Shared = cartridge_fields::BlockFields;

struct Span {
  int first, last, step;
};

void flipSpans(std::initializer_list<Span> spans, int width, uint8_t* block, size_t size) {
  for (const Span& s : spans)
    for (int at = s.first; at <= s.last; at += s.step)
      if (static_cast<size_t>(at) + width <= size) width == 2 ? Flip16(block + at) : Flip32(block + at);
}

void flipShared(cartridge_fields::BlockFields kind, uint8_t* block, size_t size) {
  cartridge_fields::Flip(kind, block, size);
}

}  // namespace

void FlipFields(BlockKind kind, uint8_t* block, size_t size) {
  switch (kind) {
    case BlockKind::V2sSceneHeader: flipSpans({{6, 38, 4}}, 4, block, size); break;
    case BlockKind::V3SceneHeader: flipSpans({{6, 34, 4}}, 4, block, size); break;
    case BlockKind::ViSceneHeader: flipSpans({{6, 22, 4}}, 4, block, size); break;
    case BlockKind::GeneralV2s: flipShared(Shared::CameraV2s, block, size); break;
    case BlockKind::GeneralVi: flipShared(Shared::CameraVi, block, size); break;
    case BlockKind::RecordingV2s: flipShared(Shared::RecordingV2s, block, size); break;
    case BlockKind::RecordingV3: flipShared(Shared::RecordingV3, block, size); break;
    case BlockKind::ModeV2s: flipShared(Shared::ImageV2s, block, size); break;
    case BlockKind::ModeV3: flipShared(Shared::ImageV3, block, size); break;
    case BlockKind::PlayVi: flipShared(Shared::PlayVi, block, size); break;
    case BlockKind::PlayVir2:
      flipShared(Shared::PlayVi, block, size);
      flipSpans({{1444, 1448, 2}}, 2, block, size);
      break;
    case BlockKind::FrameSize: flipShared(Shared::ImageVi, block, size); break;
    case BlockKind::NoiseHead: flipShared(Shared::ReferenceHead, block, size); break;
    // The group map reads the words up to 46 as numbers too.
    case BlockKind::GroupHead: flipShared(Shared::TableHead, block, size); break;
  }
}

void ReduceYears(BlockKind kind, uint8_t* block, size_t size) {
  switch (kind) {
    case BlockKind::GeneralV2s: cartridge_fields::ReduceYears(Shared::CameraV2s, block, size); break;
    case BlockKind::GeneralVi: cartridge_fields::ReduceYears(Shared::CameraVi, block, size); break;
    case BlockKind::RecordingV2s:
    case BlockKind::RecordingV3:
    case BlockKind::PlayVi:
    case BlockKind::PlayVir2: cartridge_fields::ReduceYears(Shared::PlayVi, block, size); break;
    default: break;
  }
}

}  // namespace jd_pkvd_fc::magazine_detail
