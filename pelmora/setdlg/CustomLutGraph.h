#pragma once
// GammaGraph: the custom LUT dialog's plot of a CustomLut (axes with their labels, the curve,
// the grey ramp and the three drag handles), drawn into the dialog; AxisParam and TickVal are
// its axis and label records. The same graph as the conversion server's LUT dialog.

#include "common/customlut/GammaGraph.h"

namespace pelmora {

using customlut::AxisParam;
using customlut::TickVal;

class GammaGraph : public customlut::GammaGraph {
 public:
  // Lays the graph out in `outer` with the grey ramp in `ramp`, for input levels lo..hi.
  void Setup(const platform::gdi::RECT& outer, const platform::gdi::RECT& ramp, int lo, int hi) {
    Layout(outer, ramp, lo, hi);
  }
};

}  // namespace pelmora
