#include <gtest/gtest.h>

#include "platform/chart/Chart.h"
