#pragma once
// Building a kernel (KernelSupport.h) for a graphics card: one thread runs its phases with a
// barrier of the block between them, in the block's statically sized shared memory. Used only
// by the device compiler.

#include "gpulib/kernels/KernelSupport.h"

#if defined(__CUDACC__)

namespace gpulib::kernels {

template <class K>
__device__ __forceinline__ void runOnDevice(const typename K::Args& a) {
  __shared__ __align__(16) unsigned char shared[K::kSharedBytes > 0 ? K::kSharedBytes : 16];
  ThreadPos t;
  t.tx = threadIdx.x;
  t.ty = threadIdx.y;
  t.bx = blockIdx.x;
  t.by = blockIdx.y;
  t.bdx = blockDim.x;
  t.bdy = blockDim.y;
  t.gdx = gridDim.x;
  t.gdy = gridDim.y;
  for (int phase = 0; phase < K::kPhases; ++phase) {
    if (phase) __syncthreads();
    K::run(phase, t, a, shared);
  }
}

}  // namespace gpulib::kernels

// Defines the kernel `name` running the kernel source K.
#define TVX_DEVICE_KERNEL(name, K) \
  __global__ void name(K::Args a) { gpulib::kernels::runOnDevice<K>(a); }

#endif
