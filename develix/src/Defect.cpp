#include "develix/src/Defect.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "develix/src/Handle.h"
#include "develix/src/Rows.h"

namespace develix {
namespace {

// Class by a mask of unusable neighbours. Axis bits: 1 left, 2 right, 4 up, 8 down.
constexpr int kAxisTable[16] = {0, 2, 2, 2, 1, 8, 7, 10, 1, 6, 5, 9, 1, 12, 11, 13};
// Diagonal bits: 1 NW, 2 NE, 4 SW, 8 SE.
constexpr int kDiagonalTable[16] = {0, 4, 3, 10, 3, 12, 3, 8, 4, 4, 11, 7, 9, 6, 5, 13};

uint32_t key(int x, int y) { return (static_cast<uint32_t>(x & 0xffff) << 16) | static_cast<uint32_t>(y & 0xffff); }

// Device code 10 has a fixed grid of defective columns: every 45th column from 44.
int32_t appendColumnGrid(sdp_handle& h) {
    sdp_defect_list* hdr = h.defectHeader();
    const int count = hdr->count;
    const long room = count + static_cast<long>(h.width) * h.height / 45;
    if (room > 0xffff) return kErrMemory;
    std::vector<uint16_t> list;
    std::vector<int32_t> classes;
    try {
        list.assign(8 + 2 * static_cast<std::size_t>(room), 0);
        classes.assign(std::max<long>(room, 1), 0);
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }
    std::copy(h.defectList.begin(), h.defectList.begin() + 8 + 2 * count, list.begin());
    auto* entries = reinterpret_cast<DefectEntry*>(list.data() + 8);
    long n = count;
    for (int y = 0; y < h.height; ++y)
        for (int x = 44; x < h.width && n < room; x += 45) entries[n++] = {uint16_t(x), uint16_t(y)};
    h.defectList.swap(list);
    h.defectClass.swap(classes);
    hdr = h.defectHeader();
    hdr->capacity = static_cast<uint16_t>(std::min<long>(room * 4, 0xffff));
    hdr->count = static_cast<uint16_t>(room);
    hdr->ref_width = static_cast<uint16_t>(h.width);
    hdr->ref_height = static_cast<uint16_t>(h.height);
    hdr->first_offset = 16;
    return 0;
}

int pair(int a, int b) { return (a + b) / 2; }

// Combines the four axis neighbours by class; returns false when the sample stays.
bool axisValue(int cls, int left, int right, int up, int down, int& v) {
    switch (cls) {
        case 0: v = std::abs(left - right) < std::abs(up - down) ? pair(left, right) : pair(up, down); return true;
        case 1: v = pair(left, right); return true;
        case 2: v = pair(up, down); return true;
        case 5: v = pair(up, left); return true;
        case 6: v = pair(up, right); return true;
        case 7: v = pair(down, left); return true;
        case 8: v = pair(down, right); return true;
        case 9: v = up; return true;
        case 10: v = down; return true;
        case 11: v = left; return true;
        case 12: v = right; return true;
        default: return false;
    }
}

bool diagonalValue(int cls, int nw, int ne, int sw, int se, int& v) {
    switch (cls) {
        case 0: v = std::abs(ne - sw) < std::abs(nw - se) ? pair(ne, sw) : pair(nw, se); return true;
        case 3: v = pair(nw, se); return true;
        case 4: v = pair(ne, sw); return true;
        case 5: v = nw; return true;
        case 6: v = ne; return true;
        case 7: v = sw; return true;
        case 8: v = se; return true;
        case 9: v = pair(nw, ne); return true;
        case 10: v = pair(sw, se); return true;
        case 11: v = pair(nw, sw); return true;
        case 12: v = pair(ne, se); return true;
        default: return false;
    }
}

}  // namespace

namespace {

// Room for the per-row index of the entries (sized when the list changes, not per frame).
bool sizeRowIndex(sdp_handle& h) {
    const std::size_t n = static_cast<std::size_t>(h.defectCount());
    try {
        if (h.defectOrder.size() < n) h.defectOrder.resize(n);
        if (h.defectColumn.size() < n) h.defectColumn.resize(n);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

int32_t buildDefectClasses(sdp_handle& h) {
    if (!h.classesPending) return 0;
    if (!sizeRowIndex(h)) return kErrMemory;
    if (h.kind() == 2 || (h.defectCount() == 0 && h.code != 10)) {
        h.classesPending = false;
        h.defectClass[0] = 0;
        return 0;
    }
    if (h.code == 10) {
        const int32_t rc = appendColumnGrid(h);
        if (rc != 0) return rc;
        if (!sizeRowIndex(h)) return kErrMemory;
    }
    const int n = h.defectCount();
    DefectEntry* entries = h.defectEntries();
    std::stable_sort(entries, entries + n, [](const DefectEntry& a, const DefectEntry& b) { return a.y < b.y; });

    // Sorted positions, so that every neighbour test is a binary search.
    std::vector<uint32_t> present;
    try {
        present.resize(static_cast<std::size_t>(n));
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }
    for (int i = 0; i < n; ++i) present[i] = key(entries[i].x, entries[i].y);
    std::sort(present.begin(), present.end());
    auto has = [&](int x, int y) {
        if (x < 0 || y < 0 || x > 0xffff || y > 0xffff) return false;
        return std::binary_search(present.begin(), present.end(), key(x, y));
    };
    const int refW = h.defectHeader()->ref_width, refH = h.defectHeader()->ref_height;
    const int ptn = h.p.filterPtn;
    for (int i = 0; i < n; ++i) {
        const int x = entries[i].x, y = entries[i].y;
        int cls;
        if (h.kind() == 3) {
            int mask = 0;
            if (x == 0 || has(x - 1, y)) mask |= 1;
            if (x == refW - 1 || has(x + 1, y)) mask |= 2;
            if (y == 0 || has(x, y - 1)) mask |= 4;
            if (y == refH - 1 || has(x, y + 1)) mask |= 8;
            cls = kAxisTable[mask];
        } else {
            const bool evenSum = ((x + y) & 1) == 0;
            const bool redBlue = (ptn == 1 || ptn == 4) ? evenSum : !evenSum;
            int mask = 0;
            if (redBlue) {
                if (x <= 1 || has(x - 2, y)) mask |= 1;
                if (x > refW - 3 || has(x + 2, y)) mask |= 2;
                if (y < 2 || has(x, y - 2)) mask |= 4;
                if (y > refH - 3 || has(x, y + 2)) mask |= 8;
                cls = mask ? kAxisTable[mask] : 1;
            } else {
                if (x == 0) mask |= 1 | 4;
                if (x == refW - 1) mask |= 2 | 8;
                if (y == 0) mask |= 1 | 2;
                if (y == refH - 1) mask |= 4 | 8;
                if (has(x - 1, y - 1)) mask |= 1;
                if (has(x + 1, y - 1)) mask |= 2;
                if (has(x - 1, y + 1)) mask |= 4;
                if (has(x + 1, y + 1)) mask |= 8;
                cls = kDiagonalTable[mask];
            }
        }
        h.defectClass[i] = cls;
    }
    h.classesPending = false;
    return 0;
}

bool hasDefects(const sdp_handle& h) { return const_cast<sdp_handle&>(h).defectCount() > 0; }

void sortDefectsByRow(sdp_handle& h, int l, int o) {
    const int n = h.defectCount();
    const int hp = h.height + 2 * kBorder;
    std::vector<int32_t>& start = h.defectRowStart;
    std::fill(start.begin(), start.begin() + hp + 2, 0);
    if (n == 0) return;
    const sdp_defect_list* hdr = h.defectHeader();
    const DefectEntry* entries = h.defectEntries();
    const int dx = (hdr->ref_width - h.width) / 2 + l, dy = (hdr->ref_height - h.height) / 2 + o;
    // Positions as 16-bit values, as the reference coordinates are; rows outside the planes
    // are left out.
    auto rowOf = [&](int i) { return static_cast<int>(static_cast<int16_t>(entries[i].y + kBorder - dy)); };
    for (int i = 0; i < n; ++i) {
        const int r = rowOf(i);
        if (r >= 0 && r < hp) ++start[r + 2];
    }
    for (int r = 0; r < hp; ++r) start[r + 2] += start[r + 1];
    for (int i = 0; i < n; ++i) {
        const int r = rowOf(i);
        if (r < 0 || r >= hp) continue;
        const int at = start[r + 1]++;
        h.defectOrder[at] = i;
        h.defectColumn[at] = static_cast<int16_t>(entries[i].x + kBorder - dx);
    }
    // start[r] .. start[r + 1] now index the entries of row r.
}

namespace {

// Calls f(class, column) for every entry of the row at least `margin` samples inside the planes.
template <typename F>
void forRow(const sdp_handle& h, int row, int margin, F f) {
    const int wp = h.width + 2 * kBorder, hp = h.height + 2 * kBorder;
    if (row < margin || row >= hp - margin) return;
    const std::vector<int32_t>& start = h.defectRowStart;
    for (int k = start[row]; k < start[row + 1]; ++k) {
        const int col = h.defectColumn[k];
        if (col >= margin && col < wp - margin) f(h.defectClass[h.defectOrder[k]], col);
    }
}

}  // namespace

void correctGreenRow(const sdp_handle& h, int row, int16_t* const g[3]) {
    forRow(h, row, 1, [&](int cls, int col) {
        if (((col + row) & 1) == 0) return;  // R or B site
        int v;
        if (diagonalValue(cls, g[0][col - 1], g[0][col + 1], g[2][col - 1], g[2][col + 1], v))
            g[1][col] = static_cast<int16_t>(v);
    });
}

void correctRedBlueRow(const sdp_handle& h, int row, int16_t* const x[5], const int16_t* const scale[5]) {
    forRow(h, row, 2, [&](int cls, int col) {
        if (((col + row) & 1) != 0) return;  // G site
        int left = x[2][col - 2], right = x[2][col + 2], up = x[0][col], down = x[4][col];
        if (scale) {
            auto by = [](int v, int num, int den) { return den == 0 ? v : v * num / den; };
            left = by(left, scale[2][col - 1], scale[2][col - 2]);
            right = by(right, scale[2][col + 1], scale[2][col + 2]);
            up = by(up, scale[1][col], scale[0][col]);
            down = by(down, scale[3][col], scale[4][col]);
        }
        int v;
        if (axisValue(cls, left, right, up, down, v)) x[2][col] = static_cast<int16_t>(v);
    });
}

void correctMonoRow(const sdp_handle& h, int row, int16_t* const m[3]) {
    forRow(h, row, 1, [&](int cls, int col) {
        int v;
        if (axisValue(cls, m[1][col - 1], m[1][col + 1], m[0][col], m[2][col], v)) m[1][col] = static_cast<int16_t>(v);
    });
}

}  // namespace develix
