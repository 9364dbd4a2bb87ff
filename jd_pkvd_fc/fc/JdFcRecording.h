#pragma once
// A JD recording opened for conversion: the file reader's front end with its section objects,
// the converter's views of them, the stored frames, and the choice of converter by conversion
// class (classes 0 and 1 the processor converter, 2, 5 and 6 the Develix converter with
// interpolation type 0, 1 and 2). It stands in for the conversion server's factory for JD
// recordings until that exists.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "jd_pkvd_fc/fc/FcSections.h"

namespace jd_pkvd_fc {

class BaseFc;
class JdIPKVD;

// The converter for a conversion class, initialised; classes without a JD converter here are
// refused with BaseFcException "not support conversion class." (3000 + class, 3999 above 8).
std::unique_ptr<BaseFc> CreateJdConverter(const FcSections& sections, int conversionClass);

class JdFcRecording {
 public:
  // Opens the file; the reader's exceptions pass on. A file of another family is refused
  // with ulvoException 213 "Not support Device Type!". `colorKind` 1 marks a monochrome camera.
  explicit JdFcRecording(const std::string& path, int colorKind = 2);
  ~JdFcRecording();
  JdFcRecording(const JdFcRecording&) = delete;
  JdFcRecording& operator=(const JdFcRecording&) = delete;

  FcSections Sections() const { return sections_; }
  // The stored frame (valid until the next read).
  std::span<const uint8_t> ReadFrame(int16_t block, int32_t frame);
  std::unique_ptr<BaseFc> CreateConverter(int conversionClass) const;

 private:
  std::unique_ptr<JdIPKVD> reader_;
  std::unique_ptr<FcPlay> play_;
  std::unique_ptr<FcFsz> fsz_;
  std::unique_ptr<FcDefect> defect_;
  FcSections sections_;
};

}  // namespace jd_pkvd_fc
