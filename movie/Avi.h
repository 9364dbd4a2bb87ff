#pragma once
// The movie library's AVI writers over the AVIFile stand-in: CAvi (a file), the 2 GiB size guard
// CSizeLimitAviBase, the codec writer CVideoAvi, the motion-JPEG writer CMjpegAvi and the
// multi-stream writer CCarsAvi (640 × 480 "VMJP" video streams with "CSTS" and "NOTE" data
// streams).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "movie/AviStream.h"
#include "movie/CstNote.h"

namespace movie {

// The result of a write that took the file past its size limit (the frame is in the file).
inline constexpr HRESULT kSizeLimitReached = static_cast<HRESULT>(0x80045000);
inline constexpr uint64_t kDefaultSizeLimit = 0x80000000ull;  // 2 GiB, inclusive

// Whether the writers finished the file: "RIFF", its size, "AVI ", and exactly that many bytes
// after the size field (a close cuts the file there once headers and index are written). A
// close answers nothing, so a header or index that could not be written shows only here.
bool IsFinishedAviFile(const std::string& path);

class CMovie {
 public:
  virtual ~CMovie() = default;
  virtual HRESULT Open(const std::string& fileName, uint32_t mode) = 0;
  // A packed bitmap (header, colour table, pixels) as a packed 24-bit one in `destination`
  // (40 + width × height × 3 bytes); 1 when converted, 0 for more than 24 bits per pixel.
  static int ConvertToDib24(const uint8_t* lpdbmi, void* reserved, uint8_t* destination,
                            uint32_t* size);
};

class CAvi : public CMovie {
 public:
  CAvi();
  explicit CAvi(PAVIFILE handle);
  // Opens at once; throws CMovieException (code, 36-character text) on failure.
  CAvi(const std::string& fileName, uint32_t mode);
  ~CAvi() override;

  HRESULT Open(const std::string& fileName, uint32_t mode) override;
  HRESULT Create(const std::string& fileName);
  HRESULT GetInfo(platform::vfw::AVIFILEINFO* info) const;
  HRESULT WriteData(FOURCC ckid, const void* data, int32_t size);
  // Appends the file's streams of the type (0: all) to the list; the result of reading the
  // last stream's header.
  HRESULT EnumStreams(const platform::vfw::AVIFILEINFO& fileInfo,
                      std::vector<std::unique_ptr<CAviStream>>& list, FOURCC fccType);
  void Close();
  PAVIFILE* FileHandle() { return &file_; }
  const std::string& FileName() const { return fileName_; }

 protected:
  // Releases the streams of a subclass before the file goes.
  virtual void ReleaseStreams() {}
  PAVIFILE file_ = nullptr;
  std::string fileName_;
};

class CSizeLimitAviBase : public CAvi {
 public:
  using CAvi::CAvi;
  // Writes one key-frame sample; 0, the AVIFile error, or kSizeLimitReached once header
  // allowance + frame allowance + bytes written passes the limit. `fileSize` receives header
  // allowance + bytes written.
  HRESULT WriteFrame(int32_t position, const void* data, int32_t size, int32_t* samplesWritten,
                     int32_t* bytesWritten, uint64_t* fileSize);
  HRESULT Write(int32_t position, const void* data, int32_t size);
  HRESULT AddFrame(int32_t position, const void* data, int32_t size) { return Write(position, data, size); }
  virtual HRESULT WriteStreamData(FOURCC ckid, const void* data, int32_t size) = 0;

  // File space counted for n bytes of data: (n + 1264) rounded down to a multiple of 1024.
  static uint64_t ChunkBytes(uint64_t n) { return (n + 1264) / 1024 * 1024; }
  bool FitsSizeLimit(uint64_t x) const;
  // The limit (2 GiB unless a test sets a small one).
  void SetSizeLimit(uint64_t bytes) { limit_ = bytes; }
  uint64_t BytesWritten() const { return bytes_; }

 protected:
  virtual CAviStream* FrameStream() = 0;
  uint64_t headerAllowance_ = 0;
  uint64_t frameAllowance_ = 0;
  uint64_t bytes_ = 0;
  uint64_t limit_ = kDefaultSizeLimit;
};

class CVideoAvi : public CSizeLimitAviBase {
 public:
  using CSizeLimitAviBase::CSizeLimitAviBase;
  ~CVideoAvi() override;
  HRESULT OpenStream(const AVISTREAMINFO* streamInfo, const AVICOMPRESSOPTIONS* options,
                     int32_t width, int32_t height);
  HRESULT CreateStream(const AVISTREAMINFO* streamInfo, const AVICOMPRESSOPTIONS* options,
                       int32_t width, int32_t height) {
    return OpenStream(streamInfo, options, width, height);
  }
  HRESULT Create(const std::string& fileName, const AVISTREAMINFO* streamInfo,
                 const AVICOMPRESSOPTIONS* options, int32_t width, int32_t height);
  HRESULT WriteStreamData(FOURCC ckid, const void* data, int32_t size) override;

 protected:
  CAviStream* FrameStream() override { return compressed_.get(); }
  void ReleaseStreams() override;

 private:
  std::unique_ptr<CAviStream> raw_;
  std::unique_ptr<CCompressedStream> compressed_;
  AVICOMPRESSOPTIONS options_{};
};

class CMjpegAvi : public CSizeLimitAviBase {
 public:
  using CSizeLimitAviBase::CSizeLimitAviBase;
  ~CMjpegAvi() override;
  // quality in hundredths of a percent (7500: JPEG quality 76).
  HRESULT OpenStream(int32_t reserved, int32_t width, int32_t height, uint32_t scale,
                     uint32_t rate, uint32_t quality);
  HRESULT Create(const std::string& fileName, int32_t reserved, int32_t width, int32_t height,
                 uint32_t rate, uint32_t quality, uint32_t scale);
  // Codes one frame of packed 24-bit pixels and writes it; the coder's failure is returned
  // (AVIERR_COMPRESSOR) and nothing is written when the coder produced nothing.
  HRESULT WriteDib(int32_t position, const uint8_t* bits, void* reserved);
  HRESULT WriteImage(int32_t position, const uint8_t* bits, void* reserved) { return WriteDib(position, bits, reserved); }
  // Frames coded apart (several at once, each by a coder of its own): OpenCoder opens `coder`
  // as the file's own and sizes `block` as its output block (false when it cannot); WriteCoded
  // writes what such a coder gave (`length` bytes, 0 when it gave nothing) as WriteDib writes
  // what the file's own coder gives.
  bool OpenCoder(ulvo::CJpeg2& coder, ulvo::JpegBlock& block) const;
  HRESULT WriteCoded(int32_t position, const uint8_t* data, uint32_t length);
  HRESULT WriteStreamData(FOURCC ckid, const void* data, int32_t size) override;
  // JPEG quality for a stored quality: truncation of quality × 0.01 + 1.0.
  static int JpegQuality(uint32_t quality) { return static_cast<int>(quality * 0.01 + 1.0); }

  // Collects the CSTS payload and the note of every stream list of a finished file; 0, or -1.
  static int ReadNotes(const std::string& fileName, std::vector<CstNote::Bytes>& statusList,
                       std::vector<CstNote::Note>& noteList);

 protected:
  CAviStream* FrameStream() override { return stream_.get(); }
  void ReleaseStreams() override { stream_.reset(); }

 private:
  std::unique_ptr<CAviStream> stream_;
  uint32_t quality_ = 0;
  int32_t width_ = 0, height_ = 0;
  // The coder and its output block, made at the first frame and kept for the file's frames.
  std::unique_ptr<ulvo::CJpeg2> coder_;
  ulvo::JpegBlock coded_;
};

class CCarsAvi : public CAvi {
 public:
  CCarsAvi() = default;
  CCarsAvi(const std::string& fileName, uint32_t mode) : CAvi(fileName, mode) {}
  ~CCarsAvi() override;

  // Sample kinds of WriteSample.
  enum : int { kVideo = 1, kStatus = 4, kNote = 5 };

  // Adds one 640 × 480 "VMJP" video stream; 0. Throws CMovieException on failure.
  HRESULT AddVideoStream(uint32_t rate);
  // Creates the "CSTS" and "NOTE" data streams (scale 1, the rate).
  HRESULT CreateDataStreams(uint32_t rate);
  // Writes one key-frame sample: kind 1 to video stream `streamIndex`, 4 to CSTS, 5 to NOTE.
  // Throws CMovieException(AVIERR_BADPARAM, ...) for another kind, an index out of range or a
  // stream that is not open.
  HRESULT WriteSample(int kind, const void* data, int32_t size, int32_t position, size_t streamIndex);
  // Opens the streams of a file opened for reading; 1. Throws CMovieException.
  int OpenStreams();
  // The decoded biSizeImage of a frame; the result is 0 in every case.
  int GetFrameSize(int32_t position, uint32_t* size, size_t streamIndex);

  const CarsStream* NoteStream() const { return note_.get(); }
  const CarsStream* StatusStream() const { return status_.get(); }
  size_t VideoStreamCount() const { return video_.size(); }
  CAviStream* VideoStream(size_t i) { return i < video_.size() ? video_[i].get() : nullptr; }

 protected:
  void ReleaseStreams() override;

 private:
  std::vector<std::unique_ptr<CAviStream>> video_;
  std::unique_ptr<CarsStream> status_;
  std::unique_ptr<CarsStream> note_;
  AVICOMPRESSOPTIONS videoOptions_{};
};

}  // namespace movie
