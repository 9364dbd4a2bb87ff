// Launch functions of the QV and DE-5 kernel modules on the emulated device.
#include "gpulib/cuda_qv.h"

#include "gpulib/kernels/HostLaunch.h"
#include "gpulib/kernels/QvKernels.h"

namespace gpulib {

using namespace kernels;
namespace gpu = platform::gpu;

textureReference tex_qv1_8to10;

uint16_t QvByteExpansion(int i) {
  if (i < 128) return static_cast<uint16_t>(i);
  if (i < 192) return static_cast<uint16_t>(2 * i - 128);
  if (i < 224) return static_cast<uint16_t>(8 * i - 1280);
  return static_cast<uint16_t>(16 * i - 3072);
}

cudaError_t cuda_qv1_blockBA_8bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                   long long in_size, long long count) {
  return launch<QvUnpack<8>>(grid, block, {pdev_pack, pdst_bayer, in_size, count, view<uint16_t>(tex_qv1_8to10)});
}

cudaError_t cuda_qv1_blockBA_10bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                    long long in_size, long long count) {
  return launch<QvUnpack<10>>(grid, block, {pdev_pack, pdst_bayer, in_size, count, {}});
}

cudaError_t cuda_qv1_blockBA_12bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                    long long in_size, long long count) {
  return launch<QvUnpack<12>>(grid, block, {pdev_pack, pdst_bayer, in_size, count, {}});
}

cudaError_t cuda_qv1_unpack(const uint8_t* pdev_pack, uint16_t* pdst_bayer, int width, int height, int bits,
                            const uint16_t* pdev_table) {
  if (!pdev_pack || !pdst_bayer || width <= 0 || height <= 0) return gpu::cudaSuccess;
  const long long count = static_cast<long long>(width) * height;
  const long long inSize = count * bits / 8;
  switch (bits) {
    case 8: {
      if (!pdev_table) return gpu::cudaSuccess;
      const gpu::cudaChannelFormatDesc desc = gpu::cudaCreateChannelDesc<uint16_t>();
      if (const cudaError_t e = gpu::cudaBindTexture(nullptr, &tex_qv1_8to10, pdev_table, &desc, 256 * 2); e != gpu::cudaSuccess)
        return e;
      const cudaError_t e = cuda_qv1_blockBA_8bit_(linearGrid(inSize, 1024), dim3(256), pdev_pack, pdst_bayer,
                                                   inSize, count);
      gpu::cudaUnbindTexture(&tex_qv1_8to10);
      return e;
    }
    case 10:
      return cuda_qv1_blockBA_10bit_(linearGrid(inSize, 640), dim3(64), pdev_pack, pdst_bayer, inSize, count);
    case 12:
      return cuda_qv1_blockBA_12bit_(linearGrid(inSize, 768), dim3(128), pdev_pack, pdst_bayer, inSize, count);
    default:
      return gpu::cudaSuccess;
  }
}

cudaError_t cuda_qv1_blockBA2_R_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<QvReorder<false>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}

cudaError_t cuda_qv1_blockBA2_L_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<QvReorder<true>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}

cudaError_t cuda_qv1_reorder(const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int width, int height) {
  const int w = width / 4;
  const dim3 grid(blocksFor(w, 16), blocksFor(height, 16));
  if (const cudaError_t e = cuda_qv1_blockBA2_R_(grid, dim3(16, 16), pdev_unpack, pdst_bayer, w, height); e != gpu::cudaSuccess)
    return e;
  return cuda_qv1_blockBA2_L_(grid, dim3(16, 16), pdev_unpack, pdst_bayer, w, height);
}

cudaError_t cuda_qv1_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset,
                              const uint16_t* pdev_gain, int nUserOffs, long long samples) {
  return launch<QvCorrect>(grid, block, {pdev_bayer, pdev_offset, pdev_gain, nUserOffs, samples});
}

cudaError_t cuda_qv1_correct(int16_t* pdev_bayer, const int16_t* pdev_offset, const uint16_t* pdev_gain,
                             int nUserOffs, long long samples) {
  const long long pairs = (samples + 1) / 2;
  return cuda_qv1_blockBB_(linearGrid(pairs, 256), dim3(256), pdev_bayer, pdev_offset, pdev_gain, nUserOffs,
                           samples);
}

cudaError_t cuda_qv5B1S4_blockBA2_LU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<QvQuadrant<0>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}
cudaError_t cuda_qv5B1S4_blockBA2_RU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<QvQuadrant<1>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}
cudaError_t cuda_qv5B1S4_blockBA2_LD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<QvQuadrant<2>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}
cudaError_t cuda_qv5B1S4_blockBA2_RD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<QvQuadrant<3>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}

bool QvQuadrantOrder(uint16_t orderWord, int (&quadrantOfStream)[4]) {
  bool seen[4] = {};
  for (int k = 0; k < 4; ++k) {
    const int q = (orderWord >> (8 + 2 * k)) & 3;
    if (seen[q]) return false;
    seen[q] = true;
    quadrantOfStream[k] = q;
  }
  return true;
}

cudaError_t cuda_qv5_reorder(const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int width, int height,
                             uint16_t orderWord, bool* reordered) {
  if (reordered) *reordered = false;
  int quadrant[4];
  if (!QvQuadrantOrder(orderWord, quadrant) || width < 4 || height < 2) return gpu::cudaSuccess;
  using Fn = cudaError_t (*)(dim3, dim3, const uint16_t*, uint16_t*, int, int);
  static constexpr Fn kKernels[4] = {cuda_qv5B1S4_blockBA2_LU_, cuda_qv5B1S4_blockBA2_RU_,
                                     cuda_qv5B1S4_blockBA2_LD_, cuda_qv5B1S4_blockBA2_RD_};
  const long long streamSamples = static_cast<long long>(width) * height / 4;
  const dim3 grid(blocksFor(width / 4, 16), blocksFor(height / 2, 16));
  for (int k = 0; k < 4; ++k) {
    const cudaError_t e =
        kKernels[quadrant[k]](grid, dim3(16, 16), pdev_unpack + k * streamSamples, pdst_bayer, width / 2, height);
    if (e != gpu::cudaSuccess) return e;
  }
  if (reordered) *reordered = true;
  return gpu::cudaSuccess;
}

}  // namespace gpulib
