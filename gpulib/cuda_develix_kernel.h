#pragma once
// The development kernel module: its texture references and one launch function per kernel,
// taking the launch geometry and the kernel's arguments as a kernel launch does. Kernels read
// their planes through the texture references, bound by the caller beforehand. A launch
// function returns the launch's result (also the thread's last runtime error).
//
// Planes are 16-bit samples row after row; the padded planes carry the frame at column 16, row
// 16. The tiled kernels (D2, D4, g_lpf2, D6*, D7, preFilter, ALEXA, LDI, H1, G) take only the
// grid, which counts 16 × 16 output tiles; their blocks are their tiles.

#include <cstdint>

#include "platform/gpu/DeviceApi.h"

namespace gpulib {

using platform::gpu::cudaError_t;
using platform::gpu::dim3;
using platform::gpu::textureReference;

// 16-bit unsigned: the raw plane and the tone table.
extern textureReference tex_bayer, tex_lut;
// 16-bit signed planes.
extern textureReference tex_exbayer, tex_r, tex_g, tex_b, tex_y, tex_yl, tex_yh, tex_enh, tex_tmp;
// 32-bit unsigned defect lists and their neighbourhood codes.
extern textureReference tex_defectG, tex_defectRB, tex_dftypeG, tex_dftypeRB;
// Float arrays of the enhancement coefficients (11 horizontal, 3 vertical).
extern textureReference tex_EnhCoefH, tex_EnhCoefV;

// ---- mosaic ----
cudaError_t cuda_sdc_blockA0_(dim3 grid, dim3 block, int16_t* pdst_bayer, int w, int h, int dx, int dy, int ww);
cudaError_t cuda_sdc_blockA1_(dim3 grid, dim3 block, int16_t* pdst_bayer, int w, int h, int dy);
cudaError_t cuda_sdc_blockA2_(dim3 grid, dim3 block, int16_t* pdst_bayer, int ww, int hh, int dx, int w);
cudaError_t cuda_sdc_blockB_(dim3 grid, dim3 block, int16_t* pdst_bayer, int w, int h, int setup);
cudaError_t cuda_sdc_blockC_(dim3 grid, dim3 block, int16_t* pdR, int16_t* pdG, int16_t* pdB, int nW, int nH,
                             int posX, int posY);
cudaError_t cuda_sdc_copy_tmp_(dim3 grid, dim3 block, int16_t* pdev_tmp, int w, int h);

// ---- defects (one thread per list entry; nW × nH the frame, width the plane's row) ----
cudaError_t cuda_sdc_blockD1_(dim3 grid, dim3 block, int16_t* pdst_bayer, int nW, int nH, int nOffsX, int nOffsY,
                              int width, int nDefNume, bool bDoCorrect);
cudaError_t cuda_sdc_blockD3_(dim3 grid, dim3 block, int16_t* pR, int16_t* pG, int16_t* pB, int nW, int nH,
                              int nOffsX, int nOffsY, int width, int nDefNume, bool bDoCorrect);
// nW and nH (the frame) bound the entries.
cudaError_t cuda_sdc_blockD3_Type2_(dim3 grid, dim3 block, int16_t* pR, int16_t* pB, int nOffsX, int nOffsY,
                                    int width, int nDefNume, bool bDoCorrect, int nW, int nH);
// nW × nH: the plane.
cudaError_t cuda_sdc_blockMonoD_(dim3 grid, dim3 block, int16_t* pdev_y, int nW, int nH, int nOffsX, int nOffsY,
                                 bool bDoCorrect);

// ---- interpolation and smoothing (tiled) ----
cudaError_t cuda_sdc_blockD2_(dim3 grid, int16_t* pDst, int nW, int nH, int nOffsX, int nOffsY);
cudaError_t cuda_sdc_blockD4_(dim3 grid, int16_t* pDst, int nW, int nH, int nOffsX, int nOffsY);
cudaError_t cuda_sdc_g_lpf2_(dim3 grid, int16_t* pDst, int nW, int nH, int nOffsX, int nOffsY);
cudaError_t cuda_sdc_blockD6R_(dim3 grid, int16_t* pdR, int nW, int nH, int nOffsX, int nOffsY, int nThr1, int nThr2);
cudaError_t cuda_sdc_blockD6B_(dim3 grid, int16_t* pdB, int nW, int nH, int nOffsX, int nOffsY, int nThr1, int nThr2);
cudaError_t cuda_sdc_blockD7_(dim3 grid, int16_t* pDst, int nW, int nH, int nOffsX, int nOffsY);
cudaError_t cuda_sdc_blockD2_preFilter_(dim3 grid, int16_t* pdG, int nW, int nH, int shv);
cudaError_t cuda_sdc_blockD2_ALEXA_(dim3 grid, int16_t* pDst, int nW, int nH);
cudaError_t cuda_sdc_blockD6R_ALEXA_(dim3 grid, int16_t* pdR, int nW, int nH);
cudaError_t cuda_sdc_blockD6B_ALEXA_(dim3 grid, int16_t* pdB, int nW, int nH);
cudaError_t cuda_sdc_blockD2_LDI_(dim3 grid, int16_t* pDst, int nW, int nH);
cudaError_t cuda_sdc_blockD6RB1_LDI_(dim3 grid, int16_t* pdR, int16_t* pdB, int nW, int nH);
cudaError_t cuda_sdc_blockD6RB2_LDI_(dim3 grid, int16_t* pdR, int16_t* pdB, int nW, int nH);

// ---- colour ----
// mat: the nine matrix values, rows red, green, blue.
cudaError_t cuda_sdc_blockE_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w, int h,
                             const int32_t* mat, int lScale);
cudaError_t cuda_sdc_blockP_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w, int h,
                             float r_gain, float g_gain, float b_gain, int setup);
cudaError_t cuda_sdc_blockEP_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w, int h,
                              const int32_t* mat, float r_gain, float g_gain, float b_gain, int setup, int in_min,
                              int in_max, int lScale);
cudaError_t cuda_sdc_blockH1_(dim3 grid, int16_t* pDst, int nW, int nH, int nOffsX, int nOffsY);
cudaError_t cuda_sdc_blockH2_(dim3 grid, dim3 block, int16_t* pDst, int nW, int nH);
cudaError_t cuda_sdc_blockG_(dim3 grid, int16_t* pDst, int nW, int nH, int nOffsX, int nOffsY, int nClipH, int nClipV);
cudaError_t cuda_sdc_blockQXRSTUV_(dim3 grid, dim3 block, int16_t* pdev_y, int16_t* pdev_r, int16_t* pdev_g,
                                   int16_t* pdev_b, int w, int h, int in_min, int in_max, int setup, float contrast,
                                   int bright, float chroma, int hue, float hue_sin, float hue_cos, bool bCorrect,
                                   float ymax, int high_bright, float col_min, float col_max, int clip_min,
                                   int clip_max);
cudaError_t cuda_sdc_blockMonoQ_(dim3 grid, dim3 block, int16_t* pdev_y, int w, int h);
cudaError_t cuda_sdc_blockXRWV_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w,
                                int h, int in_min, int in_max, float contrast, int bright, int setup, int clip_min,
                                int clip_max);

// ---- output (nW × nH output pixels; outBytes bounds the writes) ----
cudaError_t cuda_sdc_blockK_mono8_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int posX, int posY, int nWW);
cudaError_t cuda_sdc_blockK_mono16_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                    int nOffsX, int nOffsH, int posX, int posY, int nWW);
cudaError_t cuda_sdc_blockK_rgb24_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int posX, int posY, int nWW);
cudaError_t cuda_sdc_blockK_rgb48_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int posX, int posY, int nWW);
cudaError_t cuda_sdc_blockK_dib24_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int nRotation, int posX, int posY, int nWW);

}  // namespace gpulib
