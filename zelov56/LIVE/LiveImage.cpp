#include "zelov56/LIVE/LiveImage.h"

#include <cstring>

#include "ulvolib/image/TiffFile.h"
#include "ulvolib/image/YcConverter.h"
#include "zelov56/IMC/BdpParam.h"
#include "zelov56/LIVE/LiveHeader.h"

namespace zelov56 {

namespace gdi = platform::gdi;

namespace {

uint16_t BE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// One source pixel as blue, green, red.
template <int Bits>
inline void Fetch(const uint8_t* row, int64_t x, const gdi::RGBQUAD* palette, uint8_t* out) {
  if constexpr (Bits == 24 || Bits == 32) {
    std::memcpy(out, row + x * (Bits / 8), 3);
  } else if constexpr (Bits == 16) {  // 5 bits each of red, green and blue
    const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
    const unsigned b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
    out[0] = uint8_t((b << 3) | (b >> 2)), out[1] = uint8_t((g << 3) | (g >> 2)), out[2] = uint8_t((r << 3) | (r >> 2));
  } else {
    const int64_t bit = x * Bits;
    const unsigned index = (row[bit / 8] >> (8 - Bits - bit % 8)) & ((1u << Bits) - 1);
    out[0] = palette[index].rgbBlue, out[1] = palette[index].rgbGreen, out[2] = palette[index].rgbRed;
  }
}

struct Walk {
  const uint8_t* top;  // the source's top row
  int64_t rowStep;     // from a row to the one below it
  int64_t x0, y0, dx, dy;
};

// One destination row of w pixels: the source pixel of pixel n is (x0 + n dx, y0 + n dy).
template <int Bits>
void PlaceRow(uint8_t* d, const Walk& k, int32_t w, const gdi::RGBQUAD* palette) {
  if constexpr (Bits == 24) {
    if (k.dy == 0 && k.dx == 1) {
      std::memcpy(d, k.top + k.y0 * k.rowStep + k.x0 * 3, size_t(w) * 3);
      return;
    }
  }
  for (int32_t n = 0; n < w; ++n, d += 3)
    Fetch<Bits>(k.top + (k.y0 + n * k.dy) * k.rowStep, k.x0 + n * k.dx, palette, d);
}

}  // namespace

bool LiveSizeFits(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kLiveMaxWidth && height <= kLiveMaxWidth &&
         width * height <= int64_t{kLiveMaxWidth} * kLiveMaxHeight;
}

bool PackRotatedDib(const LivePixels& s, int angle, const std::vector<gdi::RGBQUAD>& palette,
                    std::vector<uint8_t>& out) {
  if (!gdi::isSupportedBitCount(s.bits) || s.width < 1 || s.height < 1 || !s.rows) return false;
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return false;
  const bool turned = angle == 90 || angle == 270;
  const int32_t w = turned ? s.height : s.width;
  const int32_t h = turned ? s.width : s.height;
  const uint64_t stride = gdi::dibStride(w, 24);
  out.assign(gdi::kInfoHeaderSize + stride * static_cast<uint64_t>(h), 0);

  gdi::BITMAPINFOHEADER header;
  header.biWidth = w;
  header.biHeight = h;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<uint32_t>(stride * static_cast<uint64_t>(h));
  gdi::encodeInfoHeader(header, out.data());

  // The colour table of a palette picture; grey where the camera sent none.
  std::vector<gdi::RGBQUAD> table;
  if (s.bits <= 8) {
    const uint32_t entries = 1u << s.bits;
    table.resize(entries);
    for (uint32_t i = 0; i < entries; ++i) {
      if (i < palette.size()) {
        table[i] = palette[i];
      } else if (palette.empty()) {
        const auto grey = static_cast<uint8_t>(i * 255 / (entries - 1));
        table[i] = {grey, grey, grey, 0};
      }
    }
  }

  Walk k;
  k.rowStep = s.topDown ? static_cast<int64_t>(s.stride) : -static_cast<int64_t>(s.stride);
  k.top = s.topDown ? s.rows : s.rows + s.stride * static_cast<uint64_t>(s.height - 1);
  uint8_t* pixels = out.data() + gdi::kInfoHeaderSize;
  for (int32_t ny = 0; ny < h; ++ny) {
    switch (angle) {
      case 0: k.x0 = 0, k.y0 = ny, k.dx = 1, k.dy = 0; break;
      case 180: k.x0 = s.width - 1, k.y0 = s.height - 1 - ny, k.dx = -1, k.dy = 0; break;
      case 90: k.x0 = s.width - 1 - ny, k.y0 = 0, k.dx = 0, k.dy = 1; break;
      default: k.x0 = ny, k.y0 = s.height - 1, k.dx = 0, k.dy = -1; break;  // 270
    }
    uint8_t* d = pixels + stride * static_cast<uint64_t>(h - 1 - ny);  // bottom-up
    switch (s.bits) {
      case 1: PlaceRow<1>(d, k, w, table.data()); break;
      case 4: PlaceRow<4>(d, k, w, table.data()); break;
      case 8: PlaceRow<8>(d, k, w, table.data()); break;
      case 16: PlaceRow<16>(d, k, w, nullptr); break;
      case 32: PlaceRow<32>(d, k, w, nullptr); break;
      default: PlaceRow<24>(d, k, w, nullptr); break;
    }
  }
  return true;
}

bool MakeYcDib(ulvo::TiffFile& tiff, ulvo::YcConverter& converter, uint8_t* image,
               size_t headerLength, size_t pixelLength, int angle, std::vector<uint8_t>& out) {
  out.clear();
  // The header part describes the pixel part that follows it.
  if (!tiff.Parse(image, headerLength + pixelLength, 0, 0)) return false;
  const int64_t width = tiff.GetImageWidth(), height = tiff.GetImageLength();
  if (!LiveSizeFits(width, height)) return false;
  if (converter.m_nWidth != width || converter.m_nHeight != height || !converter.WorkBuffer()) {
    converter.m_nWidth = static_cast<int32_t>(width);
    converter.m_nHeight = static_cast<int32_t>(height);
    if (!converter.AllocBuffers(false)) return false;
  }
  const uint8_t* words = image + headerLength;
  const size_t count = pixelLength / 4;
  bool converted;
  if (reinterpret_cast<uintptr_t>(words) % alignof(uint32_t) == 0) {
    converted = converter.ConvertWords(reinterpret_cast<const uint32_t*>(words), count);
  } else {
    std::vector<uint32_t> aligned(count);
    std::memcpy(aligned.data(), words, count * 4);
    converted = converter.ConvertWords(aligned.data(), count);
  }
  if (!converted) return false;  // an incomplete picture gives no image
  LivePixels pixels;
  pixels.rows = converter.WorkBuffer();
  pixels.stride = static_cast<uint64_t>(width) * 3;
  pixels.width = static_cast<int32_t>(width);
  pixels.height = static_cast<int32_t>(height);
  pixels.bits = 24;
  pixels.topDown = true;
  return PackRotatedDib(pixels, angle, {}, out);
}

bool GatherYcDib(ulvo::TiffFile& tiff, ulvo::YcConverter& converter, uint8_t* image,
                 size_t headerLength, size_t pixelLength, int angle, std::vector<uint8_t>& out) {
  out.clear();
  if (headerLength > 0) {
    if (!tiff.Parse(image, headerLength + pixelLength, 0, 0)) return false;
    const int64_t width = tiff.GetImageWidth(), height = tiff.GetImageLength();
    if (!LiveSizeFits(width, height)) return false;
    // A picture that comes whole in its reply (also one of an odd width).
    if (pixelLength / 4 >= static_cast<uint64_t>((width + 1) / 2) * static_cast<uint64_t>(height))
      return MakeYcDib(tiff, converter, image, headerLength, pixelLength, angle, out);
    // A new picture: the buffers for its size, and its first words from the top-left corner
    // (what an unfinished earlier picture had converted is dropped).
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint32_t done = converter.ConvertedPixels();
    if (converter.m_nWidth != width || converter.m_nHeight != height || !converter.WorkBuffer() ||
        !converter.OutputBuffer() || (done > 0 && done < pixels)) {
      converter.m_nWidth = static_cast<int32_t>(width);
      converter.m_nHeight = static_cast<int32_t>(height);
      if (!converter.AllocBuffers(false)) return false;
    }
  } else if (!converter.WorkBuffer() || !converter.OutputBuffer()) {
    return false;  // words of a picture whose header part never came
  }
  if (converter.ConvertPart(image + headerLength, pixelLength) != 1) return false;
  LivePixels pixels;
  pixels.rows = converter.WorkBuffer();
  pixels.stride = static_cast<uint64_t>(converter.m_nWidth) * 3;
  pixels.width = converter.m_nWidth;
  pixels.height = converter.m_nHeight;
  pixels.bits = 24;
  pixels.topDown = true;
  return PackRotatedDib(pixels, angle, {}, out);
}

bool MakeBitmapDib(const uint8_t* header, size_t headerLength, const uint8_t* pixels,
                   size_t pixelLength, bool upsideDown, int angle, std::vector<uint8_t>& out,
                   const std::vector<gdi::RGBQUAD>* given) {
  out.clear();
  if (headerLength < gdi::kInfoHeaderSize) return false;
  const int32_t width = static_cast<int32_t>(GetBE32(header + 4));
  const int32_t height = static_cast<int32_t>(GetBE32(header + 8));
  const int bits = BE16(header + 14);
  const uint32_t compression = GetBE32(header + 16);
  const int64_t rows = height < 0 ? -int64_t{height} : height;
  if (compression != gdi::BI_RGB || !gdi::isSupportedBitCount(bits) || !LiveSizeFits(width, rows))
    return false;
  // A colour table that follows the header in the header part.
  std::vector<gdi::RGBQUAD> palette;
  if (bits <= 8 && given) {
    palette = *given;
  } else if (bits <= 8) {
    const size_t entries = std::min<size_t>(size_t{1} << bits, (headerLength - gdi::kInfoHeaderSize) / 4);
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = header + gdi::kInfoHeaderSize + 4 * i;
      palette.push_back({e[0], e[1], e[2], 0});
    }
  }
  LivePixels source;
  source.stride = gdi::dibStride(width, bits);
  source.width = width;
  source.height = static_cast<int32_t>(rows);
  source.bits = bits;
  source.topDown = (height < 0) != upsideDown;
  const uint64_t needed = source.stride * static_cast<uint64_t>(rows);
  std::vector<uint8_t> padded;
  if (pixelLength < needed) {
    padded.assign(needed, 0);
    std::memcpy(padded.data(), pixels, pixelLength);
    source.rows = padded.data();
  } else {
    source.rows = pixels;
  }
  return PackRotatedDib(source, angle, palette, out);
}

bool MakeLiveImage(const CBdpLiveDataRespCmnd& header, uint8_t* reply, size_t received, int mode,
                   int angle, ulvo::TiffFile& tiff, ulvo::YcConverter& converter,
                   std::vector<uint8_t>& out, const std::vector<gdi::RGBQUAD>* tonePalette,
                   bool ycAcrossReplies) {
  out.clear();
  const int64_t headerLength = header.headerLength, pixelLength = header.pixelLength;
  const bool yc = mode == 0 || mode == 4;
  const bool continued = yc && ycAcrossReplies && headerLength == 0;
  if ((headerLength <= 0 && !continued) || pixelLength <= 0 ||
      static_cast<int64_t>(header.layout) + headerLength + pixelLength > static_cast<int64_t>(received))
    return false;
  uint8_t* image = reply + header.layout;
  if (yc && ycAcrossReplies)
    return GatherYcDib(tiff, converter, image, static_cast<size_t>(headerLength),
                       static_cast<size_t>(pixelLength), angle, out);
  if (yc)
    return MakeYcDib(tiff, converter, image, static_cast<size_t>(headerLength), static_cast<size_t>(pixelLength),
                     angle, out);
  if (mode == 1 || mode == 2)
    return MakeBitmapDib(image, static_cast<size_t>(headerLength), image + headerLength,
                         static_cast<size_t>(pixelLength), mode == 2, angle, out,
                         mode == 2 ? tonePalette : nullptr);
  return false;
}

}  // namespace zelov56
