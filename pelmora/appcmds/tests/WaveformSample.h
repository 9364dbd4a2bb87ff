#pragma once
// A waveform file of two sine channels written through the program's own wave-file add-in, with
// the default graph settings of a new file.

#include <string>

namespace pelmora::road {

// Writes the file; false (with a test failure) when the add-in or the write fails.
bool WriteWaveformSample(const std::string& path);

}  // namespace pelmora::road
