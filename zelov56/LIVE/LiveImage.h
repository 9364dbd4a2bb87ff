#pragma once
// Live images to the packed 24-bit device-independent bitmaps (40-byte header, rows bottom-up
// padded to 4 bytes) that the live information block carries, turned by the camera head's
// rotation. The camera sends either packed YC words described by a TIFF header or a bitmap with
// a big-endian header.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/Dib.h"

namespace ulvo {
class TiffFile;
class YcConverter;
}  // namespace ulvo

namespace zelov56 {

class CBdpLiveDataRespCmnd;

// The largest picture a live image may have (the sensor).
inline constexpr int32_t kLiveMaxWidth = 2560;
inline constexpr int32_t kLiveMaxHeight = 1920;
bool LiveSizeFits(int64_t width, int64_t height);

// Rows of pixels as they lie in memory.
struct LivePixels {
  const uint8_t* rows = nullptr;  // the first row in memory
  uint64_t stride = 0;            // bytes from one row to the next
  int32_t width = 0;
  int32_t height = 0;
  int bits = 24;
  bool topDown = true;            // the first row in memory is the top row
};

// Packs the pixels as a 24-bit DIB turned counter-clockwise by `angle` (0, 90, 180 or 270;
// width and height exchanged for 90 and 270). Pictures of 8 bits and less take their colours
// from `palette` (a grey ramp when it is empty), 16-bit ones are 5-5-5. False for another angle
// or bit count.
bool PackRotatedDib(const LivePixels& source, int angle,
                    const std::vector<platform::gdi::RGBQUAD>& palette, std::vector<uint8_t>& out);

// A YC image: `header` is the TIFF header part (its width and height tags give the size),
// `pixels` the packed words. The converter keeps its buffers for the next image of the same
// size. False, with `out` empty, when the header cannot be read, the size exceeds the sensor or
// the words do not fill the picture.
bool MakeYcDib(ulvo::TiffFile& tiff, ulvo::YcConverter& converter, uint8_t* image,
               size_t headerLength, size_t pixelLength, int angle, std::vector<uint8_t>& out);
// A YC picture that may arrive over several replies: a reply with a header part (`headerLength`
// above 0) starts a picture of the size its TIFF header gives, a reply without one carries the
// next words of the picture begun before. True, with the picture in `out`, once the words have
// filled it; false (`out` empty) while words are still to come, before any header part, or for a
// header that cannot be read or exceeds the sensor.
bool GatherYcDib(ulvo::TiffFile& tiff, ulvo::YcConverter& converter, uint8_t* image,
                 size_t headerLength, size_t pixelLength, int angle, std::vector<uint8_t>& out);

// A bitmap image: the first 40 bytes of `header` are a BITMAPINFOHEADER sent big-endian; a
// colour table may follow it in the header part. With `upsideDown` the rows lie in the opposite
// order to what the header says. A short pixel part leaves the rest of the picture black. False
// when the header is short, describes no uncompressed picture or exceeds the sensor.
// A palette picture takes `palette` in place of the colour table it carries when one is given.
bool MakeBitmapDib(const uint8_t* header, size_t headerLength, const uint8_t* pixels,
                   size_t pixelLength, bool upsideDown, int angle, std::vector<uint8_t>& out,
                   const std::vector<platform::gdi::RGBQUAD>* palette = nullptr);

// The picture of a live reply of `received` bytes whose header (of either layout) has been read: by live
// mode, 0 and 4 YC words, 1 a bitmap, 2 a bitmap upside down; 3 and others none. The lengths the
// header gives are checked against the reply first: a picture that does not lie within it is
// dropped. False, with `out` empty, when no picture comes of it; a TIFF header that is no TIFF
// header raises its ulvoException.
// `tonePalette`, when given, is the grey palette of mode 2's pictures. With `ycAcrossReplies` a
// YC picture may span several replies (GatherYcDib): a reply without a header part continues it.
bool MakeLiveImage(const CBdpLiveDataRespCmnd& header, uint8_t* reply, size_t received, int mode,
                   int angle, ulvo::TiffFile& tiff, ulvo::YcConverter& converter,
                   std::vector<uint8_t>& out,
                   const std::vector<platform::gdi::RGBQUAD>* tonePalette = nullptr,
                   bool ycAcrossReplies = false);

}  // namespace zelov56
