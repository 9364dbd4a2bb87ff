#include "pelmora/appimages/PictureFile.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/gdi/BmpFile.h"
#include "ulvolib/Utility/ulvoException.h"
#include "ulvolib/image/JpegCodec.h"
#include "ulvolib/image/TiffFile.h"

namespace pelmora {

namespace pg = platform::gdi;

namespace {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& data) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size <= 0 || static_cast<uint64_t>(size) > kMaxPictureFileBytes) return false;
  data.resize(static_cast<size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(data.data()), size));
}

pg::BitmapPtr FromBmp(const std::vector<uint8_t>& data) {
  pg::Dib dib;
  if (pg::parseBmp(data.data(), data.size(), dib) != pg::BmpStatus::Ok) return nullptr;
  return std::make_unique<pg::Bitmap>(std::move(dib));
}

pg::BitmapPtr FromJpeg(const std::vector<uint8_t>& data) {
  ulvo::JpegInfo info;
  if (ulvo::JpegReadHeader(data.data(), data.size(), info) != 0) return nullptr;
  const int bits = info.components == 1 ? 8 : 24;
  if (info.width <= 0 || info.height <= 0 || (info.components != 1 && info.components != 3) ||
      info.DibSize() > pg::kMaxDibBytes) {
    return nullptr;
  }
  try {
    pg::Dib dib(info.width, info.height, bits);  // bottom-up, as the decoder writes
    if (dib.sizeImage() < info.DibSize()) return nullptr;
    const ulvo::JpegDecodeResult r =
        ulvo::JpegDecodeFrame(data.data(), data.size(), dib.bits(), dib.sizeImage(), ulvo::kJpegDctIslow);
    if (r.code != 0) return nullptr;
    return std::make_unique<pg::Bitmap>(std::move(dib));
  } catch (const std::exception&) {
    return nullptr;
  }
}

pg::BitmapPtr FromTiff(std::vector<uint8_t>& data) {
  try {
    ulvo::TiffFile tiff;
    if (tiff.Parse(data.data(), data.size(), 1, 1) != 1) return nullptr;
    return tiff.CreateBitmap();
  } catch (const ulvo::ulvoException&) {
    return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

pg::BitmapPtr LoadPictureFile(const std::string& path) {
  std::vector<uint8_t> data;
  if (path.empty() || !ReadWholeFile(path, data) || data.size() < 4) return nullptr;
  if (data[0] == 'B' && data[1] == 'M') return FromBmp(data);
  if (data[0] == 0xFF && data[1] == 0xD8) return FromJpeg(data);
  if ((data[0] == 'I' && data[1] == 'I' && data[2] == 42 && data[3] == 0) ||
      (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && data[3] == 42)) {
    return FromTiff(data);
  }
  return nullptr;
}

}  // namespace pelmora
