#pragma once
// Numbered-image destinations, the JPEG icon and the recorded-file destination.
//
// An image sequence goes into a folder: the destination path, made with every missing parent
// when the job opens. Its files are "<folder>/<name>_<%08d>.<extension>", <name> being the
// path's last component (empty when the path ends with '/') and the number counted from the
// first frame of the job's range; its information file "<folder>/<name>_<extension>.txt" is
// written when the job starts and again when it closes. A file that cannot be written records
// error 202 with the system's text and fails the frame.

#include <cstdint>
#include <string>

#include "pkvdconv/converters/ConverterToBase.h"

namespace pkvdconv {

class ConverterFromBase;

class ConverterToSeq : public ConverterToBase {
 public:
  // Makes the folder (error 202 with the system's text when it cannot be made).
  bool Open(const std::string& path) override;
  // Writes the information file again.
  bool Close() override;
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override;
  // Writes the information file; a file that cannot be written is noted in the trace log.
  void BeginWrite() override;
  std::string GetInfoFileName() const override;

  // The file of an output frame.
  std::string FramePath(int32_t frame) const;
  const std::string& BaseName() const { return baseName_; }
  const std::string& Folder() const { return folder_; }
  // The header of a packed 24-bit frame and its rows; false (error recorded) when the frame is
  // none or does not fit `size`.
  static bool FrameOf24(const uint8_t* dib, uint32_t size, int32_t& width, int32_t& height, const uint8_t*& rows);

 protected:
  explicit ConverterToSeq(std::string extension) : fixedExtension_(std::move(extension)) {}
  // Writes one packed bitmap as a file of the format; false (with the error recorded) when it
  // cannot. May throw FileException, which WriteFrame records.
  virtual bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) = 0;

  // The destination folder and its last component as the frames' base name; every missing
  // folder along the path is made (error 202 with the system's text when it cannot be).
  bool SplitBaseName(const std::string& path);

  std::string fixedExtension_;
  std::string folder_;    // the destination path without a trailing '/'
  std::string baseName_;  // its last component
};

// BMP files: colour as 24-bit files, "BW" as 8-bit grey files (1078-byte headers).
class ConverterToBmp : public ConverterToSeq {
 public:
  ConverterToBmp() : ConverterToSeq("bmp") {}

 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
};

// JPEG files at JPEGSEQ_QUALITY (given 0..10000 as 0..100 × 100, or 1..99 itself).
class ConverterToJpeg : public ConverterToSeq {
 public:
  ConverterToJpeg() : ConverterToSeq("jpg") {}
  bool SetParameters(const CConvParam& param) override;

  int32_t quality = 7500;

 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
};

// TIFF files of 8 bits a sample: RGB, or one grey channel for "BW".
class ConverterToTiff : public ConverterToSeq {
 public:
  ConverterToTiff() : ConverterToSeq("tif") {}

 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
  bool SaveTiff(const std::string& file, uint32_t width, uint32_t height, int samples, int bits, const void* data);
};

// TIFF files of the frame's own depth (BPC 16): the pixels as the source delivers them, one
// sample for 8 and 16 bits a pixel, three for 24, 32 and 48; other depths are refused.
class ConverterToCustomTiff : public ConverterToTiff {
 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
};

// One JPEG file of one frame: T0_OFFSET kept within the job's range, at JPEGICON_QUALITY.
class ConverterToJpegIcon : public ConverterToBase {
 public:
  ~ConverterToJpegIcon() override { Close(); }
  bool SetParameters(const CConvParam& param) override;
  void SetOutputRange(int32_t first, int32_t last) override;
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override;

  int32_t quality = 7500;
  int32_t iconFrame = 0;
};

// The recorded-file copy's destination: the conversion server writes the range in one call.
class ConverterToPkvd : public ConverterToBase {
 public:
  bool WriteFrame(int32_t, const uint8_t*, uint32_t) override { return false; }
  void BeginWrite() override {}
  // The server's WritePkvd of the range into the destination path; false with error 202 (the
  // server's message) when it fails.
  bool WriteRange(ConverterFromBase& source, int32_t first, int32_t last);
};

// The coder's quality of a quality setting: 1..99 as it is, larger ones ÷ 100.
int JpegCoderQuality(int32_t quality);
// A 24-bit frame coded as one JPEG image and written to `file` (under a temporary name); false
// with error 202 recorded when it cannot be coded or written.
bool WriteJpegFile(const std::string& file, const uint8_t* dib, uint32_t size, int32_t quality);

}  // namespace pkvdconv
