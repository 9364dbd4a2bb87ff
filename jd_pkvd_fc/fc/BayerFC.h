#pragma once
// The demosaic of the processor development path: turns the bordered 16-bit working frame of
// a colour-filter sensor into red, green and blue planes with one 3 x 3 fixed-point kernel
// (weights in 1/64) per output colour and per position in the 2 x 2 filter pattern.
//
// The pattern position of source pixel (row i, column j) is
//   p = 2 * ((i + rowPhase) mod 2) + ((j + columnPhase) mod 2);
// position 0 is the red site, 1 and 2 the green sites of the red and blue rows, 3 the blue one.

#include <cstdint>

namespace jd_pkvd_fc {

class BayerFC {
 public:
  BayerFC();
  virtual ~BayerFC() = default;

  // Stores the geometry (image row 0, column 0 of the working frame; elements per row; rows)
  // and builds the standard tables: bilinear interpolation when `interpolate` is non-zero,
  // else each pixel shows its own filter colour (colour) or a grey copy (monochrome).
  // The frame must have one readable border row above and below the image and one guard
  // element before and after them.
  virtual bool Init(const int16_t* source, int stride, int rows, int interpolate, bool colour);
  // Tables from a 3 x 3 colour matrix in 1/128 (output colour k, site colour c at 3k + c).
  void InitFromMatrix(const int16_t values[9], int interpolate);
  // Tables from four signed weights per output colour and pattern position (4k + p).
  void InitFromCoefficients(const int8_t coefficients[12], int interpolate);

  // Develops the rectangle (source columns column0 .., rows row0 ..) into three consecutive
  // planes of rows x columns values: red, green, blue. False (nothing written) when the
  // rectangle does not lie inside the frame.
  bool Demosaic(int16_t* planes, int column0, int row0, int columns, int rows) const;

  // A phase is kept as its parity (0 or 1): that is all the pattern position takes of it, and a
  // row or column number added to it then never leaves the int range.
  void SetColumnPhase(int phase) { columnPhase_ = phase & 1; }
  void SetRowPhase(int phase) { rowPhase_ = phase & 1; }
  void SetPhase(int columnPhase, int rowPhase) {
    SetColumnPhase(columnPhase);
    SetRowPhase(rowPhase);
  }
  int GetColumnPhase() const { return columnPhase_; }
  int GetRowPhase() const { return rowPhase_; }
  int GetStride() const { return stride_; }
  int GetRows() const { return rows_; }
  // The frame the demosaic was initialised with.
  const int16_t* GetSource() const { return source_; }
  // Kernel entry of output colour k at pattern position p; r and c from -1 to +1.
  int16_t GetKernel(int k, int p, int r, int c) const { return kernels_[k][p][r + 1][c + 1]; }

 private:
  void Clear();

  const int16_t* source_ = nullptr;
  int stride_ = 0;
  int rows_ = 0;
  int columnPhase_ = 0;
  int rowPhase_ = 0;
  // [colour][position][kernel row: above, same, below][left, centre, right, unused]
  int16_t kernels_[3][4][3][4];
};

}  // namespace jd_pkvd_fc
