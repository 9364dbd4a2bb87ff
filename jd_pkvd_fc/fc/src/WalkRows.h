#pragma once
// Writes the developed rows of a rectangle into a bitmap along a BitmapWalk, a strip of
// columns at a time, without allocating. Upright and upside-down pictures take one row after
// the other. In a turned picture each row runs down a bitmap column: rows are then developed
// kWalkBand at a time and written column by column, so that every bitmap row takes kWalkBand
// pixels in a run instead of one pixel per row developed.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "jd_pkvd_fc/fc/src/BitmapWalk.h"
#include "jd_pkvd_fc/fc/src/ProcessorPasses.h"
#include "jd_pkvd_fc/fc/src/RowBands.h"

namespace jd_pkvd_fc {

constexpr int kWalkColumns = 256;
constexpr int kWalkBand = 16;

// Whether the walk puts each row of the rectangle into one bitmap row (upright or upside down),
// so that WalkRow can write the rows one at a time, in any order.
inline bool WalksRowByRow(const BitmapWalk& walk) { return walk.rowStep != 3 && walk.rowStep != -3; }

// Writes one row of a walk that WalksRowByRow: develop(row, x0, m, b, g, r) as for WalkRows. The
// bitmap's padding is left to ClearPadding.
template <typename Develop>
void WalkRow(const BitmapWalk& walk, int w, int row, uint8_t* bits, Develop&& develop) {
  uint8_t bytes[3][kWalkColumns];
  const ptrdiff_t at = walk.RowStart(row);
  for (int x0 = 0; x0 < w; x0 += kWalkColumns) {
    const int m = std::min(kWalkColumns, w - x0);
    develop(row, x0, m, bytes[0], bytes[1], bytes[2]);
    StoreRow(bytes[0], bytes[1], bytes[2], bits, at + x0 * walk.pixelStep, walk.pixelStep, m);
  }
}

// develop(row, x0, m, b, g, r) writes the b, g and r bytes of the m pixels of `row` from column
// x0. Bands of rows go to the process's worker threads (whole kWalkBand groups each), so
// `develop` must only write what belongs to its row.
template <typename Develop>
void WalkRows(const BitmapWalk& walk, int w, int h, uint8_t* bits, Develop&& develop) {
  if (walk.rowStep == 3 || walk.rowStep == -3) {
    ForRowBands(
        h,
        [&](long long first, long long last, int) {
          uint8_t band[kWalkBand][3][kWalkColumns];
          for (int row0 = static_cast<int>(first); row0 < last; row0 += kWalkBand) {
            const int rows = std::min<int>(kWalkBand, static_cast<int>(last) - row0);
            for (int x0 = 0; x0 < w; x0 += kWalkColumns) {
              const int m = std::min(kWalkColumns, w - x0);
              for (int j = 0; j < rows; ++j) develop(row0 + j, x0, m, band[j][0], band[j][1], band[j][2]);
              StoreColumns(&band[0][0][0], kWalkColumns, rows, m, bits, walk.RowStart(row0) + x0 * walk.pixelStep,
                           walk.pixelStep, walk.rowStep);
            }
          }
        },
        kWalkBand);
  } else {
    ForRowBands(h, [&](long long first, long long last, int) {
      for (int row = static_cast<int>(first); row < last; ++row) WalkRow(walk, w, row, bits, develop);
    });
  }
  walk.ClearPadding(bits);
}

}  // namespace jd_pkvd_fc
