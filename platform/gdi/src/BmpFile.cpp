// Reading and writing BMP files.

#include "platform/gdi/BmpFile.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace platform::gdi {

const char* describe(BmpStatus status) {
  switch (status) {
    case BmpStatus::Ok: return "no error";
    case BmpStatus::OpenFailed: return "the file cannot be opened";
    case BmpStatus::ReadFailed: return "the file cannot be read";
    case BmpStatus::WriteFailed: return "the file cannot be written";
    case BmpStatus::NotBmp: return "not a bitmap file";
    case BmpStatus::BadHeader: return "the bitmap header is damaged";
    case BmpStatus::Unsupported: return "this kind of bitmap file is not supported";
    case BmpStatus::Truncated: return "the bitmap file is shorter than its header says";
  }
  return "unknown error";
}

BmpStatus parseBmp(const uint8_t* data, size_t size, Dib& out) {
  if (!data || size < 2 || data[0] != 'B' || data[1] != 'M') return BmpStatus::NotBmp;
  if (size < kFileHeaderSize + 4) return BmpStatus::BadHeader;
  BITMAPFILEHEADER file = decodeFileHeader(data);
  if (file.bfType != kBmpSignature) return BmpStatus::NotBmp;
  uint32_t infoSize = static_cast<uint32_t>(data[14] | (data[15] << 8) | (data[16] << 16) |
                                            (static_cast<uint32_t>(data[17]) << 24));
  if (infoSize == 12) return BmpStatus::Unsupported;  // the old core header
  if (infoSize < kInfoHeaderSize || infoSize > 1024 || kFileHeaderSize + infoSize > size)
    return BmpStatus::BadHeader;
  BITMAPINFOHEADER info = decodeInfoHeader(data + kFileHeaderSize);
  size_t tableOffset = kFileHeaderSize + infoSize;

  if (info.biCompression == BI_BITFIELDS) {
    // Only the masks that describe the plain layout are taken.
    size_t maskOffset = kFileHeaderSize + kInfoHeaderSize;
    if (info.biBitCount != 32 || maskOffset + 12 > size) return BmpStatus::Unsupported;
    const uint8_t* m = data + maskOffset;
    auto get = [&](int i) {
      return static_cast<uint32_t>(m[4 * i] | (m[4 * i + 1] << 8) | (m[4 * i + 2] << 16) |
                                   (static_cast<uint32_t>(m[4 * i + 3]) << 24));
    };
    if (get(0) != 0x00FF0000u || get(1) != 0x0000FF00u || get(2) != 0x000000FFu)
      return BmpStatus::Unsupported;
    if (infoSize == kInfoHeaderSize) tableOffset += 12;
    info.biCompression = BI_RGB;
  } else if (info.biCompression != BI_RGB) {
    return BmpStatus::Unsupported;
  }
  if (!isSupportedBitCount(info.biBitCount)) return BmpStatus::Unsupported;
  if (!isUsableHeader(info)) return BmpStatus::BadHeader;

  uint64_t tableBytes = uint64_t{colorTableEntries(info)} * 4;
  if (tableOffset + tableBytes > size || tableOffset + tableBytes > file.bfOffBits)
    return BmpStatus::BadHeader;
  if (file.bfOffBits > size) return BmpStatus::Truncated;
  uint64_t height = static_cast<uint64_t>(info.biHeight < 0 ? -static_cast<int64_t>(info.biHeight)
                                                            : info.biHeight);
  uint64_t pixels = dibStride(info.biWidth, info.biBitCount) * height;
  if (pixels > size - file.bfOffBits) return BmpStatus::Truncated;

  std::vector<RGBQUAD> table(colorTableEntries(info));
  const uint8_t* t = data + tableOffset;
  for (auto& q : table) {
    q = RGBQUAD{t[0], t[1], t[2], t[3]};
    t += 4;
  }
  info.biSize = kInfoHeaderSize;
  out = Dib::fromHeader(info, table.data(), data + file.bfOffBits);
  return BmpStatus::Ok;
}

BmpStatus readBmpFile(const std::string& path, Dib& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f) return BmpStatus::OpenFailed;
  if (std::fseek(f.get(), 0, SEEK_END) != 0) return BmpStatus::ReadFailed;
  long length = std::ftell(f.get());
  if (length < 0) return BmpStatus::ReadFailed;
  if (static_cast<uint64_t>(length) > kMaxDibBytes + (uint64_t{1} << 20)) return BmpStatus::BadHeader;
  std::rewind(f.get());
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    return BmpStatus::ReadFailed;
  return parseBmp(bytes.data(), bytes.size(), out);
}

std::vector<uint8_t> encodeBmp(const Dib& dib) {
  std::vector<uint8_t> packed = dib.toPacked();
  std::vector<uint8_t> out(kFileHeaderSize + packed.size());
  BITMAPFILEHEADER file;
  file.bfOffBits = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + dib.palette().size() * 4);
  file.bfSize = static_cast<uint32_t>(out.size());
  encodeFileHeader(file, out.data());
  std::memcpy(out.data() + kFileHeaderSize, packed.data(), packed.size());
  return out;
}

BmpStatus writeBmpFile(const std::string& path, const Dib& dib) {
  std::vector<uint8_t> bytes = encodeBmp(dib);
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!f) return BmpStatus::OpenFailed;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return BmpStatus::WriteFailed;
  if (std::fclose(f.release()) != 0) return BmpStatus::WriteFailed;
  return BmpStatus::Ok;
}

}  // namespace platform::gdi
