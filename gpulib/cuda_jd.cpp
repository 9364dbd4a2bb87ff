// Launch functions of the JD kernel modules on the emulated device.
#include "gpulib/cuda_jd.h"

#include "gpulib/kernels/HostLaunch.h"
#include "gpulib/kernels/JdKernels.h"

namespace gpulib {

using namespace kernels;
namespace gpu = platform::gpu;

cudaError_t cuda_jdT3_blockBA_10bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                     long long in_size, long long count) {
  return launch<JdUnpack>(grid, block, {pdev_pack, pdst_bayer, in_size, count});
}

cudaError_t cuda_jdT4_blockBA_10bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                     long long in_size, long long count) {
  return launch<JdUnpack>(grid, block, {pdev_pack, pdst_bayer, in_size, count});
}

cudaError_t cuda_jd_unpack(const uint8_t* pdev_pack, uint16_t* pdst_bayer, int width, int height) {
  if (!pdev_pack || !pdst_bayer || width <= 0 || height <= 0) return gpu::cudaSuccess;
  const long long count = static_cast<long long>(width) * height;
  const long long inSize = count * 10 / 8;
  const long long chunks = (inSize + 39) / 40;
  // Every chunk gets a block: rows of ceil(chunks / height) chunks.
  const long long perRow = (chunks + height - 1) / height;
  return cuda_jdT3_blockBA_10bit_(dim3(unsigned(perRow), unsigned(height)), dim3(8), pdev_pack, pdst_bayer, inSize,
                                  count);
}

cudaError_t cuda_jdT3_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset, int nUserOffs,
                               long long samples) {
  return launch<JdOffset<false>>(grid, block, {pdev_bayer, pdev_offset, nUserOffs, samples});
}

cudaError_t cuda_jdT4_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset,
                               const uint16_t* pdev_gain, int nBlack, int nUserOffs, long long samples) {
  return launch<JdT4Correct>(grid, block, {pdev_bayer, pdev_offset, pdev_gain, nUserOffs + nBlack, samples});
}

cudaError_t cuda_jdZR5QN3_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset,
                                   int nUserOffs, long long samples) {
  return launch<JdOffset<true>>(grid, block, {pdev_bayer, pdev_offset, nUserOffs, samples});
}

cudaError_t cuda_jdZR5QN3_blockBC1_(dim3 grid, dim3 block, int16_t* pdev_bayer, int w, int h) {
  return launch<JdFirstColumn>(grid, block, {pdev_bayer, w, h});
}

cudaError_t cuda_jdT4_blockBA2_LU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<JdT4Quadrant<0>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}
cudaError_t cuda_jdT4_blockBA2_RU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<JdT4Quadrant<1>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}
cudaError_t cuda_jdT4_blockBA2_LD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<JdT4Quadrant<2>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}
cudaError_t cuda_jdT4_blockBA2_RD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h) {
  return launch<JdT4Quadrant<3>>(grid, block, {pdev_unpack, pdst_bayer, w, h});
}

namespace {

dim3 pairsGrid(long long samples) { return linearGrid((samples + 1) / 2, 256); }

}  // namespace

cudaError_t cuda_jdT3_correct(int16_t* bayer, const int16_t* offset, int nUserOffs, long long samples) {
  return cuda_jdT3_blockBB_(pairsGrid(samples), dim3(256), bayer, offset, nUserOffs, samples);
}

cudaError_t cuda_jdT4_correct(int16_t* bayer, const int16_t* offset, const uint16_t* gain, int nBlack, int nUserOffs,
                              long long samples) {
  return cuda_jdT4_blockBB_(pairsGrid(samples), dim3(256), bayer, offset, gain, nBlack, nUserOffs, samples);
}

cudaError_t cuda_jdZR5QN3_correct(int16_t* bayer, const int16_t* offset, int nUserOffs, long long samples) {
  return cuda_jdZR5QN3_blockBB_(pairsGrid(samples), dim3(256), bayer, offset, nUserOffs, samples);
}

cudaError_t cuda_jdT4_reorder(const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int width, int height) {
  const size_t bytes = static_cast<size_t>(width) * height * 2;
  if (const cudaError_t e = gpu::cudaMemset(pdst_bayer, 0, bytes); e != gpu::cudaSuccess) return e;
  const dim3 grid = linearGrid(static_cast<long long>(width) * height, 512);
  using Fn = cudaError_t (*)(dim3, dim3, const uint16_t*, uint16_t*, int, int);
  for (Fn fn : {cuda_jdT4_blockBA2_LU_, cuda_jdT4_blockBA2_RU_, cuda_jdT4_blockBA2_LD_, cuda_jdT4_blockBA2_RD_})
    if (const cudaError_t e = fn(grid, dim3(8, 16), pdev_unpack, pdst_bayer, width / 2, height / 2); e != gpu::cudaSuccess)
      return e;
  return gpu::cudaSuccess;
}

cudaError_t cuda_jdZR5QN3_edges(int16_t* bayer, int width, int height) {
  if (width < 3 || height < 3) return gpu::cudaSuccess;
  if (const cudaError_t e = cuda_jdZR5QN3_blockBC1_(linearGrid(height, 256), dim3(256), bayer, width, height);
      e != gpu::cudaSuccess)
    return e;
  return gpu::cudaMemcpy(bayer, bayer + 2 * width, static_cast<size_t>(width) * 2, gpu::cudaMemcpyDeviceToDevice);
}

}  // namespace gpulib
