// A few frames of entropy-coded bytes: empty, all zero, an end marker.

#include "fuzz/common/FuzzSeeds.h"

std::vector<fuzz::Seed> fuzz::Seeds() {
  return {{"empty.bin", {50, 0}},
          {"zeros.bin", std::vector<uint8_t>(66, 0)},
          {"eoi.bin", {50, 9, 0x00, 0x00, 0xFF, 0xD9}}};
}
