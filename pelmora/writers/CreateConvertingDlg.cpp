#include "pelmora/writers/CreateConvertingDlg.h"

#include <algorithm>

#include "pelmora/writers/AviConvertingDlg.h"
#include "pelmora/writers/PkvConvertingDlg.h"
#include "pelmora/writers/StillConvertingDlg.h"

namespace pelmora {

std::unique_ptr<CMyConvertingDlg> CreateConvertingDlg(ConvertingDocument& document, ConvertingHost& host,
                                                      const std::string& outputPath, const std::string& extension) {
  std::string ext = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  const int mode = host.HasWaveExport(document) ? 1 : 0;
  const ConversionDocSettings& s = document.Settings();
  if (ext == "avi") {
    if (s.softwareMjpeg) return std::make_unique<CMjpegConvertingDlg>(document, host, outputPath, mode);
    return std::make_unique<CAviConvertingDlg>(document, host, outputPath, mode);
  }
  if (ext == "jpg") return std::make_unique<CJpegConvertingDlg>(document, host, outputPath, mode);
  if (ext == "tif") {
    if (s.outputBitDepth == 16 || s.outputBitDepth == 48)
      return std::make_unique<CTiffCustomConvertingDlg>(document, host, outputPath, 0);
    return std::make_unique<CTiffConvertingDlg>(document, host, outputPath, mode);
  }
  if (ext == "bmp") return std::make_unique<CBmpConvertingDlg>(document, host, outputPath, mode);
  if (ext == "pkv") return std::make_unique<CPkvConvertingDlg>(document, host, outputPath, 0);
  return nullptr;
}

}  // namespace pelmora
