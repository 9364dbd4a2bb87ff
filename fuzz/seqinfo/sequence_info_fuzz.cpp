// Feeds arbitrary bytes as the information file beside a still-image sequence: split into lines
// as the documents read the file (LF, a CR before it dropped, empty lines left out) and taken
// back by a BMP sequence document, with the "Type: " text read after the blocks and last.

#include <QApplication>

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/imagedocs/BmpDoc.h"

namespace {

class Document : public pelmora::CBmpDoc {
 public:
  using CFileCtrlDoc::ParseInformationLines;
};

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(data[i]));
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QApplication app(*argc, *argv);  // documents are Qt objects
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(data, size);
  for (const bool typeLast : {true, false}) {
    Document doc;
    std::string recordTime;
    doc.ParseInformationLines(lines, recordTime, typeLast);
  }
  return 0;
}
