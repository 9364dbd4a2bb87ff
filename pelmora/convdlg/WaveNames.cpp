#include "pelmora/convdlg/WaveNames.h"

#include <strings.h>

#include <algorithm>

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

void SplitWaveFilePath(const std::string& path, WaveFileParts& parts) {
  const size_t slash = path.rfind('/');
  parts.folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  parts.name = slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HasWaveFileName(const std::vector<std::string>& names, const WaveFileParts& wave) {
  return std::any_of(names.begin(), names.end(), [&wave](const std::string& n) {
    WaveFileParts parts;
    SplitWaveFilePath(n, parts);
    return parts.name.size() == wave.name.size() && strcasecmp(parts.name.c_str(), wave.name.c_str()) == 0;
  });
}

}  // namespace pelmora
