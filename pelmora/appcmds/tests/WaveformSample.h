#pragma once
// The sample waveform file of the wave folder (two channels, a new file's graph settings),
// written through the running program's own wave-file add-in.

#include <string>

namespace pelmora::road {

// Writes the file; false (with a test failure) when the add-in or the write fails.
bool WriteWaveformSample(const std::string& path);

}  // namespace pelmora::road
