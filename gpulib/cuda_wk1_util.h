#pragma once
// The WK-1 kernel modules: row black levels, the four-line correction and the cut of the
// visible area, with the launchers that cover a whole frame.

#include <cstdint>

#include "platform/gpu/DeviceApi.h"

namespace gpulib {

using platform::gpu::cudaError_t;
using platform::gpu::dim3;

cudaError_t cuda_wk1_OB_(dim3 grid, dim3 block, const int16_t* pdst_bayer, const int16_t* pdev_offset,
                         const uint16_t* pdev_gain, int Width, int Height, int32_t* pOB);
cudaError_t cuda_correct_4line_def_(dim3 grid, dim3 block, int16_t* pdst, const int16_t* pdev_offset,
                                    const uint16_t* pdev_gain, int w, int h);
// Grid: columns in blocks of 16 by groups of four rows.
cudaError_t cuda_correct_4line_cor_(dim3 grid, dim3 block, int16_t* pdst, const int16_t* pcorrect, int w, int h);
cudaError_t cuda_correct_4line_ob_(dim3 grid, dim3 block, int16_t* pdst, const uint16_t* pdev_gain, int black_level,
                                   const int32_t* pdev_Ob, int w, int h);
cudaError_t cuda_cut_(dim3 grid, dim3 block, int16_t* pdev_dst, int dw, int dh, const int16_t* pdev_src, int sw,
                      int sh, int cut_x, int cut_y);

// Whole-frame launches (w × h samples).
cudaError_t cuda_wk1_row_black(const int16_t* bayer, const uint16_t* gain, int w, int h, int32_t* ob);
cudaError_t cuda_wk1_four_line(int16_t* bayer, const int16_t* offset, const uint16_t* gain, const int16_t* correct,
                               int blackLevel, const int32_t* ob, int w, int h);
cudaError_t cuda_wk1_cut(int16_t* dst, int dw, int dh, const int16_t* src, int sw, int sh, int cutX, int cutY);

}  // namespace gpulib
