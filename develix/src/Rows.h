// The row pipeline: every stage of a development produces padded rows one at a time, in
// order, into a small ring, pulling from the stages before it only the rows it needs. A frame
// thus flows through the stages in strips that stay in the processor's cache instead of
// passing whole planes from stage to stage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace develix {

// Frames sit in the padded planes at this column and row.
constexpr int kBorder = 8;

// Rows of one stage in a ring: row r lives in slot r mod size (a power of two), so the ring
// holds the last `size` rows produced.
struct RowRing {
    int16_t* base = nullptr;
    std::ptrdiff_t stride = 0;
    int mask = 0;

    int16_t* operator[](int r) const { return base + static_cast<std::ptrdiff_t>(r & mask) * stride; }
};

// One stage: rows are produced in increasing order; upTo(r) produces every row up to r (held
// to the stage's last row), asking its inputs for the rows each one needs first.
class RowStage {
public:
    virtual ~RowStage() = default;
    void start(int first, int lastRow) {
        next = first;
        last = lastRow;
    }
    void upTo(int r) {
        if (r > last) r = last;
        while (next <= r) produce(next++);
    }

protected:
    virtual void produce(int r) = 0;
    int next = 0;
    int last = -1;
};

// Index into a frame of n samples of padded position p (frame at kBorder): positions outside
// mirror without repeating the edge sample.
inline int mirrorIndex(int p, int n) {
    int k = p - kBorder;
    if (n <= 1) return 0;
    while (k < 0 || k >= n) k = k < 0 ? -k : 2 * (n - 1) - k;
    return k;
}

// Copies n samples of a row unless the row is already in place.
inline void copyRow(const int16_t* in, int16_t* out, int n) {
    if (in != out) std::memcpy(out, in, sizeof(int16_t) * n);
}

}  // namespace develix
