#pragma once
// The download report is defined with the camera child frame that fills it.
#include "pelmora/devdoc/MultiDloadMsg.h"
