#include "jd_pkvd_fc/fc/BayerFC.h"

#include <cstring>

namespace jd_pkvd_fc {

namespace {

constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;

// Colour of the filter at pattern position p.
int siteColour(int p) { return p == 0 ? kRed : (p == 3 ? kBlue : kGreen); }

// Pattern position of the neighbour at (r, c) of a pixel at position p.
int neighbourPosition(int p, int r, int c) { return p ^ ((r & 1) << 1) ^ (c & 1); }

}  // namespace

BayerFC::BayerFC() { Clear(); }

void BayerFC::Clear() { std::memset(kernels_, 0, sizeof(kernels_)); }

bool BayerFC::Init(const int16_t* source, int stride, int rows, int interpolate, bool colour) {
  source_ = source;
  stride_ = stride;
  rows_ = rows;
  Clear();
  if (interpolate != 0) {
    for (int k = 0; k < 3; ++k) {
      for (int p = 0; p < 4; ++p) {
        if (siteColour(p) == k) {
          kernels_[k][p][1][1] = 63;
          continue;
        }
        // Average of the neighbours that carry colour k: two (weight 32) or four (16).
        int count = 0;
        for (int r = -1; r <= 1; ++r)
          for (int c = -1; c <= 1; ++c)
            if ((r != 0 || c != 0) && siteColour(neighbourPosition(p, r, c)) == k) ++count;
        const int16_t weight = static_cast<int16_t>(64 / count);
        for (int r = -1; r <= 1; ++r)
          for (int c = -1; c <= 1; ++c)
            if ((r != 0 || c != 0) && siteColour(neighbourPosition(p, r, c)) == k)
              kernels_[k][p][r + 1][c + 1] = weight;
      }
    }
  } else if (colour) {
    for (int p = 0; p < 4; ++p) kernels_[siteColour(p)][p][1][1] = 63;
  } else {
    for (int k = 0; k < 3; ++k)
      for (int p = 0; p < 4; ++p) kernels_[k][p][1][1] = 63;
  }
  return true;
}

void BayerFC::InitFromMatrix(const int16_t values[9], int interpolate) {
  Clear();
  for (int k = 0; k < 3; ++k) {
    for (int p = 0; p < 4; ++p) {
      if (interpolate == 0) {
        kernels_[k][p][1][1] = 64;
        continue;
      }
      for (int r = -1; r <= 1; ++r)
        for (int c = -1; c <= 1; ++c)
          kernels_[k][p][r + 1][c + 1] = static_cast<int16_t>(
              values[3 * k + siteColour(neighbourPosition(p, r, c))] / 128);
    }
  }
}

void BayerFC::InitFromCoefficients(const int8_t coefficients[12], int interpolate) {
  Clear();
  for (int k = 0; k < 3; ++k) {
    const int8_t* w = coefficients + 4 * k;
    for (int p = 0; p < 4; ++p) {
      if (interpolate == 0) {
        kernels_[k][p][1][1] = w[p];
        continue;
      }
      // The 2 x 2 block whose top-left corner is the pixel.
      kernels_[k][p][1][1] = w[p];
      kernels_[k][p][1][2] = w[p ^ 1];
      kernels_[k][p][2][1] = w[p ^ 2];
      kernels_[k][p][2][2] = w[p ^ 3];
    }
  }
}

bool BayerFC::Demosaic(int16_t* planes, int column0, int row0, int columns, int rows) const {
  if (source_ == nullptr || planes == nullptr || column0 < 0 || row0 < 0 || columns < 0 ||
      rows < 0 || columns > stride_ - column0 || rows > rows_ - row0)
    return false;
  // Samples are unsigned; the frame's border rows and guard elements supply the neighbours.
  const uint16_t* src = reinterpret_cast<const uint16_t*>(source_);
  const long long planeSize = static_cast<long long>(columns) * rows;
  int16_t* out[3] = {planes, planes + planeSize, planes + 2 * planeSize};
  for (int i = row0; i < row0 + rows; ++i) {
    const uint16_t* mid = src + static_cast<long long>(i) * stride_;
    const uint16_t* up = mid - stride_;
    const uint16_t* down = mid + stride_;
    const int rowBits = ((i + rowPhase_) & 1) << 1;
    const long long outRow = static_cast<long long>(i - row0) * columns - column0;
    for (int j = column0; j < column0 + columns; ++j) {
      const int p = rowBits | ((j + columnPhase_) & 1);
      const int32_t a0 = up[j - 1], a1 = up[j], a2 = up[j + 1];
      const int32_t m0 = mid[j - 1], m1 = mid[j], m2 = mid[j + 1];
      const int32_t b0 = down[j - 1], b1 = down[j], b2 = down[j + 1];
      for (int k = 0; k < 3; ++k) {
        const int16_t(*K)[4] = kernels_[k][p];
        const int32_t sum = K[0][0] * a0 + K[0][1] * a1 + K[0][2] * a2 + K[1][0] * m0 +
                            K[1][1] * m1 + K[1][2] * m2 + K[2][0] * b0 + K[2][1] * b1 +
                            K[2][2] * b2;
        out[k][outRow + j] = static_cast<int16_t>(sum >> 6);
      }
    }
  }
  return true;
}

}  // namespace jd_pkvd_fc
