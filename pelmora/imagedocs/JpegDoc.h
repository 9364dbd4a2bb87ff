#pragma once
// The JPEG sequence document: a CBmpDoc whose files are JPEG pictures, decoded by the general
// image loader or, once that failed, by the in-memory JPEG codec.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pelmora/imagedocs/BmpDoc.h"

namespace pelmora {

class CJpegDoc : public CBmpDoc {
 public:
  CJpegDoc();
  int GetDocType() const override { return 11; }
  bool CanMakeConvSettingFile() const override { return false; }
  platform::gdi::BitmapPtr ReadFrame(const std::string& path) override;
  using CBmpDoc::ReadFrame;

  // Decodes JPEG data into bottom-up rows (BGR for colour pictures, one byte per pixel for grey
  // ones), each row padded to 4 bytes; empty when the data cannot be decoded.
  static std::vector<uint8_t> Decomp(const uint8_t* data, size_t length, int& width, int& height, int& channels,
                                     int& bitsPerPixel);
  bool UsesImageLoader() const { return imageLoader_ != nullptr; }
};

class CJpegView : public CFileCtrlView {
  Q_OBJECT
 public:
  using CFileCtrlView::CFileCtrlView;
};

class CJpegChildFrame : public CFileCtrlChildFrame {
  Q_OBJECT
 public:
  using CFileCtrlChildFrame::CFileCtrlChildFrame;
};

}  // namespace pelmora
