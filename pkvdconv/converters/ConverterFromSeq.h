#pragma once
// Numbered-image sources: the folder of a sequence of image files "<base><number>.<extension>"
// read as the frames of a job.
//
// Without a given base name the first readable numbered file names the sequence
// (run7_00000012.bmp gives "run7_"). A sequence this library wrote carries its information file
// "<folder>/<base><extension>.txt", whose "Conversion Range :" start shifts the file numbers back
// to the frame numbers they were written from. A frame is read from the file listed for it;
// without a given base name a frame without a listed file is looked for as
// "<base><%08d>.<extension>" numbered from the first frame.
//
// Image files are outside input: every size they state is checked against the file before
// anything is indexed or allocated.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "pkvdconv/converters/ConverterFromBase.h"

namespace pkvdconv {

// How the frame files are named: 0 standard (the base name found), 1 given.
class TagUser {
 public:
  TagUser(std::string text, int32_t kind) : baseName(std::move(text)), kind(kind) {}
  virtual ~TagUser() = default;
  bool IsStandard() const { return kind == 0; }

  std::string baseName;
  int32_t kind;
};

class TagUserStd : public TagUser {
 public:
  TagUserStd() : TagUser("", 0) {}
};

class TagUserExt : public TagUser {
 public:
  explicit TagUserExt(std::string baseName) : TagUser(std::move(baseName), 1) {}
};

class ConverterFromSeq : public ConverterFromBase {
 public:
  // An empty base name lets the folder name the sequence.
  ConverterFromSeq(std::string extension, std::string baseName);

  // Lists the folder's files once and reads the information file back; true.
  bool Open(const std::string& path) override;
  // The frame's file into `buffer` as a packed 24-bit bitmap (8 bits with a grey colour table
  // for grey TIFF files). With no buffer only checks that the file loads (and reports the size
  // it needs); with a buffer too small for the frame nothing is written and the answer is
  // false.
  bool ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) override;
  // "<folder>/<base><extension>.txt".
  std::string GetInfoFileName() const override;
  // The base reading, then the frame numbers shifted by the range start the text records.
  void ParseInfoText(const std::string& text) override;
  bool SetParameters(const CConvParam&) override { return true; }

  // The file of a frame; empty when a given base name lists no file for it.
  std::string FramePath(int32_t frame) const;
  const std::map<int32_t, std::string>& Files() const { return files_; }
  const std::string& BaseName() const { return tag_->baseName; }
  bool IsStandardNaming() const { return tag_->IsStandard(); }

  // Whether every character between the base name and the last ".<extension>" is a digit.
  bool IsNumberedName(const std::string& name) const;
  // The number that follows the base name in a file name; -1 without one.
  int32_t NumberOfName(const std::string& name) const;

 protected:
  // Reads a file as a frame: copies it only when `size` (the buffer's capacity) holds it and
  // reports the size in `size`; false when the file cannot be read or the buffer is too small.
  // A null buffer only checks that the file loads.
  virtual bool ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) = 0;
  // Reads a file's size: width, height and frame size; false when the file cannot be read.
  virtual bool ReadImageHeader(const std::string& file) = 0;

  void ScanFolder();
  void GetFirstLast();

  std::string fixedExtension_;
  std::map<int32_t, std::string> fileNumbers_;  // number in the file name -> file name
  std::map<int32_t, std::string> files_;        // frame number -> file name
  std::unique_ptr<TagUser> tag_;
};

class ConverterFromBmp : public ConverterFromSeq {
 public:
  explicit ConverterFromBmp(std::string baseName);

 protected:
  bool ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) override;
  bool ReadImageHeader(const std::string& file) override;
};

// JPEG files; a file of two fields (two images back to back) is one frame of twice the field
// height.
class ConverterFromJpeg : public ConverterFromSeq {
 public:
  explicit ConverterFromJpeg(std::string baseName);

 protected:
  bool ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) override;
  bool ReadImageHeader(const std::string& file) override;
};

// Uncompressed TIFF files; the orientation tag signs the bitmap's width and height.
class ConverterFromTiff : public ConverterFromSeq {
 public:
  explicit ConverterFromTiff(std::string baseName);

 protected:
  bool ReadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) override;
  bool ReadImageHeader(const std::string& file) override;
};

// Largest image file a sequence source reads whole, and the largest frame it hands out.
inline constexpr uint64_t kLargestImageFile = uint64_t{1} << 30;

}  // namespace pkvdconv
