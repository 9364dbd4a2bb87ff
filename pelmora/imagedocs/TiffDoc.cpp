#include "pelmora/imagedocs/TiffDoc.h"

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr int kIdsTiffDepths = 34;

}  // namespace

CTiffDoc::CTiffDoc() { extensionNoDot = "tif"; }

gdi::BitmapPtr CTiffDoc::ReadFrame(const std::string& path) {
  try {
    {
      ulvo::TiffFile tiff;
      if (tiff.Read(path, 1) == 1 && tiff.GetCompression() == 1) {
        const uint32_t bits = tiff.GetBitsPerPixel();
        if (bits != 8 && bits != 24) {
          ShowLoadMessage(path + "\n" + ConvDlgText(kIdsTiffDepths));
          return nullptr;
        }
        if (gdi::BitmapPtr bitmap = tiff.CreateBitmap()) return bitmap;
      }
    }
    if (!imageLoader_) return nullptr;
    if (gdi::BitmapPtr bitmap = imageLoader_->Load(path)) return bitmap;
    imageLoader_.reset();
    return nullptr;
  } catch (...) {
    ulvo::DebugOutput("Error CTiffDoc::ReadFrame\n");
    imageLoader_.reset();
    return nullptr;
  }
}

}  // namespace pelmora
