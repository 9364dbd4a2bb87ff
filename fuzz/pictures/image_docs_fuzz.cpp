// Feeds arbitrary bytes as one frame file to the still-image documents (BMP, JPEG and TIFF
// sequences) and to their general image loader: a frame they load is a bitmap of a usable size
// no larger than the largest image, and a file they refuse is told to the user, never thrown.

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/common/FuzzFiles.h"
#include "pelmora/imagedocs/BmpDoc.h"
#include "pelmora/imagedocs/ImageLoader.h"
#include "pelmora/imagedocs/JpegDoc.h"
#include "pelmora/imagedocs/TiffDoc.h"
#include "platform/gdi/Dib.h"
#include "platform/window/MessageBox.h"

namespace {

void CheckFrame(const platform::gdi::BitmapPtr& bitmap) {
  if (!bitmap) return;
  const platform::gdi::Dib& dib = bitmap->dib();
  if (dib.width() <= 0 || dib.height() <= 0 || dib.sizeImage() > platform::gdi::kMaxDibBytes ||
      dib.sizeImage() != dib.stride() * static_cast<size_t>(dib.height()))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static QApplication app(*argc, *argv);  // documents are Qt objects
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::window::MessageBoxScript boxes;  // answers the load failures' boxes
  boxes.clear();
  {
    pelmora::CBmpDoc doc;
    CheckFrame(doc.ReadFrame(fuzz::TempFile("frame.bmp", data, size)));
  }
  {
    pelmora::CJpegDoc doc;
    CheckFrame(doc.ReadFrame(fuzz::TempFile("frame.jpg", data, size)));
  }
  {
    pelmora::CTiffDoc doc;
    CheckFrame(doc.ReadFrame(fuzz::TempFile("frame.tif", data, size)));
  }
  pelmora::CImageLoader loader;
  CheckFrame(loader.Load(fuzz::TempFile("picture", data, size)));
  return 0;
}
