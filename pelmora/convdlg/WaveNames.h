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
// A waveform file path as the checks compare it with the image output names: its folder
// (without the final separator) and its file name.
struct WaveFileParts {
  std::string folder;
  std::string name;
};
void SplitWaveFilePath(const std::string& path, WaveFileParts& parts);
// Whether one of the output names has the waveform file's name (case-insensitive).
bool HasWaveFileName(const std::vector<std::string>& names, const WaveFileParts& wave);

}  // namespace pelmora
