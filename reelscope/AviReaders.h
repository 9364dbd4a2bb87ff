#pragma once
// The Video for Windows frame source of the AVI filter server: WinAvi opens a file through the
// AVIFile stand-in, lists its video streams and hands out frames decoded by the codecs or by
// the suite's JPEG decoder; CarsAvi also recognises the suite's own JPEG AVI files (with "NOTE"
// and "CSTS" streams) and decodes their two-field frames.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vfw/vfw.h"
#include "ulvolib/image/Jpeg.h"

namespace reelscope {

using platform::vfw::AVISTREAMINFO;
using platform::vfw::HRESULT;
using platform::vfw::PAVIFILE;
using platform::vfw::PAVISTREAM;

// Reader codes kept in the last error besides AVIFile results.
inline constexpr HRESULT kNoVideoStream = -1;
inline constexpr HRESULT kNoFileOrDecoder = -2;
inline constexpr HRESULT kListMismatch = -3;

// A frame rate truncated to whole frames per second; false (nothing written) when the rate is
// negative, not a number or beyond 32 bits.
bool WholeFrameRate(double rate, int32_t* whole);

class AVIConvBase {
 public:
  virtual ~AVIConvBase() = default;
  virtual int CreateFile(const std::string& fileName) = 0;
  virtual int Prepare() = 0;
  virtual int WriteSample(int stream, const void* data, int32_t size) = 0;
  virtual void CloseFile() = 0;
};

class WinAvi : public AVIConvBase {
 public:
  WinAvi();
  ~WinAvi() override;
  // The writing side is not used by the filter server.
  int CreateFile(const std::string&) override { return 0; }
  int Prepare() override { return 1; }
  int WriteSample(int, const void*, int32_t) override { return 0; }
  void CloseFile() override;
  virtual int OpenFile(const std::string& fileName);
  virtual int ScanStreams();
  virtual int OpenStream(int index);

  int StreamRange(int index, int32_t* first, int32_t* end) const;
  // One frame as a packed bitmap owned by the reader (valid until the next frame), or null.
  const uint8_t* GetFrame(int index, int32_t frame, uint32_t* imageSize);
  int ReadStreamData(int index, uint32_t ckid, void* buffer, int32_t* length);
  double FrameRate(bool round) const;
  void ImageSize(int32_t* width, int32_t* height) const {
    *width = width_;
    *height = height_;
  }
  int32_t GetSoftJpeg() const { return softJpeg_; }
  void SetSoftJpeg(int32_t flag) { softJpeg_ = flag; }
  HRESULT LastError() const { return lastError_; }
  int StreamCount() const { return static_cast<int>(video_.size()); }
  bool IsOpen() const { return file_ != nullptr; }

 protected:
  PAVIFILE file_ = nullptr;
  std::vector<PAVISTREAM> all_;
  std::vector<PAVISTREAM> video_;
  std::vector<AVISTREAMINFO> videoInfo_;
  platform::vfw::PGETFRAME getter_ = nullptr;
  HRESULT lastError_ = 0;
  uint32_t scale_ = 0, rate_ = 0;
  int32_t width_ = 0, height_ = 0;
  int32_t softJpeg_ = 0;
  std::vector<uint8_t> decodeBitmap_;  // 40-byte header, colour table, one decoded frame
  size_t decodePixels_ = 0;
  int openedStream_ = -1;
  uint32_t compression_ = 0;  // of the opened stream
};

class CarsAvi : public WinAvi, public ulvo::CJpeg {
 public:
  CarsAvi() = default;
  ~CarsAvi() override;
  int Prepare() override { return 1; }
  void CloseFile() override { WinAvi::CloseFile(); }
  int ScanStreams() override;
  virtual int WriteToStream(int, const void*, int32_t) { return 0; }

  // One frame of the suite's JPEG AVI decoded into `destination` (capacity bytes); the frame's
  // header (image size width × height × 3) through `header`, the size through `size`. Without a
  // destination only the size.
  int ReadOwnFrame(int index, int32_t frame, uint8_t* destination, size_t capacity,
                   const uint8_t** header, uint32_t* size);
  int IsOwnFormat() const { return ownFormat_; }
  const std::vector<uint8_t>& NoteSample() const { return note_; }
  const std::vector<uint8_t>& StatusSample() const { return status_; }

 private:
  bool ReadLast(uint32_t type, bool needLength, std::vector<uint8_t>& out);
  int ownFormat_ = 0;
  std::vector<uint8_t> note_, status_;
  std::vector<uint8_t> work_;
  uint8_t ownHeader_[40] = {};
};

}  // namespace reelscope
