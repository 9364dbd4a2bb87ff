#pragma once
// The writers of numbered image files, one file per frame, named by MakeFrameFileName:
// CTiffConvertingDlg (8-bit grey or 24-bit colour TIFF), CTiffCustomConvertingDlg (8-, 16-,
// 24-, 32- and 48-bit TIFF straight from the conversion server, raw sensor data included, with
// a frame loop of its own), CJpegConvertingDlg and CBmpConvertingDlg (8-bit grey or 24-bit).
// Each frame file is written under a temporary name and renamed, so no half-written frame file
// ever carries a final name.

#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/writers/MyConvertingDlg.h"
#include "platform/gdi/Dib.h"
#include "pelmora/writers/src/FrameTiff.h"

namespace pelmora {

class CTiffConvertingDlg : public CMyConvertingDlg {
 public:
  using CMyConvertingDlg::CMyConvertingDlg;
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;

 protected:
  // Saves the TIFF under the frame's name; false (the file error shown) when it cannot.
  bool SaveFrame(int64_t index, std::string& errorText);

  detail::FrameTiff m_tiff;
};

class CTiffCustomConvertingDlg : public CTiffConvertingDlg {
 public:
  using CTiffConvertingDlg::CTiffConvertingDlg;
  int Write() override;
  // The image as the server delivers it: 1 sample for 8 and 16 bits, 3 for 24, 32 and 48.
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override {}
};

class CJpegConvertingDlg : public CMyConvertingDlg {
 public:
  CJpegConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;
  void AppendFormatInfo(std::string& text) override;
  int GetQuality() override { return m_quality; }
  // The coder's quality for a quality on the 0..10000 scale: below 100 as it is, else / 100.
  static int JpegQuality(int quality) { return quality < 100 ? quality : quality / 100; }

 private:
  int m_quality = 0;
};

class CBmpConvertingDlg : public CMyConvertingDlg {
 public:
  CBmpConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;
  const platform::gdi::BITMAPFILEHEADER& FileHeader() const { return m_fileHeader; }

 private:
  platform::gdi::BITMAPFILEHEADER m_fileHeader;
  bool m_grey = false;
  std::vector<uint8_t> m_file;
};

}  // namespace pelmora
