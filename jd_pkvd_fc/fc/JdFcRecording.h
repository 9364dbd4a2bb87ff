#pragma once
// A JD recording opened for conversion: FcRecording limited to the JD family, with the
// converter's section views for callers that build converters themselves.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/fc/FcRecording.h"
#include "jd_pkvd_fc/fc/FcSections.h"

namespace jd_pkvd_fc {

class JdFcRecording : public FcRecording {
 public:
  // Opens the file; the reader's exceptions pass on. A file of another family is refused
  // with ulvoException 213 "Not support Device Type!". `colorKind` 0 takes the recorded colour
  // kind, any other value is the kind the converters take (1 a monochrome camera).
  explicit JdFcRecording(const std::string& path, int colorKind = 0);
  ~JdFcRecording() override;

  FcSections Sections() const { return sections_; }

 private:
  std::unique_ptr<FcPlay> play_;
  std::unique_ptr<FcFsz> fsz_;
  std::unique_ptr<FcDefect> defect_;
  FcSections sections_;
};

}  // namespace jd_pkvd_fc
