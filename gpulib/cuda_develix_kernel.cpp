// Launch functions of the development kernel module on the emulated device.
#include "gpulib/cuda_develix_kernel.h"

#include "gpulib/kernels/Colour.h"
#include "gpulib/kernels/Defects.h"
#include "gpulib/kernels/HostLaunch.h"
#include "gpulib/kernels/Interpolation.h"
#include "gpulib/kernels/Mosaic.h"
#include "gpulib/kernels/Output.h"

namespace gpulib {

using namespace kernels;

textureReference tex_bayer, tex_lut;
textureReference tex_exbayer, tex_r, tex_g, tex_b, tex_y, tex_yl, tex_yh, tex_enh, tex_tmp;
textureReference tex_defectG, tex_defectRB, tex_dftypeG, tex_dftypeRB;
textureReference tex_EnhCoefH, tex_EnhCoefV;

namespace {

Tex<int16_t> plane(const textureReference& ref) { return view<int16_t>(ref); }

}  // namespace

// ---- mosaic ----

cudaError_t cuda_sdc_blockA0_(dim3 grid, dim3 block, int16_t* pdst_bayer, int w, int h, int dx, int dy, int ww) {
  return launch<BlockA0>(grid, block, {pdst_bayer, view<uint16_t>(tex_bayer), w, h, dx, dy, ww});
}

cudaError_t cuda_sdc_blockA1_(dim3 grid, dim3 block, int16_t* pdst_bayer, int w, int h, int dy) {
  return launch<BlockA1>(grid, block, {pdst_bayer, plane(tex_exbayer), w, h, dy});
}

cudaError_t cuda_sdc_blockA2_(dim3 grid, dim3 block, int16_t* pdst_bayer, int ww, int hh, int dx, int w) {
  return launch<BlockA2>(grid, block, {pdst_bayer, plane(tex_exbayer), ww, hh, dx, w});
}

cudaError_t cuda_sdc_blockB_(dim3 grid, dim3 block, int16_t* pdst_bayer, int w, int h, int setup) {
  return launch<BlockB>(grid, block, {pdst_bayer, plane(tex_exbayer), w, h, setup});
}

cudaError_t cuda_sdc_blockC_(dim3 grid, dim3 block, int16_t* pdR, int16_t* pdG, int16_t* pdB, int nW, int nH,
                             int posX, int posY) {
  return launch<BlockC>(grid, block, {pdR, pdG, pdB, plane(tex_exbayer), nW, nH, posX, posY});
}

cudaError_t cuda_sdc_copy_tmp_(dim3 grid, dim3 block, int16_t* pdev_tmp, int w, int h) {
  return launch<CopyTmp>(grid, block, {pdev_tmp, plane(tex_tmp), w, h});
}

// ---- defects ----

cudaError_t cuda_sdc_blockD1_(dim3 grid, dim3 block, int16_t* pdst_bayer, int nW, int nH, int nOffsX, int nOffsY,
                              int width, int nDefNume, bool bDoCorrect) {
  return launch<BlockD1>(grid, block,
                         {pdst_bayer, view<uint32_t>(tex_defectG), view<uint32_t>(tex_dftypeG), nW, nH, nOffsX,
                          nOffsY, width, nDefNume, bDoCorrect ? 1 : 0});
}

cudaError_t cuda_sdc_blockD3_(dim3 grid, dim3 block, int16_t* pR, int16_t* pG, int16_t* pB, int nW, int nH,
                              int nOffsX, int nOffsY, int width, int nDefNume, bool bDoCorrect) {
  return launch<BlockD3>(grid, block,
                         {pR, pG, pB, view<uint32_t>(tex_defectRB), view<uint32_t>(tex_dftypeRB), nW, nH, nOffsX,
                          nOffsY, width, nDefNume, bDoCorrect ? 1 : 0});
}

cudaError_t cuda_sdc_blockD3_Type2_(dim3 grid, dim3 block, int16_t* pR, int16_t* pB, int nOffsX, int nOffsY,
                                    int width, int nDefNume, bool bDoCorrect, int nW, int nH) {
  return launch<BlockD3Type2>(grid, block,
                              {pR, nullptr, pB, view<uint32_t>(tex_defectRB), view<uint32_t>(tex_dftypeRB), nW, nH,
                               nOffsX, nOffsY, width, nDefNume, bDoCorrect ? 1 : 0});
}

cudaError_t cuda_sdc_blockMonoD_(dim3 grid, dim3 block, int16_t* pdev_y, int nW, int nH, int nOffsX, int nOffsY,
                                 bool bDoCorrect) {
  return launch<BlockMonoD>(grid, block,
                            {pdev_y, plane(tex_tmp), view<uint32_t>(tex_defectG), view<uint32_t>(tex_dftypeG), nW,
                             nH, nOffsX, nOffsY, bDoCorrect ? 1 : 0});
}

// ---- interpolation and smoothing ----

cudaError_t cuda_sdc_blockD2_(dim3 grid, int16_t* pDst, int nW, int nH, int, int) {
  return launchTiled<BlockD2>(grid, {pDst, {plane(tex_g)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD4_(dim3 grid, int16_t* pDst, int nW, int nH, int, int) {
  return launchTiled<BlockD4>(grid, {pDst, {plane(tex_tmp)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_g_lpf2_(dim3 grid, int16_t* pDst, int nW, int nH, int, int) {
  return launchTiled<GLpf2>(grid, {pDst, {plane(tex_tmp)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD6R_(dim3 grid, int16_t* pdR, int nW, int nH, int, int, int nThr1, int nThr2) {
  return launchTiled<BlockD6R>(grid, {pdR, {plane(tex_r), plane(tex_g)}, nW, nH, nThr1, nThr2});
}

cudaError_t cuda_sdc_blockD6B_(dim3 grid, int16_t* pdB, int nW, int nH, int, int, int nThr1, int nThr2) {
  return launchTiled<BlockD6B>(grid, {pdB, {plane(tex_b), plane(tex_g)}, nW, nH, nThr1, nThr2});
}

cudaError_t cuda_sdc_blockD7_(dim3 grid, int16_t* pDst, int nW, int nH, int, int) {
  return launchTiled<BlockD7>(grid, {pDst, {plane(tex_tmp)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD2_preFilter_(dim3 grid, int16_t* pdG, int nW, int nH, int shv) {
  return launchTiled<BlockD2PreFilter>(grid, {pdG, {plane(tex_g)}, nW, nH, shv, 0});
}

cudaError_t cuda_sdc_blockD2_ALEXA_(dim3 grid, int16_t* pDst, int nW, int nH) {
  return launchTiled<BlockD2Alexa>(grid, {pDst, {plane(tex_r), plane(tex_g), plane(tex_b)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD6R_ALEXA_(dim3 grid, int16_t* pdR, int nW, int nH) {
  return launchTiled<BlockD6RAlexa>(grid, {pdR, {plane(tex_r), plane(tex_g)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD6B_ALEXA_(dim3 grid, int16_t* pdB, int nW, int nH) {
  return launchTiled<BlockD6BAlexa>(grid, {pdB, {plane(tex_b), plane(tex_g)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD2_LDI_(dim3 grid, int16_t* pDst, int nW, int nH) {
  return launchTiled<BlockD2Ldi>(grid, {pDst, {plane(tex_r), plane(tex_g), plane(tex_b)}, nW, nH, 0, 0});
}

cudaError_t cuda_sdc_blockD6RB1_LDI_(dim3 grid, int16_t* pdR, int16_t* pdB, int nW, int nH) {
  return launchTiled<BlockD6RB1Ldi>(grid, {pdR, pdB, plane(tex_r), plane(tex_g), plane(tex_b), nW, nH});
}

cudaError_t cuda_sdc_blockD6RB2_LDI_(dim3 grid, int16_t* pdR, int16_t* pdB, int nW, int nH) {
  return launchTiled<BlockD6RB2Ldi>(grid, {pdR, pdB, plane(tex_r), plane(tex_g), plane(tex_b), nW, nH});
}

// ---- colour ----

cudaError_t cuda_sdc_blockE_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w, int h,
                             const int32_t* mat, int lScale) {
  BlockE::Args a{pdev_r, pdev_g, pdev_b, plane(tex_r), plane(tex_g), plane(tex_b), w, h, {}, lScale};
  for (int k = 0; k < 9; ++k) a.m[k] = mat[k];
  return launch<BlockE>(grid, block, a);
}

cudaError_t cuda_sdc_blockP_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w, int h,
                             float r_gain, float g_gain, float b_gain, int setup) {
  return launch<BlockP>(grid, block,
                        {pdev_r, pdev_g, pdev_b, plane(tex_r), plane(tex_g), plane(tex_b), w, h, r_gain, g_gain,
                         b_gain, setup});
}

cudaError_t cuda_sdc_blockEP_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w, int h,
                              const int32_t* mat, float r_gain, float g_gain, float b_gain, int setup, int in_min,
                              int in_max, int lScale) {
  BlockEP::Args a{pdev_r, pdev_g, pdev_b, plane(tex_r), plane(tex_g), plane(tex_b), w, h, {},
                  r_gain, g_gain, b_gain, setup, in_min, in_max, lScale};
  for (int k = 0; k < 9; ++k) a.m[k] = mat[k];
  return launch<BlockEP>(grid, block, a);
}

cudaError_t cuda_sdc_blockH1_(dim3 grid, int16_t* pDst, int nW, int nH, int, int) {
  return launchTiled<BlockH1>(grid, {pDst, plane(tex_tmp), nW, nH});
}

cudaError_t cuda_sdc_blockH2_(dim3 grid, dim3 block, int16_t* pDst, int nW, int nH) {
  return launch<BlockH2>(grid, block, {pDst, plane(tex_y), plane(tex_yl), nW, nH});
}

cudaError_t cuda_sdc_blockG_(dim3 grid, int16_t* pDst, int nW, int nH, int, int, int nClipH, int nClipV) {
  return launchTiled<BlockG>(
      grid, {pDst, plane(tex_y), view<float>(tex_EnhCoefH), view<float>(tex_EnhCoefV), nW, nH, nClipH, nClipV});
}

cudaError_t cuda_sdc_blockQXRSTUV_(dim3 grid, dim3 block, int16_t* pdev_y, int16_t* pdev_r, int16_t* pdev_g,
                                   int16_t* pdev_b, int w, int h, int in_min, int in_max, int setup, float contrast,
                                   int bright, float chroma, int hue, float hue_sin, float hue_cos, bool bCorrect,
                                   float ymax, int high_bright, float col_min, float col_max, int clip_min,
                                   int clip_max) {
  BlockQXRSTUV::Args a{pdev_y, pdev_r, pdev_g, pdev_b, plane(tex_yh), plane(tex_r), plane(tex_g), plane(tex_b),
                       plane(tex_enh), view<uint16_t>(tex_lut), w, h, in_min, in_max, setup, contrast, bright,
                       chroma, hue, hue_sin, hue_cos, bCorrect ? 1 : 0, ymax, high_bright, col_min, col_max,
                       clip_min, clip_max};
  return launch<BlockQXRSTUV>(grid, block, a);
}

cudaError_t cuda_sdc_blockMonoQ_(dim3 grid, dim3 block, int16_t* pdev_y, int w, int h) {
  return launch<BlockMonoQ>(grid, block, {pdev_y, plane(tex_y), plane(tex_enh), w, h});
}

cudaError_t cuda_sdc_blockXRWV_(dim3 grid, dim3 block, int16_t* pdev_r, int16_t* pdev_g, int16_t* pdev_b, int w,
                                int h, int in_min, int in_max, float contrast, int bright, int setup, int clip_min,
                                int clip_max) {
  return launch<BlockXRWV>(grid, block,
                           {pdev_r, pdev_g, pdev_b, plane(tex_tmp), view<uint16_t>(tex_lut), w, h, in_min, in_max,
                            contrast, bright, setup, clip_min, clip_max});
}

// ---- output ----

namespace {

template <OutputKind Kind>
cudaError_t output(dim3 grid, dim3 block, uint8_t* out, size_t outBytes, int nW, int nH, int nOffsX, int nOffsH,
                   int nRotation, int posX, int posY, int nWW) {
  const OutputArgs a{out, outBytes, plane(tex_y), plane(tex_r), plane(tex_g), plane(tex_b), nW, nH, nOffsX, nOffsH,
                     nRotation, posX, posY, nWW};
  return launch<BlockK<Kind>>(grid, block, a);
}

}  // namespace

cudaError_t cuda_sdc_blockK_mono8_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int posX, int posY, int nWW) {
  return output<OutputKind::Mono8>(grid, block, pdev_out, outBytes, nW, nH, nOffsX, nOffsH, 0, posX, posY, nWW);
}

cudaError_t cuda_sdc_blockK_mono16_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                    int nOffsX, int nOffsH, int posX, int posY, int nWW) {
  return output<OutputKind::Mono16>(grid, block, pdev_out, outBytes, nW, nH, nOffsX, nOffsH, 0, posX, posY, nWW);
}

cudaError_t cuda_sdc_blockK_rgb24_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int posX, int posY, int nWW) {
  return output<OutputKind::Rgb24>(grid, block, pdev_out, outBytes, nW, nH, nOffsX, nOffsH, 0, posX, posY, nWW);
}

cudaError_t cuda_sdc_blockK_rgb48_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int posX, int posY, int nWW) {
  return output<OutputKind::Rgb48>(grid, block, pdev_out, outBytes, nW, nH, nOffsX, nOffsH, 0, posX, posY, nWW);
}

cudaError_t cuda_sdc_blockK_dib24_(dim3 grid, dim3 block, uint8_t* pdev_out, size_t outBytes, int nW, int nH,
                                   int nOffsX, int nOffsH, int nRotation, int posX, int posY, int nWW) {
  return output<OutputKind::Dib24>(grid, block, pdev_out, outBytes, nW, nH, nOffsX, nOffsH, nRotation, posX, posY,
                                   nWW);
}

}  // namespace gpulib
