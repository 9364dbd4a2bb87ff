#include "develix/src/DeviceTable.h"

#include <algorithm>
#include <array>

namespace develix {
namespace {

struct Row {
    int32_t code, w, h, ptn, kind, black, top;
    int32_t mat[9];
    int32_t sf;
    uint16_t awb[6];
};

constexpr int32_t kMatA[9] = {169, -30, -4, -18, 170, -70, 1, -19, 205};
constexpr int32_t kMatB[9] = {271, -80, -10, -78, 212, -46, -7, -62, 250};
constexpr int32_t kMatC[9] = {131, -20, -4, -10, 134, -53, 1, -13, 134};
constexpr int32_t kMatD[9] = {183, -49, 15, -73, 208, -30, 3, -61, 257};
constexpr int32_t kIdent[9] = {128, 0, 0, 0, 128, 0, 0, 0, 128};
constexpr uint16_t kAwb1[6] = {168, 255, 115, 212, 134, 147};
constexpr uint16_t kAwb2[6] = {144, 226, 141, 200, 109, 129};
constexpr uint16_t kAwb3[6] = {116, 252, 119, 255, 82, 148};

sdp_device_type make(int32_t code, int32_t w, int32_t h, int ptn, int kind, int black, int top,
                     const int32_t (&mat)[9], int32_t sf, const uint16_t (&awb)[6]) {
    sdp_device_type t{};
    t.code = code;
    t.maxWidth = w;
    t.maxHeight = h;
    t.rectX = 0;
    t.rectY = 0;
    t.rectW = w;
    t.rectH = h;
    t.params.filterPtn = ptn;
    t.params.colorf = kind;
    t.params.blackOffset = black;
    t.params.histTop = top;
    std::copy(std::begin(mat), std::end(mat), t.params.rgbmat);
    t.params.rgbmatSf = sf;
    std::copy(std::begin(awb), std::end(awb), t.params.awblimit);
    return t;
}

std::array<sdp_device_type, 12> buildTable() {
    std::array<sdp_device_type, 12> t = {
        make(1, 1280, 1024, 3, 1, -16, 1023, kMatA, 128, kAwb1),
        make(2, 512, 512, 3, 1, -16, 1023, kMatB, 128, kAwb1),
        make(4, 512, 240, 1, 2, -16, 1023, kMatC, 128, kAwb1),
        make(3, 572, 217, 2, 2, -16, 1023, kMatC, 128, kAwb1),
        make(5, 1280, 1024, 3, 1, -16, 1023, kMatD, 128, kAwb2),
        make(6, 1600, 1200, 3, 1, -16, 1199, kMatA, 128, kAwb1),
        make(7, 1280, 1024, 3, 1, 0, 4095, kIdent, 128, kAwb2),
        make(8, 640, 480, 2, 1, 0, 1023, kIdent, 128, kAwb2),
        make(9, 640, 480, 3, 1, 0, 1023, kIdent, 128, kAwb2),
        make(10, 360, 412, 3, 1, -20, 1023, kIdent, 128, kAwb2),
        make(11, 2624, 1928, 3, 1, 0, 4095, kIdent, 2048, kAwb3),
        sdp_device_type{},
    };
    t[11].code = -1;
    // Code 11 develops a 2560 x 1920 rectangle by default.
    t[10].rectW = 2560;
    t[10].rectH = 1920;
    // The two four-colour types carry their own matrix and offsets.
    const int mat4[12] = {51, 26, -128, 102, -43, 128, 128, -43, 128, -88, 60, -3};
    const int offs4[3] = {-8, -37, -28};
    const int mat3[12] = {0, 85, -171, 171, -43, 128, 128, -43, 171, -85, 85, 0};
    const int offs3[3] = {-32, -32, -22};
    std::copy(std::begin(mat4), std::end(mat4), t[2].params.fourMat);
    std::copy(std::begin(offs4), std::end(offs4), t[2].params.fourOffs);
    std::copy(std::begin(mat3), std::end(mat3), t[3].params.fourMat);
    std::copy(std::begin(offs3), std::end(offs3), t[3].params.fourOffs);
    return t;
}

}  // namespace

const sdp_device_type* deviceTable() {
    static const std::array<sdp_device_type, 12> table = buildTable();
    return table.data();
}

const sdp_device_type* findDeviceType(int32_t code) {
    for (const sdp_device_type* t = deviceTable(); t->code != -1; ++t)
        if (t->code == code) return t;
    return nullptr;
}

}  // namespace develix
