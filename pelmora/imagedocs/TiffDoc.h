#pragma once
// The TIFF sequence document: a CBmpDoc whose files are TIFF pictures; uncompressed 8 and
// 24-bit files through the TIFF file model, compressed ones through the general image loader.

#include <string>

#include "pelmora/imagedocs/BmpDoc.h"

namespace pelmora {

class CTiffDoc : public CBmpDoc {
 public:
  CTiffDoc();
  int GetDocType() const override { return 12; }
  bool CanMakeConvSettingFile() const override { return false; }
  platform::gdi::BitmapPtr ReadFrame(const std::string& path) override;
  using CBmpDoc::ReadFrame;
  bool UsesImageLoader() const { return imageLoader_ != nullptr; }
};

class CTiffView : public CFileCtrlView {
  Q_OBJECT
 public:
  using CFileCtrlView::CFileCtrlView;
};

class CTiffChildFrame : public CFileCtrlChildFrame {
  Q_OBJECT
 public:
  using CFileCtrlChildFrame::CFileCtrlChildFrame;
};

}  // namespace pelmora
