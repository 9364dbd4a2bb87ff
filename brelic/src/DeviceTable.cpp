#include "brelic/src/Internal.h"

namespace brelic {
namespace {

constexpr uint8_t kLimitsA[6] = {168, 255, 115, 212, 134, 147};
constexpr uint8_t kLimitsB[6] = {144, 226, 141, 200, 109, 129};

DeviceType make(int code, int w, int h, int ptn, int kind, int black, int top,
                std::initializer_list<int> matrix, const uint8_t (&limits)[6]) {
  DeviceType t{code, w, h, kind, Params{}};
  t.params.filterPtn = ptn;
  t.params.blackOffset = black;
  t.params.levelTop = top;
  int i = 0;
  for (int m : matrix) t.params.matrix[i++] = m;
  for (int k = 0; k < 6; ++k) t.params.awbLimit[k] = limits[k];
  return t;
}

#define IDENTITY {128, 0, 0, 0, 128, 0, 0, 0, 128}

// Searched in this order (code 4 before code 3).
const DeviceType kTypes[] = {
    make(1, 1280, 1024, 3, 1, -16, 1023, {169, -30, -4, -18, 170, -70, 1, -19, 205}, kLimitsA),
    make(2, 512, 512, 3, 1, -16, 1023, {271, -80, -10, -78, 212, -46, -7, -62, 250}, kLimitsA),
    make(4, 512, 240, 1, 2, -16, 1023, {131, -20, -4, -10, 134, -53, 1, -13, 134}, kLimitsA),
    make(3, 572, 217, 2, 2, -16, 1023, {131, -20, -4, -10, 134, -53, 1, -13, 134}, kLimitsA),
    make(5, 1280, 1024, 3, 1, -16, 1023, {183, -49, 15, -73, 208, -30, 3, -61, 257}, kLimitsB),
    make(6, 1600, 1200, 3, 1, -16, 1199, {169, -30, -4, -18, 170, -70, 1, -19, 205}, kLimitsA),
    make(7, 1280, 1024, 3, 1, 0, 1023, IDENTITY, kLimitsB),
    make(8, 640, 480, 3, 1, 0, 1023, IDENTITY, kLimitsB),
};
#undef IDENTITY

}  // namespace

const DeviceType* findDeviceType(int code) {
  for (const DeviceType& t : kTypes)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace brelic
