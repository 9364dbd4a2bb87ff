#include "setup/gatevo/UpdateSetting.h"

#include <fstream>

namespace gatevo {

int ReadUpdateFileSetting(const std::string& folder, std::string& path) {
  std::ifstream in(folder + "/" + kSettingsFile, std::ios::binary);
  if (!in) return -1;
  char buffer[kPathLimit];
  in.read(buffer, sizeof buffer);
  if (in.bad()) return -1;
  std::string line(buffer, static_cast<size_t>(in.gcount()));
  const size_t end = line.find_first_of(std::string("\r\n\0", 3));
  if (end != std::string::npos) line.resize(end);
  if (line.size() > kPathLimit - 1) line.resize(kPathLimit - 1);
  const std::string joined = folder + "/" + line;
  if (joined.size() > kPathLimit - 1) return -2;
  path = joined;
  return 0;
}

}  // namespace gatevo
