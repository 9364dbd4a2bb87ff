#pragma once
// The QV and DE-5 kernel modules: unpacking, read-out order and gain/offset correction, with
// the unpack launcher and the four-quadrant reorder of DE-5 readout mode 4.

#include <cstdint>

#include "platform/gpu/DeviceApi.h"

namespace gpulib {

using platform::gpu::cudaError_t;
using platform::gpu::dim3;
using platform::gpu::textureReference;

// The 256-entry byte-expansion table of 8-bit frames (16-bit unsigned).
extern textureReference tex_qv1_8to10;

// Entry i of the QV byte-expansion table: i below 128, then 2i - 128, 8i - 1280, 16i - 3072.
uint16_t QvByteExpansion(int i);

// Unpack kernels; count bounds the samples written.
cudaError_t cuda_qv1_blockBA_8bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                   long long in_size, long long count);
cudaError_t cuda_qv1_blockBA_10bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                    long long in_size, long long count);
cudaError_t cuda_qv1_blockBA_12bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                    long long in_size, long long count);

// The unpack launcher: width × height samples of `bits` bits (8, 10 or 12) from the packed
// frame into dst; 8-bit codes through `table` (device memory, 256 entries). Any other bit
// count, a missing pointer or an empty frame launches nothing (cudaSuccess).
cudaError_t cuda_qv1_unpack(const uint8_t* pdev_pack, uint16_t* pdst_bayer, int width, int height, int bits,
                            const uint16_t* pdev_table);

// QV-1 read-out order into raster order (w = W / 4; h = H, which the order needs as a multiple
// of 16, W a multiple of 4). Grid ceil(w / 16) × ceil(h / 16), block 16 × 16.
cudaError_t cuda_qv1_blockBA2_R_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_qv1_blockBA2_L_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
// Both halves of a W × H frame.
cudaError_t cuda_qv1_reorder(const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int width, int height);

// Gain and offset correction of `samples` samples, two per thread (int_count = samples / 2
// rounded up).
cudaError_t cuda_qv1_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset,
                              const uint16_t* pdev_gain, int nUserOffs, long long samples);
cudaError_t cuda_qv1_correct(int16_t* pdev_bayer, const int16_t* pdev_offset, const uint16_t* pdev_gain,
                             int nUserOffs, long long samples);

// DE-5 quadrant streams (w = W / 2, h = H): stream of W × H / 4 samples into its quadrant.
cudaError_t cuda_qv5B1S4_blockBA2_LU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_qv5B1S4_blockBA2_RU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_qv5B1S4_blockBA2_LD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_qv5B1S4_blockBA2_RD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);

// The quadrant each of the four streams goes to, from bits 8 + 2k and 9 + 2k of the order
// word (0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right); false when the four codes
// do not name four different quadrants.
bool QvQuadrantOrder(uint16_t orderWord, int (&quadrantOfStream)[4]);
// Moves the four streams of a W × H frame into their quadrants of dst; *reordered is false
// (and nothing is launched) when the order word names no permutation.
cudaError_t cuda_qv5_reorder(const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int width, int height,
                             uint16_t orderWord, bool* reordered);

}  // namespace gpulib
