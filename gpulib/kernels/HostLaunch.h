#pragma once
// Running a kernel (KernelSupport.h) on the emulated device: the runtime hands every block of
// the grid to runBlock, which runs the block's threads phase by phase.

#include "gpulib/kernels/KernelSupport.h"
#include "platform/gpu/DeviceRuntime.h"

namespace gpulib::kernels {

template <class K>
void runBlock(const platform::gpu::KernelBlock* b, const void* args) {
  const auto& a = *static_cast<const typename K::Args*>(args);
  ThreadPos t{};
  t.bx = static_cast<int>(b->blockIdx.x);
  t.by = static_cast<int>(b->blockIdx.y);
  t.bdx = static_cast<int>(b->blockDim.x);
  t.bdy = static_cast<int>(b->blockDim.y);
  t.gdx = static_cast<int>(b->gridDim.x);
  t.gdy = static_cast<int>(b->gridDim.y);
  for (int phase = 0; phase < K::kPhases; ++phase)
    for (t.ty = 0; t.ty < t.bdy; ++t.ty)
      for (t.tx = 0; t.tx < t.bdx; ++t.tx) K::run(phase, t, a, b->shared);
}

// Launches K over `grid` blocks of `block` threads.
template <class K>
platform::gpu::cudaError_t launch(platform::gpu::dim3 grid, platform::gpu::dim3 block,
                                  const typename K::Args& args) {
  return platform::gpu::launchKernel(grid, block, K::kSharedBytes, &runBlock<K>, &args);
}

// Launches a tiled kernel: its block is its tile.
template <class K>
platform::gpu::cudaError_t launchTiled(platform::gpu::dim3 grid, const typename K::Args& args) {
  return launch<K>(grid, platform::gpu::dim3(K::kBlockX, K::kBlockY), args);
}

// The view of a texture reference's binding with elements of T.
template <class T>
Tex<T> view(const platform::gpu::textureReference& ref) {
  Tex<T> v;
  v.p = static_cast<const T*>(ref.boundPointer);
  v.n = v.p ? static_cast<int>(ref.boundBytes / sizeof(T)) : 0;
  return v;
}

// Blocks needed to cover n items, groupSize items per block.
inline unsigned blocksFor(long long n, long long groupSize) {
  return n <= 0 ? 1u : static_cast<unsigned>((n + groupSize - 1) / groupSize);
}

// A grid of enough blocks for n items of a one-dimensional launch, groupSize items per
// block: one row of blocks, or rows of 65535 when one row is not enough.
inline platform::gpu::dim3 linearGrid(long long n, long long groupSize) {
  const long long blocks = n <= 0 ? 1 : (n + groupSize - 1) / groupSize;
  if (blocks <= 65535) return platform::gpu::dim3(static_cast<unsigned>(blocks));
  return platform::gpu::dim3(65535u, static_cast<unsigned>((blocks + 65534) / 65535));
}

}  // namespace gpulib::kernels
