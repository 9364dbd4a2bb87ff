#pragma once
// GammaGraph: the framed plot of the custom tone-curve dialog with its axes (AxisParam), labels
// (TickVal), curve, grey-level bar and the three drag handles. One graph serves the server's
// dialog and the main program's.

#include "common/customlut/GammaGraph.h"

namespace jd_pkvd_fc {

using customlut::AxisParam;
using customlut::GammaGraph;
using customlut::TickVal;
using platform::gdi::POINT;
using platform::gdi::RECT;

}  // namespace jd_pkvd_fc
