#pragma once
// The JD recording fixture lives in the testing library jd_pkvd_fc/testing (target jd_fixture).
#include "jd_pkvd_fc/testing/JdFixture.h"
