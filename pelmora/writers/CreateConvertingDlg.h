#pragma once
// The writer factory: the writer for an output extension ("avi", "jpg", "tif", "bmp", "pkv",
// compared in lower case without the dot); none for any other (the caller shows
// "not support conversiontype " followed by the extension).

#include <memory>
#include <string>

#include "pelmora/writers/MyConvertingDlg.h"

namespace pelmora {

std::unique_ptr<CMyConvertingDlg> CreateConvertingDlg(ConvertingDocument& document, ConvertingHost& host,
                                                      const std::string& outputPath, const std::string& extension);

}  // namespace pelmora
