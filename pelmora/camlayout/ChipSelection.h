#pragma once
// The camera layout control reads a camera's chip selection: the camera parameter model's
// record (the chips in selection order, the mode, the bit set and the camera's chip count).
#include "pelmora/camparam/ChipSelParam.h"
