#include "common/ui/FileFilters.h"

namespace pelmora {

bool IsWildcardName(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // A name that shows its patterns already ("BMP(*.bmp;*.jpg)") keeps them, blank-separated.
    QString name = parts[i];
    const qsizetype open = name.lastIndexOf('(');
    if (open >= 0 && name.endsWith(')')) {
      QString shown = name.mid(open);
      shown.replace(';', ' ');
      if (shown == "(" + patterns + ")") {
        out << name.left(open) + shown;
        continue;
      }
    }
    out << name + " (" + patterns + ")";
  }
  return out;
}

std::vector<std::string> FilterPatterns(const std::string& filter) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (begin <= filter.size()) {
    const size_t bar = filter.find('|', begin);
    parts.push_back(filter.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin));
    if (bar == std::string::npos) break;
    begin = bar + 1;
  }
  std::vector<std::string> patterns;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    patterns.push_back(parts[i + 1]);
  }
  return patterns;
}

}  // namespace pelmora
