#pragma once
// The writers of numbered image files, one file per frame, named by MakeFrameFileName:
// CTiffConvertingDlg (8-bit grey or 24-bit colour TIFF), CTiffCustomConvertingDlg (8-, 16-,
// 24-, 32- and 48-bit TIFF straight from the conversion server, raw sensor data included, with
// a frame loop of its own), CJpegConvertingDlg and CBmpConvertingDlg (8-bit grey or 24-bit).
// Each frame file is written under a temporary name and renamed, so no half-written frame file
// ever carries a final name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/writers/MyConvertingDlg.h"
#include "platform/gdi/Dib.h"

namespace pelmora {

class CTiffConvertingDlg : public CMyConvertingDlg {
 public:
  CTiffConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  ~CTiffConvertingDlg() override;
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;
  std::unique_ptr<FrameCoder> MakeFrameCoder() override;

 protected:
  // Codes a frame into its TIFF file: the exported frame (8-bit grey or 8-bit RGB) or, for the
  // custom writer, the server's image as it is; the file is written under a temporary name and
  // takes the frame's name in the frame's turn.
  class Coder;
  // The coder of the loop of one frame after another, made at its first frame.
  std::unique_ptr<Coder> m_coder;
};

class CTiffCustomConvertingDlg : public CTiffConvertingDlg {
 public:
  using CTiffConvertingDlg::CTiffConvertingDlg;
  int Write() override;
  // The image as the server delivers it: 1 sample for 8 and 16 bits, 3 for 24, 32 and 48.
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override {}
  std::unique_ptr<FrameCoder> MakeFrameCoder() override;
};

class CJpegConvertingDlg : public CMyConvertingDlg {
 public:
  CJpegConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  ~CJpegConvertingDlg() override;
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;
  void AppendFormatInfo(std::string& text) override;
  int GetQuality() override { return m_quality; }
  // The coder's quality for a quality on the 0..10000 scale: below 100 as it is, else / 100.
  static int JpegQuality(int quality) { return quality < 100 ? quality : quality / 100; }
  std::unique_ptr<FrameCoder> MakeFrameCoder() override;

 private:
  class Coder;
  int m_quality = 0;
  std::unique_ptr<Coder> m_coder;  // the loop of one frame after another's
};

class CBmpConvertingDlg : public CMyConvertingDlg {
 public:
  CBmpConvertingDlg(ConvertingDocument& document, ConvertingHost& host, std::string outputPath, int exportMode);
  ~CBmpConvertingDlg() override;
  int WriteImage(int64_t index, const uint8_t* header, const uint8_t* bits, size_t bitSize, int32_t outputNumber,
                 std::string& errorText) override;
  void OpenResultDocument() override;
  const platform::gdi::BITMAPFILEHEADER& FileHeader() const { return m_fileHeader; }
  std::unique_ptr<FrameCoder> MakeFrameCoder() override;

 private:
  class Coder;
  platform::gdi::BITMAPFILEHEADER m_fileHeader;
  bool m_grey = false;
  std::unique_ptr<Coder> m_coder;  // the loop of one frame after another's
};

}  // namespace pelmora
