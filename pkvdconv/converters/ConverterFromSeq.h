#pragma once
// Numbered-image sources: a folder of files "<base><number>.<extension>" read in number order.
// The path is the sequence's folder. Each concrete class reads its file format.

#include <cstdint>
#include <map>
#include <string>

#include "pkvdconv/converters/ConverterFromBase.h"

namespace pkvdconv {

class ConverterFromSeq : public ConverterFromBase {
 public:
  ConverterFromSeq(std::string extension, std::string baseName);

  // Lists the sequence's files and reads the information back; true.
  bool Open(const std::string& path) override;
  // Loads the frame's file; with a size of 0 only checks that it loads.
  bool ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) override;
  // "<folder>/<base><extension>.txt".
  std::string GetInfoFileName() const override;
  bool SetParameters(const CConvParam&) override { return true; }

  // The file of a frame: "<folder>/<base><%08d>.<extension>", or the listed name.
  std::string FrameFileName(int32_t frame) const;
  const std::map<int32_t, std::string>& Files() const { return files_; }
  const std::string& BaseName() const { return baseName_; }

 protected:
  // Loads one file as a packed 24-bit bitmap: copies it only when `size` holds it and always
  // reports the size it needs; false when the file cannot be read.
  virtual bool LoadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) = 0;

  std::string fixedExtension_;
  std::string baseName_;
  std::map<int32_t, std::string> files_;  // frame number -> file name
};

class ConverterFromBmp : public ConverterFromSeq {
 public:
  explicit ConverterFromBmp(std::string baseName);

 protected:
  bool LoadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) override;
};

// The JPEG and TIFF readers come with the still-image sources' file handling.
class ConverterFromJpeg : public ConverterFromSeq {
 public:
  explicit ConverterFromJpeg(std::string baseName);

 protected:
  bool LoadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) override;
};

class ConverterFromTiff : public ConverterFromSeq {
 public:
  explicit ConverterFromTiff(std::string baseName);

 protected:
  bool LoadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) override;
};

// AVI sources read through the AVI filter server; its reader comes with the AVI source.
class ConverterFromAvi : public ConverterFromBase {
 public:
  ConverterFromAvi() { sourceType = kSourceAvi; }
  bool Open(const std::string& path) override;
  bool ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) override;
};

}  // namespace pkvdconv
