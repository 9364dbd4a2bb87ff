#pragma once
// CJpeg codes one frame into JPEG data held in memory and locates the segments of coded data
// (quantisation tables, frame header, scan header, Huffman tables, the scan data of each
// field); CJpeg2 codes many frames of one size through one reusable coder. The coding itself
// is JpegCodec.h.
//
// Segments: a pointer into coded data (not owned) and a length. For marker segments the length
// counts the two marker bytes and the segment's own big-endian length field (length + 2); for
// scan data it counts the entropy-coded bytes up to, not including, the marker ending them.
// Every search is bounded by the data it is given.
//
// Names: each operation answers to both names the suite uses for it (Encode/Compress,
// FindMarker/FindSegment, Compress/CompressInto ...).

#include <cstddef>
#include <cstdint>
#include <string>

#include "ulvolib/image/JpegCodec.h"

namespace ulvo {

struct JpegSegment {
  const uint8_t* pData = nullptr;
  uint32_t length = 0;
  bool empty() const { return pData == nullptr; }
};

// True when bytes[0] is FF and bytes[1] the marker (the caller guarantees two bytes).
bool IsMarker(const uint8_t* bytes, uint8_t marker);
// The first FF <marker> within the segment, with length = its big-endian length field + 2; an
// empty segment when there is none or its declared length runs past the segment.
JpegSegment FindMarker(JpegSegment within, uint8_t marker);
inline JpegSegment FindSegment(JpegSegment within, uint8_t marker) {
  return FindMarker(within, marker);
}
// Scan data from `start` up to, not including, the first FF D0 or FF D9 (or only FF D9 when
// `eoiOnly`) before `end`; empty when no such pair follows.
JpegSegment ScanData(const uint8_t* start, const uint8_t* end, bool eoiOnly = false);

// One DHT segment holding the four standard Huffman tables (luminance and chrominance, DC and
// AC) that baseline coders use by default.
const std::string& StandardHuffmanTables();

// Exchanges the two bytes at p.
void SwapBytes16(uint8_t* p);
// Reverses the byte order of every complete 4-byte group of the segment, in place.
void SwapWords32(uint8_t* data, size_t length);
// Copies coded data dropping each 00 that follows an FF (stuffing removal), padded with FF to a
// multiple of 4 bytes. The copy's length is its size.
std::string Unstuff(const uint8_t* data, size_t length);

class CJpeg {
 public:
  CJpeg() = default;
  virtual ~CJpeg();
  CJpeg(const CJpeg&) = delete;
  CJpeg& operator=(const CJpeg&) = delete;

  // Codes the frame (bottom-up BGR rows padded to 4 bytes): one image when fields is below 2,
  // else a two-field frame (first field first); keeps the coded image and parses its segments.
  // Writes one trace line ("  RGB  len = ..."). Returns the coder's result (0 success).
  int Encode(const uint8_t* bits, int width, int height, int quality, int fields,
             int dctMethod);
  int Compress(const uint8_t* bits, int width, int height, int quality, int mode,
               int dctMethod) {
    return Encode(bits, width, height, quality, mode, dctMethod);
  }

  // Records the segments of a coded frame: tables (DB), frame header (C0), scan header (DA),
  // Huffman tables (C4, optional) and the first field's scan data; with `twoScans` the second
  // field is the second scan of the same image (after FF D0, up to FF D9); when byte 10 is 1
  // the second field is the scan data of the second image. False, with every segment cleared,
  // when a required segment is missing or scan data does not end within the data.
  bool ParseFrame(const uint8_t* data, size_t length, bool twoScans);
  bool ParseImage(const uint8_t* data, size_t length) { return ParseFrame(data, length, false); }
  bool ParseTwoImages(const uint8_t* data, size_t length);
  bool ParseTwoField(const uint8_t* data, size_t length, bool oneImage) {
    return ParseFrame(data, length, oneImage);
  }

  // One JFIF image from the parsed segments: SOI, APP0 with the field number, the table
  // segments, frame header, scan header, the first field's scan data, FF FF D9. Returns the
  // length (21 + the table, frame header, scan header and scan lengths), or 0 when nothing was
  // parsed or `capacity` is too small.
  //
  // The table segments are every quantisation, Huffman and restart-interval segment before the
  // first scan header (coders commonly write one segment per table); when the frame carries no
  // Huffman tables (motion JPEG usually omits them), the standard tables are added so that the
  // image decodes.
  size_t MakeFieldImage(uint8_t* output, size_t capacity, int fieldNumber) const;
  // Re-labels a parsed two-field frame as two complete JFIF images, each SOI, APP0 with its
  // field byte, tables, frame header with the line count halved, scan header, one field's scan
  // data and FF FF D9. The image with field byte 1 carries the first field (m_Odd), or the
  // second (m_Even) with `evenAsField1`. Returns the length, or 0 when nothing was parsed or
  // `capacity` is too small.
  size_t MakeTwoFieldImages(uint8_t* output, size_t capacity, bool evenAsField1) const;

  // Frees the coded image.
  void FreeImage();
  void FreeOutput() { FreeImage(); }

  const uint8_t* GetData() const { return m_image.empty() ? nullptr : m_image.data(); }
  uint32_t GetLength() const { return m_length; }
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetQuality() const { return m_quality; }
  int GetFields() const { return m_fields; }

  // Segments of the data last parsed (valid while that data lives).
  JpegSegment m_whole;
  JpegSegment m_SOF;
  JpegSegment m_SOS;
  JpegSegment m_DQT;
  JpegSegment m_DHT;
  JpegSegment m_Odd;   // the first field's (or the only picture's) scan data
  JpegSegment m_Even;  // the second field's scan data

  // The table segments the images built from this frame carry (see MakeFieldImage).
  const std::string& GetTables() const { return m_tables; }

 protected:
  void ClearSegments();

  std::string m_tables;
  JpegBlock m_image;
  uint32_t m_length = 0;
  int m_width = 0;
  int m_height = 0;
  int m_quality = 75;
  int m_fields = 2;
};

class CJpeg2 : public CJpeg {
 public:
  CJpeg2() = default;
  ~CJpeg2() override;

  // Creates the coder for frames of this size; false when it cannot be created.
  bool Open(int width, int height, int quality, int dctMethod);
  // Codes one frame into the caller's block of `capacity` bytes (JpegBlockSize(width, height)
  // holds any frame at ordinary qualities); the coded length, 0 on failure.
  uint32_t Compress(const uint8_t* bits, uint8_t* output, size_t capacity);
  uint32_t CompressInto(const uint8_t* bits, uint8_t* output, size_t capacity) {
    return Compress(bits, output, capacity);
  }
  void Close();
  bool IsOpen() const { return m_encoder != nullptr; }

  // The JPEG output writer's entry points: Init is Open (kind 1 fast integer, 2 floating
  // point); Encode codes one frame of packed rows (width × 3 bytes, the bottom row first) into
  // `destination`, which grows as the coded frame needs, and answers the coded size (0 when
  // coding failed); Free is Close.
  bool Init(int width, int height, int quality, int kind) { return Open(width, height, quality, kind); }
  using CJpeg::Encode;
  uint32_t Encode(const uint8_t* source, JpegBlock& destination);
  void Free() { Close(); }

 private:
  JpegEncoder* m_encoder = nullptr;
  int m_coderQuality = 75;
  int m_dctMethod = kJpegDctIslow;
};

}  // namespace ulvo
