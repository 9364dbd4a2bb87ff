#pragma once
// Numbered-image destinations, the JPEG icon and the recorded-file destination. An image
// sequence goes into a folder (the destination path, made with every missing parent) as
// "<folder>/<name>_<%08d>.<extension>", <name> being the folder's last component; its
// information file is "<folder>/<name>_<extension>.txt", written at the start and again at
// the end.

#include <cstdint>
#include <string>

#include "pkvdconv/converters/ConverterToBase.h"

namespace pkvdconv {

class ConverterToSeq : public ConverterToBase {
 public:
  bool Open(const std::string& path) override;
  bool Close() override;
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override;
  std::string GetInfoFileName() const override;

  std::string FrameFileName(int32_t frame) const;
  const std::string& BaseName() const { return baseName_; }

 protected:
  explicit ConverterToSeq(std::string extension) : fixedExtension_(std::move(extension)) {}
  // Writes one packed bitmap as a file of the format; false when it cannot.
  virtual bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) = 0;

  std::string fixedExtension_;
  std::string baseName_;
};

class ConverterToBmp : public ConverterToSeq {
 public:
  ConverterToBmp() : ConverterToSeq("bmp") {}

 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
};

// The JPEG and TIFF writers come with the still-image destinations.
class ConverterToJpeg : public ConverterToSeq {
 public:
  ConverterToJpeg() : ConverterToSeq("jpg") {}

 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
};

class ConverterToTiff : public ConverterToSeq {
 public:
  ConverterToTiff() : ConverterToSeq("tif") {}

 protected:
  bool WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) override;
};

// TIFF with 16 bits per channel.
class ConverterToCustomTiff : public ConverterToTiff {};

class ConverterToJpegIcon : public ConverterToBase {
 public:
  ~ConverterToJpegIcon() override { Close(); }
  bool WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) override;
};

// The recorded-file copy writes through the conversion server, not frame by frame.
class ConverterToPkvd : public ConverterToBase {
 public:
  bool WriteFrame(int32_t, const uint8_t*, uint32_t) override { return false; }
  void BeginWrite() override {}
};

}  // namespace pkvdconv
