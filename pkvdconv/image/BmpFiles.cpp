#include "pkvdconv/image/BmpFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/gdi/BmpFile.h"
#include "platform/gdi/DeviceContext.h"
#include "ulvolib/image/BmpImgObject.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr uint64_t kHeaders = gdi::kFileHeaderSize + gdi::kInfoHeaderSize;
constexpr long long kLargestFile = 1LL << 32;

std::string ErrorText(const std::string& path, int error) {
  return "Can't create " + path + ": " + std::strerror(error);
}

void Write(std::FILE* f, const void* data, size_t size, const std::string& path) {
  if (size != 0 && std::fwrite(data, 1, size, f) != size) throw FileException(path, errno);
}

}  // namespace

FileException::FileException(const std::string& path, int error)
    : std::runtime_error(ErrorText(path, error)), path_(path), error_(error) {}

int ReadBmpFile(const std::string& path, ulvo::BmpImgObject& image) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return 0;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return 0;
  const long long length = ftello(file.get());
  if (length < 0 || length >= kLargestFile || std::fseek(file.get(), 0, SEEK_SET) != 0) return 0;
  uint8_t head[kHeaders];
  if (std::fread(head, 1, kHeaders, file.get()) != kHeaders) return 0;
  const gdi::BITMAPFILEHEADER fh = gdi::decodeFileHeader(head);
  if (fh.bfType != gdi::kBmpSignature) return 0;
  const gdi::BITMAPINFOHEADER ih = gdi::decodeInfoHeader(head + gdi::kFileHeaderSize);
  const uint64_t offset = fh.bfOffBits;
  if (offset < kHeaders || offset > static_cast<uint64_t>(length)) return 0;
  const uint64_t available = static_cast<uint64_t>(length) - offset;
  // The rows as the header describes them must fit the file.
  const int64_t absHeight = ih.biHeight < 0 ? -int64_t{ih.biHeight} : int64_t{ih.biHeight};
  if (ih.biWidth <= 0 || absHeight == 0 || ih.biBitCount == 0 || ih.biBitCount > 32) return 0;
  const uint64_t rows = gdi::dibStride(ih.biWidth, ih.biBitCount) * static_cast<uint64_t>(absHeight);
  if (rows > available) return 0;
  try {
    if (!image.SetSize(ih.biWidth, ih.biHeight, ih.biBitCount)) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const uint32_t entries = ulvo::BmpImgObject::GetPaletteSize(ih.biBitCount);
  std::vector<gdi::RGBQUAD> table(entries);
  const uint64_t gap = offset - kHeaders;
  const uint64_t tableBytes = std::min<uint64_t>(gap, uint64_t{entries} * 4);
  if (tableBytes != 0 && std::fread(table.data(), 1, tableBytes, file.get()) != tableBytes) return 0;
  image.SetColorTable(ih.biBitCount, entries ? table.data() : nullptr);
  const uint64_t count = std::min<uint64_t>(available, image.GetSize());
  if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_SET) != 0) return 0;
  if (count != 0 && std::fread(image.GetData(), 1, count, file.get()) != count) return 0;
  return 1;
}

int WriteBmpFile(const std::string& path, const ulvo::BmpImgObject& image) {
  const uint32_t size = image.GetSize();
  const uint32_t tableBytes = 4 * ulvo::BmpImgObject::GetPaletteSize(image.GetBitsPerPixel());
  gdi::BITMAPFILEHEADER fh;
  fh.bfSize = static_cast<uint32_t>(kHeaders) + tableBytes + size;
  fh.bfOffBits = static_cast<uint32_t>(kHeaders) + tableBytes;
  gdi::BITMAPINFOHEADER ih = image.GetHeader();
  ih.biSizeImage = size;
  if (ih.biHeight < 0) ih.biHeight = -ih.biHeight;
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw FileException(path, errno);
  uint8_t head[kHeaders];
  gdi::encodeFileHeader(fh, head);
  gdi::encodeInfoHeader(ih, head + gdi::kFileHeaderSize);
  Write(file.get(), head, sizeof head, path);
  std::vector<gdi::RGBQUAD> table = image.GetColorTable();
  table.resize(tableBytes / 4);
  Write(file.get(), table.data(), tableBytes, path);
  const uint8_t* data = image.GetData();
  if (image.GetOrientation() == -1 && image.GetHeight() > 0) {
    const size_t row = size / static_cast<uint32_t>(image.GetHeight());
    for (int32_t r = image.GetHeight() - 1; r >= 0; --r)
      Write(file.get(), data + static_cast<size_t>(r) * row, row, path);
    const size_t rest = size - row * static_cast<size_t>(image.GetHeight());
    Write(file.get(), data + row * static_cast<size_t>(image.GetHeight()), rest, path);
  } else {
    Write(file.get(), data, size, path);
  }
  if (std::fflush(file.get()) != 0) throw FileException(path, errno);
  return 1;
}

gdi::BitmapPtr LoadBmpBitmap(const std::string& path) {
  gdi::Dib dib;
  if (gdi::readBmpFile(path, dib) != gdi::BmpStatus::Ok) return nullptr;
  try {
    return std::make_unique<gdi::Bitmap>(std::move(dib));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int SaveBitmapToBmp(const gdi::Bitmap* bitmap, const std::string& path) {
  gdi::BITMAP info;
  const bool known = gdi::GetObject(bitmap, info);
  const int32_t width = known ? info.bmWidth : 0, height = known ? info.bmHeight : 0;
  const uint32_t image = static_cast<uint32_t>(gdi::dibStride(width, 24) * static_cast<uint64_t>(height));
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw FileException(path, errno);
  gdi::BITMAPFILEHEADER fh;
  fh.bfSize = image + static_cast<uint32_t>(kHeaders);
  fh.bfOffBits = static_cast<uint32_t>(kHeaders);
  uint8_t head[kHeaders];
  gdi::encodeFileHeader(fh, head);
  Write(file.get(), head, gdi::kFileHeaderSize, path);
  if (!known || width <= 0 || height <= 0) return 0;
  gdi::BITMAPINFO bi{};
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = height;
  bi.bmiHeader.biPlanes = info.bmPlanes;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biSizeImage = image;
  encodeInfoHeader(bi.bmiHeader, head + gdi::kFileHeaderSize);
  Write(file.get(), head + gdi::kFileHeaderSize, gdi::kInfoHeaderSize, path);
  std::vector<uint8_t> pixels(image);
  const int read = gdi::GetDIBits(const_cast<gdi::Bitmap*>(bitmap), 0, static_cast<uint32_t>(height), pixels.data(),
                                  &bi, gdi::DIB_RGB_COLORS);
  Write(file.get(), pixels.data(), pixels.size(), path);
  if (std::fflush(file.get()) != 0) throw FileException(path, errno);
  return read == height ? 1 : 0;
}

}  // namespace pkvdconv
