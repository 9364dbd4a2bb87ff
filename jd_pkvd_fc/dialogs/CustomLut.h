#pragma once
// CustomLut: the custom tone curve as the dialog draws it (upper end, lower end, gamma in
// hundredths, 12-bit flag; the table with its low, middle and high index). One curve serves
// the server's dialog and the main program's.

#include "common/customlut/CustomLut.h"

namespace jd_pkvd_fc {

using customlut::CustomLut;

}  // namespace jd_pkvd_fc
