#include <gtest/gtest.h>

#include <vector>

#include "develix/Develix.h"
#include "develix/src/Defect.h"
#include "develix/src/Handle.h"
#include "develix/tests/DevelixTestSupport.h"

namespace {

using namespace develix_test;

// A defect list in the callers' layout: 16-byte header, 4 reserved bytes, entries at 20.
std::vector<uint8_t> defectList(int refW, int refH, const std::vector<std::pair<int, int>>& points) {
    return defectRecord(points, refW, refH);
}

int classOf(int32_t handle, int x, int y) {
    develix::sdp_handle* h = develix::findHandle(handle);
    const develix::DefectEntry* e = h->defectEntries();
    for (int i = 0; i < h->defectCount(); ++i)
        if (e[i].x == x && e[i].y == y) return h->defectClass[i];
    return -100;
}

TEST(DevelixDefect, ClassesFromNeighboursAndEdges) {
    Session s(9);  // filter pattern 3: G where x + y is even
    useFrame(s.h, 64, 64);
    const auto list = defectList(64, 64, {{5, 5}, {4, 4},                                // diagonal G pair
                                          {10, 10}, {9, 9}, {11, 9}, {9, 11}, {11, 11},  // G boxed in
                                          {21, 20}, {19, 20},                            // R with its left R
                                          {30, 0}});                                     // G on the top edge
    ASSERT_EQ(sdp_set_defect(s.h, list.data()), 0);
    ASSERT_EQ(develix::buildDefectClasses(*develix::findHandle(s.h)), 0);
    EXPECT_EQ(classOf(s.h, 4, 4), 4);   // SE is a defect: corrected from NE and SW
    EXPECT_EQ(classOf(s.h, 5, 5), 4);   // NW is a defect
    EXPECT_EQ(classOf(s.h, 10, 10), 13);  // all four diagonals defective: kept
    EXPECT_EQ(classOf(s.h, 21, 20), 2);   // left R neighbour defective: up and down
    EXPECT_EQ(classOf(s.h, 19, 20), 2);   // right R neighbour defective
    EXPECT_EQ(classOf(s.h, 30, 0), 10);   // top edge: the two lower diagonals
    // The list is sorted by row.
    const sdp_defect_list* copy = sdp_get_defect(s.h);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 10);
    EXPECT_EQ(copy->first_offset, 16);
    const auto* entries = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(copy) + 16);
    EXPECT_EQ(entries[1], 0);  // first entry's row

    Session mono(9);
    useFrame(mono.h, 64, 64);
    sdp_set_colorf(mono.h, 3);
    const auto edge = defectList(64, 64, {{0, 5}, {7, 7}, {7, 6}});
    ASSERT_EQ(sdp_set_defect(mono.h, edge.data()), 0);
    ASSERT_EQ(develix::buildDefectClasses(*develix::findHandle(mono.h)), 0);
    EXPECT_EQ(classOf(mono.h, 0, 5), 2);   // never from the left
    EXPECT_EQ(classOf(mono.h, 7, 7), 1);  // upper neighbour defective: from left and right
}

TEST(DevelixDefect, SetDefectChecksAndGrows) {
    Session s(1);
    EXPECT_EQ(sdp_set_defect(s.h, nullptr), SDP_ERR_VALUE);
    EXPECT_EQ(sdp_set_defect(s.h, defectList(10, 10, {}).data()), SDP_ERR_VALUE);
    EXPECT_EQ(sdp_get_defect(0), nullptr);
    EXPECT_EQ(sdp_get_defect(s.h)->capacity, 4096);
    std::vector<std::pair<int, int>> many;
    for (int i = 0; i < 2000; ++i) many.push_back({i % 1280, i / 1280});
    ASSERT_EQ(sdp_set_defect(s.h, defectList(1280, 1024, many).data()), 0);
    EXPECT_EQ(sdp_get_defect(s.h)->count, 2000);
    EXPECT_EQ(sdp_get_defect(s.h)->capacity, 8000);
    const std::vector<uint16_t> raw(1280 * 1024, 300);
    Dib d;
    EXPECT_EQ(develop(s.h, raw, 1280, 1024, d), 0);
}

TEST(DevelixDefect, CorrectionRestoresTheNeighbourhood) {
    // Colour: one G sample far too bright, interpolation type 1.
    auto raw = flatMosaic(32, 32, 1, 0, 300, 100, 400);
    raw[10 * 32 + 10] = 1000;  // (10, 10): G for filter pattern 3
    Dib clean, spoiled, fixed;
    {
        Session s(9);
        useFrame(s.h, 32, 32);
        sdp_set_interpolate_type(s.h, 1);
        ASSERT_EQ(develop(s.h, flatMosaic(32, 32, 1, 0, 300, 100, 400), 32, 32, clean), 0);
        ASSERT_EQ(develop(s.h, raw, 32, 32, spoiled), 0);
        ASSERT_EQ(sdp_set_defect(s.h, defectList(32, 32, {{10, 10}}).data()), 0);
        ASSERT_EQ(develop(s.h, raw, 32, 32, fixed), 0);
    }
    EXPECT_NE(std::memcmp(clean.px(10, 10), spoiled.px(10, 10), 3), 0);
    EXPECT_EQ(std::memcmp(clean.px(10, 10), fixed.px(10, 10), 3), 0);
    EXPECT_EQ(clean.bits, fixed.bits);

    // Mono: a reference frame 20 columns wider centres the frame, so x = 10 is column 0.
    Session m(1);
    useFrame(m.h, 64, 16);
    sdp_set_colorf(m.h, 3);
    sdp_set_enh(m.h, 0);
    sdp_set_lpf(m.h, 0);
    auto mono = frame(64, 16, [](int, int) { return uint16_t(200); });
    mono[4 * 64 + 0] = 900;
    Dib before, after;
    ASSERT_EQ(develop(m.h, mono, 64, 16, before), 0);
    EXPECT_NE(before.px(0, 4)[0], before.px(5, 5)[0]);
    ASSERT_EQ(sdp_set_defect(m.h, defectList(84, 16, {{10, 4}}).data()), 0);
    ASSERT_EQ(develop(m.h, mono, 64, 16, after), 0);
    EXPECT_EQ(after.px(0, 4)[0], after.px(5, 5)[0]);
}

TEST(DevelixDefect, DeviceTenAddsItsColumnGridOnce) {
    Session s(10);
    ASSERT_EQ(sdp_get_width(s.h), 360);
    const std::vector<uint16_t> raw(360 * 412, 300);
    Dib d;
    ASSERT_EQ(develop(s.h, raw, 360, 412, d), 0);
    const sdp_defect_list* list = sdp_get_defect(s.h);
    ASSERT_EQ(list->count, 8 * 412);
    const auto* e = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(list) + 16);
    std::vector<int> columns;
    for (int i = 0; i < 8 * 412; ++i)
        if (e[2 * i + 1] == 0) columns.push_back(e[2 * i]);
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int>{44, 89, 134, 179, 224, 269, 314, 359}));
    ASSERT_EQ(develop(s.h, raw, 360, 412, d), 0);
    EXPECT_EQ(sdp_get_defect(s.h)->count, 8 * 412);  // not appended again
    // A flat frame stays flat across the grid columns.
    EXPECT_EQ(std::memcmp(d.px(44, 200), d.px(50, 200), 3), 0);
}

}  // namespace
