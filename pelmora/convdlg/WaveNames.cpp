#include "pelmora/convdlg/WaveNames.h"

namespace pelmora {

void MakeWaveOutputNames(int mode, const std::string& name, const std::string& waveExtension,
                         std::vector<std::string>& out) {
  std::string base = name;
  if (mode == 1) {
    const size_t dot = base.rfind('.');
    const size_t slash = base.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
  }
  out.push_back(base + "." + waveExtension);
  out.push_back(base + "_all." + waveExtension);
}

std::string WaveFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace pelmora
