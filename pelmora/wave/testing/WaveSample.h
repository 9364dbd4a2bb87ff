#pragma once
// A sample waveform file for trying the waveform windows without an acquisition board: two
// channels of rising values (channel 2 above channel 1), 1000 samples at 1 kHz, with a new
// file's default graph settings and lines that show on the black graph.

#include <string>

namespace pelmora {

class CWaveAddinHost;

// Writes the file through the host's wave-file add-in: 1 when written, else 0.
int WriteSampleWaveFile(const CWaveAddinHost& host, const std::string& path);

}  // namespace pelmora
