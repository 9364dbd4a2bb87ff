#pragma once
// The moving mark a stand-in lays over its live pictures, so that a frozen view shows: the
// picture's number in binary along the top edge (16 cells, the highest bit on the left, white
// for 1 and black for 0) and below them white bars, one every kBarPeriod columns, that step
// across the picture from one picture to the next. Two pictures of different numbers below
// 65536 apart always differ in the cells, however many pictures a second go out; the bars move in
// every part of the picture a window shows, for a person to see.

#include <algorithm>
#include <cstdint>
#include <optional>

namespace standin {

inline constexpr int kCells = 16;

// Rows of the counter cells along the top of a picture of `height` rows.
inline int CounterRows(int height) { return std::clamp(height / 16, 1, 16); }
// Columns between two bars, the columns of a bar, and how far the bars step from one picture
// to the next (the two share no divisor, so the bars come back after kBarPeriod pictures).
inline constexpr int kBarPeriod = 40, kBarColumns = 3, kBarStep = 3;

// The level (0 or 255) the mark gives pixel (x, y) of picture `number` of width x height pixels,
// or nothing where the picture shows through. The bars run below the counter cells.
inline std::optional<uint8_t> MarkAt(int x, int y, int width, int height, uint32_t number) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const int rows = CounterRows(height);
  if (y < rows) {
    // A picture narrower than the cells keeps the lowest bits.
    const int cell = width >= kCells ? x * kCells / width : kCells - width + x;
    return ((number >> (kCells - 1 - cell)) & 1u) != 0 ? uint8_t{255} : uint8_t{0};
  }
  const int at = static_cast<int>((static_cast<uint64_t>(number) * kBarStep) % kBarPeriod);
  if ((x - at + kBarPeriod) % kBarPeriod < kBarColumns) return uint8_t{255};
  return std::nullopt;
}

}  // namespace standin
