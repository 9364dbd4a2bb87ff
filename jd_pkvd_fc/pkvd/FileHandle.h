#pragma once
// The recorded-file layer's file classes are the utility library's (ulvolib/Utility/ulvoFile.h);
// these names keep the layer's own spelling.

#include "ulvolib/Utility/ulvoFile.h"

namespace jd_pkvd_fc {

using Handle = ulvo::FileHandle;
using ulvo::ulvoRfile;
using ulvo::ulvoRWfile;
using ulvo::ulvoWfile;
using ulvo::SeekMethod;
using ulvo::kFromBegin;
using ulvo::kFromCurrent;
using ulvo::kFromEnd;
using ulvo::OpenMode;
using ulvo::kOpenRead;
using ulvo::kOpenWrite;
using ulvo::kOpenReadWrite;

}  // namespace jd_pkvd_fc
