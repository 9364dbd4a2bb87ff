// A board library that opens a board but has no ktrbClose.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t ktrbOpen(int32_t) { return 5; }
