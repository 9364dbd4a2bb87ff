#pragma once
// The sequence writers: one file per frame, named folder + name + "_" + the sequence number
// ("%08ld") + "." + extension. Open continues the numbering after the highest number already
// in the folder for that name and extension, so a new conversion into the same folder and
// name adds to what is there.
//
//   writer           file                                         bytes reported
//   CFcDstTif        24-bit colour TIFF of a 24-bit frame          w × h × 3 + 640
//   CFcDstTif8       8-bit grey TIFF (first byte of each pixel)    w × h + 640
//   CFcDstTif16Raw   16-bit raw TIFF (one 16-bit sample a pixel)   2 × w × h + 640
//   CFcDstTif16Mono  16-bit grey TIFF                              2 × w × h + 640
//   CFcDstTif48      48-bit colour TIFF (three 16-bit samples)     6 × w × h + 640
//   CFcDstBmp        24-bit BMP                                    w × h × 3 + 40
//   CFcDstBmpMono    8-bit grey BMP with the grey palette          w × h + 40
//   CFcDstJpg        JPEG (baseline, the quality of FcAviQuality)  the coded size
//
// The 16- and 48-bit writers take width and height from the frame header and read 2 or 6
// bytes per pixel whatever its bit count says.

#include <cstdint>
#include <string>
#include <vector>

#include "fcdl/FcDst.h"
#include "ulvolib/image/Jpeg.h"

namespace fcdl {

class CFcDstSeq : public CFcDst {
 public:
  int Open(int32_t width, int32_t height, int32_t frames) override;
  bool Close() override { return true; }
  std::string InfoName() const override;

  // The next file's path; the number grows by one with each path made.
  std::string NextFileName();
  int32_t GetSequenceNumber() const { return m_sequence; }

 protected:
  CFcDstSeq(const FcDstParams& params, std::string extension, InfoTextForm form, const FcDstInfoTextProvider& provider);
  int32_t m_sequence = 0;
};

class CFcDstTif : public CFcDstSeq {
 public:
  explicit CFcDstTif(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstTif8 : public CFcDstSeq {
 public:
  explicit CFcDstTif8(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstTif16Raw : public CFcDstSeq {
 public:
  explicit CFcDstTif16Raw(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstTif16Mono : public CFcDstSeq {
 public:
  explicit CFcDstTif16Mono(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstTif48 : public CFcDstSeq {
 public:
  explicit CFcDstTif48(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstBmp : public CFcDstSeq {
 public:
  explicit CFcDstBmp(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstBmpMono : public CFcDstSeq {
 public:
  explicit CFcDstBmpMono(const FcDstParams& params, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
};

class CFcDstJpg : public CFcDstSeq {
 public:
  // The coder is set up for frames of width × height.
  CFcDstJpg(const FcDstParams& params, int32_t width, int32_t height, const FcDstInfoTextProvider& provider = {});
  int64_t WriteFrame(int32_t block, int32_t frame, const FrameHeader& header, const void* pixels) override;
  int GetQuality(long& quality) const override;
  // The coder's quality: FcAviQuality below 100, else FcAviQuality / 100.
  static int CoderQuality(int32_t aviQuality) { return aviQuality < 100 ? aviQuality : aviQuality / 100; }

 private:
  int32_t m_width;
  int32_t m_height;
  ulvo::CJpeg2 m_jpeg;
  bool m_jpegReady = false;
  ulvo::JpegBlock m_output;  // grows when a coded frame needs more than w × h × 3 bytes
};

}  // namespace fcdl
