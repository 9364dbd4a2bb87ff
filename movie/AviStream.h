#pragma once
// Owning wrappers of AVI streams (the AVIFile stand-in, platform/vfw): plain, compressed and
// data streams, frame getters (with a software motion-JPEG decoder when no codec decodes a
// stream), editable streams, and JFIF frame sources that turn frames into JPEG images of
// 640 × 480 pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Dib.h"
#include "platform/vfw/vfw.h"
#include "ulvolib/image/Jpeg.h"

namespace movie {

using platform::vfw::AVICOMPRESSOPTIONS;
using platform::vfw::AVISTREAMINFO;
using platform::vfw::FOURCC;
using platform::vfw::HRESULT;
using platform::vfw::PAVIFILE;
using platform::vfw::PAVISTREAM;

// Thrown by value: an AVIFile code (or 1 for the frame getters) and a constant text.
struct CMovieException {
  int32_t code;
  const char* text;
};

inline constexpr size_t kJfifCanvasBytes = 640 * 480 * 3;

// The stream information record with the video initialisations the writers use: type "vids",
// the handler, scale, rate, suggested buffer size and frame rectangle, every other field 0.
struct CAviStreamInfo : AVISTREAMINFO {
  void InitVideo(int32_t width, int32_t height, uint32_t bufferSize, FOURCC handler, uint32_t scale,
                 uint32_t rate) {
    InitVideoRect(0, 0, width, height, bufferSize, handler, scale, rate);
  }
  void InitVideoRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t bufferSize,
                     FOURCC handler, uint32_t scale, uint32_t rate) {
    static_cast<AVISTREAMINFO&>(*this) = AVISTREAMINFO{};
    fccType = platform::vfw::streamtypeVIDEO;
    fccHandler = handler;
    dwScale = scale;
    dwRate = rate;
    dwSuggestedBufferSize = bufferSize;
    rcFrame = {left, top, right, bottom};
  }
};
static_assert(sizeof(CAviStreamInfo) == sizeof(AVISTREAMINFO));

// A 40-byte bitmap information header of the given values; its bytes as a stream format.
struct CBitmapInfoHeader : platform::gdi::BITMAPINFOHEADER {
  CBitmapInfoHeader(int32_t width, int32_t height, uint32_t imageSize, uint16_t planes, uint16_t bitCount,
                    uint32_t compression, int32_t xPelsPerMeter = 0, int32_t yPelsPerMeter = 0,
                    uint32_t coloursUsed = 0, uint32_t coloursImportant = 0) {
    biWidth = width;
    biHeight = height;
    biSizeImage = imageSize;
    biPlanes = planes;
    biBitCount = bitCount;
    biCompression = compression;
    biXPelsPerMeter = xPelsPerMeter;
    biYPelsPerMeter = yPelsPerMeter;
    biClrUsed = coloursUsed;
    biClrImportant = coloursImportant;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(platform::gdi::kInfoHeaderSize);
    platform::gdi::encodeInfoHeader(*this, out.data());
    return out;
  }
};

class CAviStream {
 public:
  // No stream yet (for CreateStream). `file` points at the owner's file handle.
  explicit CAviStream(PAVIFILE* file);
  // The stream with this number, of any type; throws CMovieException on failure.
  CAviStream(PAVIFILE* file, int32_t streamNumber);
  // The first stream of this type; throws CMovieException on failure.
  CAviStream(PAVIFILE* file, FOURCC fccType, bool byType);
  virtual ~CAviStream();
  CAviStream(const CAviStream&) = delete;
  CAviStream& operator=(const CAviStream&) = delete;

  virtual HRESULT ReadFormat(void* buffer, int32_t* size);
  virtual HRESULT ReadSample(void* buffer, int32_t* size, int32_t position);
  virtual HRESULT CreateStream(const AVISTREAMINFO* header);
  HRESULT Create(const AVISTREAMINFO* header) { return CreateStream(header); }
  virtual HRESULT CreateStream(const AVISTREAMINFO& header) { return CreateStream(&header); }
  virtual HRESULT CreateStream();  // with the stored header
  // Shows the compression dialog for this stream; 1 when confirmed.
  virtual int ChooseOptions(AVICOMPRESSOPTIONS* options, void* window, uint32_t flags, int streamCount);
  virtual HRESULT SetFormat(const void* format, int32_t size, int32_t position);
  virtual HRESULT Write(int32_t position, const void* data, int32_t size, uint32_t flags);
  virtual HRESULT WriteEx(int32_t position, const void* data, int32_t size, int32_t* samplesWritten,
                          int32_t* bytesWritten, uint32_t flags);
  virtual HRESULT WriteData(FOURCC ckid, const void* data, int32_t size);

  HRESULT GetInfo(AVISTREAMINFO* header) const;
  HRESULT RefreshInfo() { return GetInfo(&header_); }
  // Bytes of the sample at the position; throws CMovieException(code, "cannot get stream length").
  int32_t GetSampleSize(int32_t position) const;
  // Bytes of the format; throws CMovieException(code, "cannot get stream format length").
  int32_t GetFormatSize() const;

  PAVISTREAM GetHandle() const { return stream_; }
  PAVIFILE* GetFile() const { return file_; }
  const AVISTREAMINFO& GetHeader() const { return header_; }

  // Decoded frames from the platform's codecs.
  class CGetFrame {
   public:
    // Throws CMovieException(1, "Failed GetFrameOpen. not codec.") when no codec decodes it.
    CGetFrame(PAVISTREAM stream, const uint8_t* format);
    virtual ~CGetFrame();
    // The packed bitmap (valid until the next call), or null.
    virtual const uint8_t* GetFrame(int32_t position);

   private:
    PAVISTREAM stream_;
    platform::vfw::PGETFRAME getter_ = nullptr;
  };

  // Decoded frames from the platform, or from the software motion-JPEG decoder for "MJPG" and
  // "VMJG" streams that no codec decodes.
  class CGetFrameSoftMJPEG : public ulvo::CJpeg {
   public:
    CGetFrameSoftMJPEG(PAVISTREAM stream, const uint8_t* format);
    ~CGetFrameSoftMJPEG() override;
    virtual const uint8_t* GetFrame(int32_t position);
    bool IsSoftware() const { return software_; }

   private:
    PAVISTREAM stream_;
    platform::vfw::PGETFRAME getter_ = nullptr;
    std::vector<uint8_t> bitmap_;  // 40-byte header, colour table, pixels
    size_t pixels_ = 0;            // offset of the pixels
    bool software_ = false;
  };

  // An editable copy of a stream. The editable stream handle is handed out and not released
  // by the destructor.
  class CEditableStream {
   public:
    // Throws CMovieException(code, "Failed CreateEditableStream").
    explicit CEditableStream(PAVISTREAM source);
    virtual ~CEditableStream() = default;
    virtual HRESULT Clone(PAVISTREAM* result);
    virtual HRESULT Cut(int32_t* start, int32_t* length, PAVISTREAM* result);
    virtual HRESULT Copy(int32_t* start, int32_t* length, PAVISTREAM* result);
    virtual HRESULT Paste(int32_t* position, int32_t* length, PAVISTREAM source, int32_t start,
                          int32_t sourceLength);
    virtual HRESULT SetInfo(const AVISTREAMINFO* info, int32_t size);
    virtual HRESULT SetName(const std::string& name);
    PAVISTREAM GetHandle() const { return editable_; }

   private:
    PAVISTREAM source_;
    PAVISTREAM editable_ = nullptr;
  };

 protected:
  PAVIFILE* file_;
  PAVISTREAM stream_ = nullptr;
  AVISTREAMINFO header_{};
};

// A stream that compresses what is written to it into a source stream. The source handle and
// the options must outlive the object.
class CCompressedStream : public CAviStream {
 public:
  // Throws CMovieException(code, "Failed make compressed stream.").
  CCompressedStream(PAVIFILE* file, PAVISTREAM source, const AVICOMPRESSOPTIONS* options);
  // The base releases the compressed stream.
  ~CCompressedStream() override = default;
  // The codec's information, unless the handler is "DIB "; 0 when there is none.
  virtual int GetCodecInfo(platform::vfw::ICINFO* info);

 private:
  PAVISTREAM source_;
  const AVICOMPRESSOPTIONS* options_;
};

// A stream with compression options chosen by the user (held until FreeOptions).
class CCompressStream : public CAviStream {
 public:
  CCompressStream(PAVIFILE* file, PAVISTREAM source);
  ~CCompressStream() override;
  int ChooseOptions(AVICOMPRESSOPTIONS* options, void* window, uint32_t flags, int streamCount) override;
  virtual HRESULT FreeOptions();

 private:
  PAVISTREAM source_;
  std::vector<AVICOMPRESSOPTIONS> options_;
};

// A data stream ("CSTS", "NOTE") whose last sample a reader takes.
class CarsStream : public CAviStream {
 public:
  explicit CarsStream(PAVIFILE* file) : CAviStream(file) {}
  CarsStream(PAVIFILE* file, FOURCC fccType) : CAviStream(file, fccType, true) {}
  // Reads the last sample into the buffer; a CMovieException from reading is thrown on.
  void ReadLastSample();
  // A data stream of the type and handler, scale 1 and the rate, format 4 zero bytes.
  HRESULT CreateDataStream(FOURCC fccType, FOURCC fccHandler, uint32_t rate);
  const std::vector<uint8_t>& GetBuffer() const { return buffer_; }
  size_t GetBufferSize() const { return buffer_.size(); }

 private:
  std::vector<uint8_t> buffer_;
};

// Frames of a video stream as JPEG images of 640 × 480.
class CJFIFVideoStream {
 public:
  explicit CJFIFVideoStream(CAviStream& source);
  virtual ~CJFIFVideoStream();
  // The decoded frame (owned by the frame getter), with a JPEG image of it in data and length
  // (valid until the next call); null when the frame cannot be decoded or is not 24-bit.
  virtual const uint8_t* GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) = 0;
  // The frame (a packed 24-bit bitmap) fitted into the 640 × 480 canvas: centred on black when
  // smaller, cut to its centre when larger.
  virtual const uint8_t* FitTo640x480(const uint8_t* bitmap);

 protected:
  // The decoded frame, when it is a 24-bit frame.
  const uint8_t* Frame24(int32_t position);
  std::vector<uint8_t> canvas_;
  PAVISTREAM handle_;
  CAviStream::CGetFrameSoftMJPEG getter_;
  CAviStream& source_;
};

// Re-labels frames that already hold one JPEG image with two scans as two JFIF field images.
class CCarsJFIFStream : public CJFIFVideoStream, public ulvo::CJpeg {
 public:
  using CJFIFVideoStream::CJFIFVideoStream;
  const uint8_t* GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) override;
};

// Frames of 640 × 480 are read raw (the stream holds JPEG frames); others are fitted and coded.
class COrvaJFIFStream : public CJFIFVideoStream {
 public:
  using CJFIFVideoStream::CJFIFVideoStream;
  const uint8_t* GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) override;

 private:
  ulvo::JpegBlock jpeg_;
};

// Every frame fitted into 640 × 480 and coded as a two-field JPEG.
class CAviJFIFStream : public CJFIFVideoStream {
 public:
  using CJFIFVideoStream::CJFIFVideoStream;
  const uint8_t* GetJFIF(int32_t position, const uint8_t** data, uint32_t* length) override;

 private:
  ulvo::JpegBlock jpeg_;
};

}  // namespace movie
