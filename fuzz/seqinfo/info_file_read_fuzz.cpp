// Feeds arbitrary bytes as the information file beside a BMP sequence, read from disk by the
// document (CLuvexDoc::ReadInfoFile: lines, CR before LF dropped, empty lines left out) and then
// taken back (ParseFileInformation). Every line read is one of the file's, without its line
// feed (one CR before it dropped, other CRs kept).

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/common/FuzzTemp.h"
#include "pelmora/imagedocs/BmpDoc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QApplication app(*argc, *argv);  // documents are Qt objects
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pelmora::CBmpDoc doc;
  doc.SetFileName(fuzz::TempFolder() + "/run7_00000000.bmp", true);
  {
    std::ofstream out(doc.GetInfoFilePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  doc.ReadFileInformation();
  for (const std::string& line : doc.infoLines)
    if (line.empty() || line.find('\n') != std::string::npos) std::abort();
  doc.ParseFileInformation();
  return 0;
}
