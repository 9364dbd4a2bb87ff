// Launch functions of the WK-1 kernel modules on the emulated device.
#include "gpulib/cuda_wk1_util.h"

#include "gpulib/kernels/HostLaunch.h"
#include "gpulib/kernels/WkKernels.h"

namespace gpulib {

using namespace kernels;
namespace gpu = platform::gpu;

cudaError_t cuda_wk1_OB_(dim3 grid, dim3 block, const int16_t* pdst_bayer, const int16_t*, const uint16_t* pdev_gain,
                         int Width, int Height, int32_t* pOB) {
  return launch<WkRowBlack>(grid, block, {pdst_bayer, pdev_gain, Width, Height, pOB});
}

cudaError_t cuda_correct_4line_def_(dim3 grid, dim3 block, int16_t* pdst, const int16_t* pdev_offset,
                                    const uint16_t* pdev_gain, int w, int h) {
  return launch<WkDefects>(grid, block, {pdst, pdev_offset, pdev_gain, w, h});
}

cudaError_t cuda_correct_4line_cor_(dim3 grid, dim3 block, int16_t* pdst, const int16_t* pcorrect, int w, int h) {
  return launch<WkLines>(grid, block, {pdst, pcorrect, w, h});
}

cudaError_t cuda_correct_4line_ob_(dim3 grid, dim3 block, int16_t* pdst, const uint16_t* pdev_gain, int black_level,
                                   const int32_t* pdev_Ob, int w, int h) {
  return launch<WkBlack>(grid, block, {pdst, pdev_gain, black_level, pdev_Ob, w, h});
}

cudaError_t cuda_cut_(dim3 grid, dim3 block, int16_t* pdev_dst, int dw, int dh, const int16_t* pdev_src, int sw,
                      int sh, int cut_x, int cut_y) {
  return launch<Cut>(grid, block, {pdev_dst, dw, dh, pdev_src, sw, sh, cut_x, cut_y});
}

cudaError_t cuda_wk1_row_black(const int16_t* bayer, const uint16_t* gain, int w, int h, int32_t* ob) {
  return cuda_wk1_OB_(linearGrid(h, 256), dim3(256), bayer, nullptr, gain, w, h, ob);
}

cudaError_t cuda_wk1_four_line(int16_t* bayer, const int16_t* offset, const uint16_t* gain, const int16_t* correct,
                               int blackLevel, const int32_t* ob, int w, int h) {
  const long long samples = static_cast<long long>(w) * h;
  const dim3 perSample = linearGrid(samples, 256);
  cudaError_t e = cuda_correct_4line_def_(perSample, dim3(256), bayer, offset, gain, w, h);
  if (e == gpu::cudaSuccess)
    e = cuda_correct_4line_cor_(dim3(blocksFor(w, 16), blocksFor(h, 4)), dim3(16), bayer, correct, w, h);
  if (e == gpu::cudaSuccess) e = cuda_correct_4line_ob_(perSample, dim3(256), bayer, gain, blackLevel, ob, w, h);
  return e;
}

cudaError_t cuda_wk1_cut(int16_t* dst, int dw, int dh, const int16_t* src, int sw, int sh, int cutX, int cutY) {
  return cuda_cut_(dim3(blocksFor(dw, 16), blocksFor(dh, 16)), dim3(16, 16), dst, dw, dh, src, sw, sh, cutX, cutY);
}

}  // namespace gpulib
