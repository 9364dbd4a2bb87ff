#include "pelmora/imagedocs/JpegDoc.h"

#include <fstream>

#include "pelmora/convdlg/ConvDlgTexts.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/image/JpegCodec.h"

namespace pelmora {

namespace gdi = platform::gdi;

namespace {

constexpr int kIdsNoDisplayResource = 4028;
// Largest JPEG file the document reads into memory.
constexpr uint64_t kMaxJpegFileBytes = uint64_t{512} << 20;

}  // namespace

CJpegDoc::CJpegDoc() { extensionNoDot = "jpg"; }

std::vector<uint8_t> CJpegDoc::Decomp(const uint8_t* data, size_t length, int& width, int& height, int& channels,
                                      int& bitsPerPixel) {
  try {
    ulvo::JpegInfo info;
    if (!data || ulvo::JpegReadInfo(data, length, info) != 0) return {};
    if (info.width <= 0 || info.height <= 0) return {};
    width = info.width;
    height = info.height;
    // Grey pictures decode to one byte per pixel; everything else to BGR.
    channels = info.components == 1 ? 1 : 3;
    bitsPerPixel = channels * 8;
    const size_t stride = ulvo::JpegDibStride(width, channels);
    if (static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) > gdi::kMaxDibBytes) return {};
    std::vector<uint8_t> pixels(stride * static_cast<size_t>(height));
    if (ulvo::JpegDecodeToDib(data, pixels.data(), length, ulvo::kJpegDctIfast, pixels.size()) != 0) return {};
    return pixels;
  } catch (...) {
    ulvo::DebugOutput("Error CJpegDoc::Decomp\n");
    return {};
  }
}

gdi::BitmapPtr CJpegDoc::ReadFrame(const std::string& path) {
  try {
    if (imageLoader_) {
      if (gdi::BitmapPtr bitmap = imageLoader_->Load(path)) return bitmap;
      imageLoader_.reset();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > kMaxJpegFileBytes) return nullptr;
    in.seekg(0);
    std::vector<uint8_t> file(static_cast<size_t>(size) + 1, 0);
    if (!in.read(reinterpret_cast<char*>(file.data()), size)) return nullptr;
    int width = 0, height = 0, channels = 0, bits = 0;
    const std::vector<uint8_t> pixels = Decomp(file.data(), static_cast<size_t>(size), width, height, channels, bits);
    if (pixels.empty()) {
      // A picture larger than the largest image is refused before it is decoded.
      if (width > 0 && height > 0 &&
          static_cast<uint64_t>(ulvo::JpegDibStride(width, channels)) * static_cast<uint64_t>(height) > gdi::kMaxDibBytes)
        ShowLoadMessage(path + "\n" + ConvDlgText(kIdsNoDisplayResource));
      return nullptr;
    }
    gdi::BITMAPINFOHEADER header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = static_cast<uint16_t>(bits);
    header.biSizeImage = static_cast<uint32_t>(pixels.size());
    std::vector<gdi::RGBQUAD> greys;
    if (bits == 8) {
      header.biClrUsed = 256;
      for (int i = 0; i < 256; ++i) greys.push_back(gdi::RGBQUAD{uint8_t(i), uint8_t(i), uint8_t(i), 0});
    }
    gdi::BitmapPtr bitmap;
    if (gdi::isUsableHeader(header))
      bitmap = std::make_unique<gdi::Bitmap>(gdi::Dib::fromHeader(header, greys.empty() ? nullptr : greys.data(), pixels.data()));
    if (!bitmap) {
      ShowLoadMessage(ConvDlgText(kIdsNoDisplayResource));
      return nullptr;
    }
    return bitmap;
  } catch (...) {
    ulvo::DebugOutput("Error CBmpDoc::ReadFrame\n");
    imageLoader_.reset();
    return nullptr;
  }
}

}  // namespace pelmora
