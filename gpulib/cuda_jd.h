#pragma once
// The JD kernel modules (T3 and 6000, T4, ZR5 with QN3 unit): unpacking the packed 10-bit
// chunks, the T4 quadrant order and the fixed-pattern corrections, with the launchers that
// cover a whole frame.

#include <cstdint>

#include "platform/gpu/DeviceApi.h"

namespace gpulib {

using platform::gpu::cudaError_t;
using platform::gpu::dim3;

// Grid (chunks per row) × rows, block 8; count bounds the samples written, in_size the bytes read.
cudaError_t cuda_jdT3_blockBA_10bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                     long long in_size, long long count);
cudaError_t cuda_jdT4_blockBA_10bit_(dim3 grid, dim3 block, const uint8_t* pdev_pack, uint16_t* pdst_bayer,
                                     long long in_size, long long count);
// The JD unpack launcher: the width × height frame of width × height × 10 / 8 bytes, every
// chunk of it (a last part chunk included).
cudaError_t cuda_jd_unpack(const uint8_t* pdev_pack, uint16_t* pdst_bayer, int width, int height);

// Two samples per thread; `samples` bounds them.
cudaError_t cuda_jdT3_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset, int nUserOffs,
                               long long samples);
cudaError_t cuda_jdT4_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset,
                               const uint16_t* pdev_gain, int nBlack, int nUserOffs, long long samples);
cudaError_t cuda_jdZR5QN3_blockBB_(dim3 grid, dim3 block, int16_t* pdev_bayer, const int16_t* pdev_offset,
                                   int nUserOffs, long long samples);
// One thread per row.
cudaError_t cuda_jdZR5QN3_blockBC1_(dim3 grid, dim3 block, int16_t* pdev_bayer, int w, int h);

// T4 quadrants (w = W / 2, h = H / 2): grid (W × H / 512) × 1, block 8 × 16.
cudaError_t cuda_jdT4_blockBA2_LU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_jdT4_blockBA2_RU_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_jdT4_blockBA2_LD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);
cudaError_t cuda_jdT4_blockBA2_RD_(dim3 grid, dim3 block, const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int w, int h);

// Whole-frame launches (samples = width × height).
cudaError_t cuda_jdT3_correct(int16_t* bayer, const int16_t* offset, int nUserOffs, long long samples);
cudaError_t cuda_jdT4_correct(int16_t* bayer, const int16_t* offset, const uint16_t* gain, int nBlack, int nUserOffs,
                              long long samples);
cudaError_t cuda_jdZR5QN3_correct(int16_t* bayer, const int16_t* offset, int nUserOffs, long long samples);
// Clears dst and moves the four quadrant runs of the unpacked stream into it.
cudaError_t cuda_jdT4_reorder(const uint16_t* pdev_unpack, uint16_t* pdst_bayer, int width, int height);
// Column 2 over column 0 in every row, then row 2 over row 0.
cudaError_t cuda_jdZR5QN3_edges(int16_t* bayer, int width, int height);

}  // namespace gpulib
