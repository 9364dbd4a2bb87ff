#pragma once
// The superimpose switches live in the shared model; this name stays for the main program's
// includes.
#include "common/SpiParam.h"
