#pragma once
// The waveform files that belong to a converted image output, for the checks that warn when a
// recording's waveform file would no longer be shown beside its converted images.

#include <string>
#include <vector>

namespace pelmora {

// Appends the waveform file names of an image output: mode 0 (an image sequence, `name` its
// folder path) the name, a dot and the waveform extension; mode 1 (one file) the name with its
// extension replaced by the waveform extension; each followed by the same name with "_all"
// before the extension.
void MakeWaveOutputNames(int mode, const std::string& name, const std::string& waveExtension,
                         std::vector<std::string>& out);
// The folder of a path without its final separator.
std::string WaveFolderOf(const std::string& path);

}  // namespace pelmora
