// Neighbourhood filters of the development, one output row at a time: a, b and c are the rows
// above, at and below the output row; each filter computes columns x0 .. x1 of `out` and
// leaves the others alone.
#pragma once

#include <cstdint>

namespace develix {

// Smoothing by 1 2 1 / 2 4 2 / 1 2 1, the sum shifted right by 4.
void smooth121ShiftRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
// Smoothing by 1 4 1 / 4 12 4 / 1 4 1, the sum divided by 32 (toward zero).
void smooth141Div32Row(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
// Smoothing by 1 2 1 / 2 4 2 / 1 2 1, the sum divided by 16 (toward zero).
void smooth121Div16Row(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);
// out = b - (b smoothed by 1 2 1 / 2 4 2 / 1 2 1 / 16).
void detail121Div16Row(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1);

// The separable chroma low-pass: vertical 1 2 1, horizontal 4 0 -7 0 20 30 20 0 -7 0 4, the sum
// shifted right by 8. It reads five columns either side; `sums` holds the vertical sums and
// has room for the row.
void chromaLowPassRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                      int32_t* sums);

// out = b - low-pass(b), same kernel.
void chromaDetailRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* out, int x0, int x1,
                     int32_t* sums);

struct Enhancement {
    int gainH, coringH, type, gainV, coringV;
};
// Adds the horizontal enhancement of row b (at columns 5 .. width - 6, for rows at least 11
// wide) and, when a and c are given, the vertical enhancement, to columns x0 .. x1 of d.
void addEnhancementRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                       int width, const Enhancement& e);
// chromaDetailRow of rows a, b, c followed by addEnhancementRow, in one pass: d (columns x0 .. x1,
// which lie within 5 .. width - 6) is written, not added to.
void chromaDetailWithEnhancementRow(const int16_t* a, const int16_t* b, const int16_t* c, int16_t* d, int x0, int x1,
                                    const Enhancement& e, int32_t* sums);

}  // namespace develix
