#include "pelmora/imagedocs/AviInformation.h"

namespace pelmora {

namespace {

bool BeginsWith(const std::string& line, const std::string& key) { return line.compare(0, key.size(), key) == 0; }

// The first line at or after `from` that begins with the key, or null.
const std::string* FindFrom(const std::vector<std::string>& lines, size_t from, const std::string& key) {
  for (size_t i = from; i < lines.size(); ++i)
    if (BeginsWith(lines[i], key)) return &lines[i];
  return nullptr;
}

}  // namespace

const std::vector<AviInfoKey>& AviInfoKeyTable() {
  static const std::vector<AviInfoKey> table = [] {
    std::vector<AviInfoKey> keys;
    auto add = [&](const std::string& key, int preference) { keys.push_back({key, preference}); };
    add("File Type", 0);
    add("Frame_Rate", 0);
    add("Conversion Range", 0);
    for (int n = 2; n <= 16; ++n) add("Conversion Range" + std::to_string(n), 0);
    add("ConversionBlockInfo", 0);
    add("File T0", 1);
    for (int n = 2; n <= 16; ++n) add("File T0 " + std::to_string(n), 1);
    add("Recording Mode", 0);
    add("Field,", 0);
    add("Top Frame", 1);
    add("Bottom Frame", 1);
    add("Trigger Frame", 1);
    add("T0 Frame", 1);
    for (int n = 1; n <= 16; ++n) add("Block(" + std::to_string(n) + ")", 1);
    for (int n = 1; n <= 16; ++n) add("Event(" + std::to_string(n) + ")", 1);
    return keys;
  }();
  return table;
}

int FindInformationHeader(std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (BeginsWith(lines[i], kFileInformationHeader)) return static_cast<int>(i);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (BeginsWith(lines[i], "File Type")) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), kFileInformationHeader);
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::vector<std::string> MergeAviInformation(std::vector<std::string> avi, std::vector<std::string> file) {
  if (avi.empty()) return file;
  if (file.empty()) return avi;
  const int aviHeader = FindInformationHeader(avi);
  if (aviHeader < 0) return file;
  std::vector<std::string> merged(avi.begin(), avi.begin() + aviHeader + 1);
  const int fileHeader = FindInformationHeader(file);
  if (fileHeader >= 0) {
    for (const AviInfoKey& k : AviInfoKeyTable()) {
      const std::string* fromAvi = FindFrom(avi, static_cast<size_t>(aviHeader), k.key);
      const std::string* fromFile = FindFrom(file, static_cast<size_t>(fileHeader), k.key);
      const std::string* line = k.preference == 1 ? (fromFile ? fromFile : fromAvi) : (fromAvi ? fromAvi : fromFile);
      if (line) merged.push_back(*line);
    }
  }
  for (size_t i = static_cast<size_t>(aviHeader); i < avi.size(); ++i) {
    if (BeginsWith(avi[i], "Video codec : ")) {
      merged.insert(merged.end(), avi.begin() + static_cast<std::ptrdiff_t>(i), avi.end());
      break;
    }
  }
  return merged;
}

}  // namespace pelmora
