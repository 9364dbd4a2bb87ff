#pragma once
// The in-memory JPEG coder over libjpeg (the libjpeg 6 interface): device-independent bitmaps
// in memory to JPEG data in memory and back, with two-field (interlaced) frames.
//
// Bitmaps: bottom-up rows (the first row in memory is the bottom row of the picture), 3 bytes
// per pixel blue, green, red (1 byte for a decoded grey image), each row padded with zero bytes
// to a multiple of 4 (JpegDibStride). No BITMAPINFOHEADER: width and height travel separately.
//
// Two-field frames: two complete JPEG images back to back, each of half the frame height, whose
// byte 10 (the byte after "JFIF" in APP0, 0 in a plain JFIF file) holds the field number. The
// image marked 1 holds bitmap rows 0, 2, 4 ... (counted from the bottom), the image marked 2
// rows 1, 3, 5 ....
//
// DCT method selector: 1 fast integer, 2 floating point, any other value slow integer.
//
// libjpeg's fatal errors never end the process: each operation returns its failure result.
// Messages go to the debug output (ulvolib/Utility/DebugOutput.h). Every size is bounded: a
// coded image that would not fit its output block fails, a decoded frame that would not fit
// the caller's destination fails before a row is written.
//
// The same operations answer to the names used elsewhere in the suite (see the aliases at the
// end): the frame-codec names (JpegDecode, JpegEncodeImage ...), the movie library's names
// (JpegCompressFrame ...) and the still-image names (JpegEncodeToMemory ...).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ulvo {

inline constexpr int kJpegDctIslow = 0;
inline constexpr int kJpegDctIfast = 1;
inline constexpr int kJpegDctFloat = 2;

// Extra bytes an output block holds beyond width × height × 3.
inline constexpr size_t kJpegBlockSlack = 768;

// Bytes of one bitmap row: width × components rounded up to a multiple of 4.
constexpr size_t JpegDibStride(int width, int components) {
  return width <= 0 ? 0 : ((static_cast<size_t>(width) * components + 3) / 4) * 4;
}
// Size of the output block for a frame: width × height × 3 + 768.
constexpr size_t JpegBlockSize(int width, int height) {
  return width <= 0 || height <= 0
             ? kJpegBlockSlack
             : static_cast<size_t>(width) * static_cast<size_t>(height) * 3 + kJpegBlockSlack;
}

// A coded image owned by its holder ("global memory block"): the data is block[0, length).
using JpegBlock = std::vector<uint8_t>;

// Codes one bitmap as one baseline JFIF image (density unit 2, 56 × 56). Returns 0 with the
// image in `image` (resized to its length) and its length, or 1 when coding failed or the image
// would not fit width × height × 3 + 768 bytes.
int JpegEncodeImage(const uint8_t* bits, int width, int height, JpegBlock& image,
                    uint32_t& length, int quality, int dctMethod);

// Codes a frame as a two-field frame: rows 0, 2, 4 ... (memory order) as one image, rows 1, 3,
// 5 ... as the other, each of height / 2 rows (an odd last row is dropped); byte 10 of the
// image of even rows is 1 and of odd rows 2 (2 and 1 with `swap`). The image of even rows comes
// first. Rows are read with the padded stride. Returns 0 with both images, or 1.
int JpegEncodeFields(const uint8_t* bits, int width, int height, JpegBlock& image,
                     uint32_t& length, int quality, int dctMethod, int swap);

// A coder kept from frame to frame for frames of one size.
struct JpegEncoder;
// Null when the size is not positive or memory is short.
JpegEncoder* JpegEncoderOpen(int width, int height, int dctMethod);
// Codes one frame into the caller's block of `capacity` bytes; the coded length, or 0 when
// coding failed or the image would not fit.
uint32_t JpegEncoderRun(JpegEncoder* encoder, const uint8_t* bits, uint8_t* output,
                        size_t capacity, int quality);
void JpegEncoderClose(JpegEncoder* encoder);
// Codes one frame whose rows are `stride` bytes apart (the bottom row first; a stride below
// width × 3 means padded bitmap rows) into `output`, which grows as the coded image needs
// (doubling, up to kJpegGrowLimit; an empty block starts at JpegBlockSize). The coded length,
// or 0 when coding failed.
inline constexpr size_t kJpegGrowLimit = size_t{1} << 30;
uint32_t JpegEncoderRunGrowing(JpegEncoder* encoder, const uint8_t* bits, size_t stride,
                               JpegBlock& output, int quality);

// What a header read reports. For a two-field frame the height is already doubled.
struct JpegInfo {
  int width = 0;
  int height = 0;
  int components = 0;  // 3 colour, 1 grey
  int fields = 1;
  // Bytes a decode destination must hold: stride × height.
  size_t DibSize() const {
    return JpegDibStride(width, components) * static_cast<size_t>(height > 0 ? height : 0);
  }
};

// Reads only the header (and the second image's start for a two-field frame). 0 when read,
// else -1.
int JpegReadHeader(const uint8_t* data, size_t length, JpegInfo& info);

// Where a two-field frame's second image starts: byte 10 nonzero and a second FF D8 from byte
// 2 on within the data. 0 when the data is one image.
size_t JpegSecondImageOffset(const uint8_t* data, size_t length);

// Result of a decode: 0 on success, else the libjpeg message code of the failure (-1 when the
// output could not be set up, e.g. the destination is too small or the images disagree).
// `warning` is the code of the last warning (for example premature end of data, where an end
// marker was supplied), 0 when there was none.
struct JpegDecodeResult {
  int code = 0;
  int warning = 0;
};

// Decodes one image or a two-field frame into `bits` (capacity bytes, at least the header's
// DibSize()). Colour images give BGR rows, grey images 1 byte per pixel; pad bytes are zero.
JpegDecodeResult JpegDecodeFrame(const uint8_t* data, size_t length, uint8_t* bits,
                                 size_t capacity, int dctMethod);

// Frame-codec name: the failure code, else the last warning code (0 when clean).
int JpegDecode(const uint8_t* data, uint8_t* bits, size_t length, int dctMethod,
               size_t capacity);
// One image without field detection; 0 or the failure code.
int JpegDecodeImage(const uint8_t* data, uint8_t* bits, size_t length, int dctMethod,
                    size_t capacity);

// ---- the other names of the same operations ----

inline int JpegCompressFrame(const uint8_t* bits, int width, int height, JpegBlock& data,
                             uint32_t& length, int quality, int dctType) {
  return JpegEncodeImage(bits, width, height, data, length, quality, dctType);
}
inline int JpegCompressFields(const uint8_t* bits, int width, int height, JpegBlock& data,
                              uint32_t& length, int quality, int dctType, int secondFirst) {
  return JpegEncodeFields(bits, width, height, data, length, quality, dctType, secondFirst);
}
// 0 on success, else the failure code (-1 when the decoder cannot be set up).
inline int JpegDecompressFrame(const uint8_t* data, uint8_t* bits, size_t length, int dctType,
                               size_t capacity) {
  return JpegDecodeFrame(data, length, bits, capacity, dctType).code;
}
inline JpegEncoder* JpegContextCreate(int width, int height, int dctType) {
  return JpegEncoderOpen(width, height, dctType);
}
inline uint32_t JpegContextCompress(JpegEncoder* context, const uint8_t* bits, uint8_t* output,
                                    size_t capacity, int quality) {
  return JpegEncoderRun(context, bits, output, capacity, quality);
}
inline void JpegContextFree(JpegEncoder* context) { JpegEncoderClose(context); }

inline int JpegEncodeToMemory(const uint8_t* bits, int width, int height, JpegBlock& out,
                              uint32_t& length, int quality, int dctMethod) {
  return JpegEncodeImage(bits, width, height, out, length, quality, dctMethod);
}
inline int JpegEncodeFieldsToMemory(const uint8_t* bits, int width, int height, JpegBlock& out,
                                    uint32_t& length, int quality, int dctMethod, int order) {
  return JpegEncodeFields(bits, width, height, out, length, quality, dctMethod, order);
}
inline JpegEncoder* JpegEncoderCreate(int width, int height, int dctMethod) {
  return JpegEncoderOpen(width, height, dctMethod);
}
inline uint32_t JpegEncoderEncode(JpegEncoder* encoder, const uint8_t* bits, uint8_t* output,
                                  size_t capacity, int quality) {
  return JpegEncoderRun(encoder, bits, output, capacity, quality);
}
inline void JpegEncoderDestroy(JpegEncoder* encoder) { JpegEncoderClose(encoder); }
inline int JpegReadInfo(const uint8_t* data, size_t length, JpegInfo& info) {
  return JpegReadHeader(data, length, info);
}
inline int JpegDecodeToDib(const uint8_t* data, uint8_t* bits, size_t length, int dctMethod,
                           size_t capacity) {
  return JpegDecodeFrame(data, length, bits, capacity, dctMethod).code;
}

}  // namespace ulvo
