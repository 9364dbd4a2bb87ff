#pragma once
// CPkvConvertingDlg: copies the document's conversion range into a new recorded file through
// the conversion server (WritePkvd2), which writes under a temporary name and gives the file
// its name only when it is complete.

#include <string>

#include "pelmora/writers/MyConvertingDlg.h"

namespace pelmora {

class CPkvConvertingDlg : public CMyConvertingDlg {
 public:
  CPkvConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  int Write() override;
  int WriteImage(int64_t, const uint8_t*, const uint8_t*, size_t, int32_t, std::string& errorText) override {
    errorText.clear();
    return 1;
  }
  int WriteDib(int64_t, const uint8_t*, size_t, int32_t, std::string& errorText) override {
    errorText.clear();
    return 1;
  }
  void OpenResultDocument() override;

 private:
  void ReportDiskFull();
};

}  // namespace pelmora
