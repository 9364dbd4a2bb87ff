#pragma once
// The stand-in's settings and fault switches as words: the program's command line, and the
// lines it reads while it runs, use the same form ("--silent command", "--slow 200").

#include <string>
#include <vector>

#include "testpeers/v3cam/V3Camera.h"

namespace v3cam {

// The help text of the program.
std::string HelpText();
// Applies one option (and its value) to the settings (before Start) or the fault switches
// (at any time). False, with the reason in `error`, for an unknown option or a bad value.
// `index` points at the option and is moved past its value.
bool ApplyOption(const std::vector<std::string>& words, std::size_t& index, Options* options,
                 Faults& faults, std::string& error);

}  // namespace v3cam
