#include "brelic/Brelic.h"
#include "platform/dynlib/dynlib.h"

TORMAVEX_LIBRARY_VERSION("1.3.2.0")

CBrelic::CBrelic() = default;
CBrelic& CBrelic::operator=(const CBrelic&) { return *this; }
