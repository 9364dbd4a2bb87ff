#pragma once
// The rows of the parameter-id table. Letters of the codes (set, set reply, inquiry, inquiry
// reply): '-' none (a converter that makes nothing), '0' no converter at all; set and inquiry:
// N number, T text, S space list, C comma list, F first word, A argument, 3 three longs,
// V fields; set reply: R result; inquiry reply: s space text, c comma text, L long,
// W attention.

#include <cstdint>
#include <vector>

namespace zelov56 {

struct AxTTRow {
  int32_t id;
  const char* name;
  const char* codes;
  int32_t notifyKind;
};

// The WK cameras' table (366 rows) and the QV cameras' (221 rows).
const std::vector<AxTTRow>& AxTTRows();
const std::vector<AxTTRow>& AxTTRowsQv();

}  // namespace zelov56
