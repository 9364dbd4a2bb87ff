#pragma once
// The JD family's luminance enhancer: two 5-tap sets in 1/100, the first along the row, the
// second down the column, one pair per level 0..7.

#include "jd_pkvd_fc/fc/Enhancer.h"

namespace jd_pkvd_fc {

class F2JdEnhance : public CEnhance {
 public:
  // The owner sizes both kernels to five weights first. Levels 0..7 load both sets; any other
  // level keeps the weights. Both divisors become 100.
  bool SetLevel(int level) override;
};

}  // namespace jd_pkvd_fc
