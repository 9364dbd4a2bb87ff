#pragma once
// The superimposed items live in the shared model; this name stays for the main program's
// includes.
#include "common/superimpose/SiRItemSet.h"
