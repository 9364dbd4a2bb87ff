#pragma once
// One point line of a coordinates file, parsed from its fields.

#include <string>
#include <vector>

#include "pelmora/pointdata/PointData.h"

namespace pelmora::pointdata_detail {

struct PointLine {
  long frame = 0;
  std::string time;
  long block = 0;  // 0-based
  CPointData point;
  bool full = false;  // at least 9 fields: block, point number and status present
  bool hasReference = false;
  PointPair reference;
};

// Missing fields count as empty and empty or non-numeric ones as 0. A line of fewer than 9
// fields gets status 1.
PointLine ParsePointLine(const std::vector<std::string>& fields);

}  // namespace pelmora::pointdata_detail
