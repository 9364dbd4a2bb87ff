#include "platform/dynlib/dynlib.h"

TORMAVEX_LIBRARY_VERSION("1.3.2.0")

extern "C" __attribute__((visibility("default"))) int tvx_test_add(int a, int b) { return a + b; }
