#pragma once
// The numeric fields of each magazine block that are kept in host order once read.

#include <cstddef>
#include <cstdint>

namespace jd_pkvd_fc::magazine_detail {

enum class BlockKind {
  V2sSceneHeader,
  V3SceneHeader,
  ViSceneHeader,
  GeneralV2s,   // V2s and V3
  GeneralVi,    // vi, vir2 and ebra
  RecordingV2s,
  RecordingV3,
  ModeV2s,
  ModeV3,
  PlayVi,       // vi and ebra
  PlayVir2,
  FrameSize,
  NoiseHead,
  GroupHead,
};

// Exchanges big-endian and host order of the block's listed fields (`size` bytes present;
// fields beyond it are left alone).
void FlipFields(BlockKind kind, uint8_t* block, size_t size);
// Reduces the block's year bytes modulo 100.
void ReduceYears(BlockKind kind, uint8_t* block, size_t size);

}  // namespace jd_pkvd_fc::magazine_detail
