#pragma once
// The F2 family's converters: the JD processor converter with the F2 choice of decompressor
// (the one-byte F2 coding for "qva0" recorders, whose black level also becomes the correction's
// black offset; otherwise the T4 or the packed 10-bit coding), and its Develix form, which
// serves "qva0" recorders only.

#include "jd_pkvd_fc/fc/JdFc.h"
#include "jd_pkvd_fc/fc/SDCFc.h"

namespace jd_pkvd_fc {

class F2Fc : public JdFc {
 public:
  F2Fc(const FcSections& sections, int conversionClass) : JdFc(sections, conversionClass, 1) {}

  void init() override;
  // Device type "qva0".
  bool IsF2Coding() const;
};

class F2SDCFc : public SDCFc<F2Fc> {
 public:
  // Loads Develix; BaseFcException 210 when it cannot be loaded.
  F2SDCFc(const FcSections& sections, int interpolateType);

  // Throws BaseFcException 213 for a recorder other than "qva0".
  void init() override;
  void SetImage(std::span<const uint8_t> frame) override;
};

}  // namespace jd_pkvd_fc
