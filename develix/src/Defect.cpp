#include "develix/src/Defect.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "develix/src/Handle.h"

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

// Position of an entry in the padded planes; false when it lies on or beyond the outer
// `margin` samples of the plane, where its neighbours would leave the plane.
bool planePosition(const sdp_handle& h, const DefectEntry& e, int l, int o, int margin, int& col,
                   int& row) {
    const sdp_defect_list* hdr = const_cast<sdp_handle&>(h).defectHeader();
    col = static_cast<int16_t>(e.x + 8 - (hdr->ref_width - h.width) / 2 - l);
    row = static_cast<int16_t>(e.y + 8 - (hdr->ref_height - h.height) / 2 - o);
    const int wp = h.fourth.width, hp = h.fourth.height;
    return col >= margin && row >= margin && col < wp - margin && row < hp - margin;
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

int32_t buildDefectClasses(sdp_handle& h) {
    if (!h.classesPending) return 0;
    if (h.kind() == 2 || (h.defectCount() == 0 && h.code != 10)) {
        h.classesPending = false;
        h.defectClass[0] = 0;
        return 0;
    }
    if (h.code == 10) {
        const int32_t rc = appendColumnGrid(h);
        if (rc != 0) return rc;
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

void correctGreenDefects(sdp_handle& h, int l, int o) {
    const int n = h.defectCount();
    const DefectEntry* entries = h.defectEntries();
    const sdp_plane& G = h.G;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (!planePosition(h, entries[i], l, o, 1, col, row)) continue;
        if (((col + row) & 1) == 0) continue;  // R or B site
        int v;
        if (diagonalValue(h.defectClass[i], G.at(row - 1, col - 1), G.at(row - 1, col + 1),
                          G.at(row + 1, col - 1), G.at(row + 1, col + 1), v))
            G.at(row, col) = static_cast<int16_t>(v);
    }
}

void correctRedBlueDefects(sdp_handle& h, int l, int o, bool scaledByGreen) {
    const int n = h.defectCount();
    const DefectEntry* entries = h.defectEntries();
    const sdp_plane& G = h.G;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (!planePosition(h, entries[i], l, o, 2, col, row)) continue;
        if (((col + row) & 1) != 0) continue;  // G site
        const sdp_plane& X = (row & 1) == 0 ? h.R : h.B;
        int left = X.at(row, col - 2), right = X.at(row, col + 2);
        int up = X.at(row - 2, col), down = X.at(row + 2, col);
        if (scaledByGreen) {
            auto scale = [](int x, int num, int den) { return den == 0 ? x : x * num / den; };
            left = scale(left, G.at(row, col - 1), G.at(row, col - 2));
            right = scale(right, G.at(row, col + 1), G.at(row, col + 2));
            up = scale(up, G.at(row - 1, col), G.at(row - 2, col));
            down = scale(down, G.at(row + 1, col), G.at(row + 2, col));
        }
        int v;
        if (axisValue(h.defectClass[i], left, right, up, down, v)) X.at(row, col) = static_cast<int16_t>(v);
    }
}

void correctMonoDefects(sdp_handle& h) {
    const int n = h.defectCount();
    const DefectEntry* entries = h.defectEntries();
    const sdp_plane& M = h.fourth;
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (!planePosition(h, entries[i], 0, 0, 1, col, row)) continue;
        int v;
        if (axisValue(h.defectClass[i], M.at(row, col - 1), M.at(row, col + 1), M.at(row - 1, col),
                      M.at(row + 1, col), v))
            M.at(row, col) = static_cast<int16_t>(v);
    }
}

}  // namespace develix
