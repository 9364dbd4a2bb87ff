#pragma once
// The "[CONV_PARAM]" section that ends the recorded-file information text of a JD conversion:
// how the recording was converted (output size and cut-out, superimposition switches, frame
// range, output format and codec, colour settings, white-balance gains), one "key=value" line
// each, with the keys and value forms of the conversion-parameter file, so that the section
// reads back as conversion parameters.
//
// The three white-balance lines take exactly 128 characters together (spaces after the green
// gain), so an AVI text stream holding the text can be rewritten in place with new gains.

#include <string>
#include <utility>
#include <vector>

#include "fcdl/TextSources.h"

namespace fcdl {

class cnv_prms_str {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };

  explicit cnv_prms_str(const ConvTextSources& sources) : sources_(sources) {}
  virtual ~cnv_prms_str() = default;

  // "[CONV_PARAM]\n", then "key=value\n" per entry; the range block (key BEGIN_FRAME or
  // BEG_TIME) stands without a key of its own, its lines followed by an empty one.
  std::string Text() const;
  const std::vector<Entry>& Entries() const { return entries_; }

 protected:
  void Add(std::string key, std::string value) { entries_.push_back({std::move(key), std::move(value)}); }

  const ConvTextSources& sources_;
  std::vector<Entry> entries_;
};

// The list of the JD series, filled on construction. The sources' header must be complete.
class jdcnv_prms_str : public cnv_prms_str {
 public:
  static constexpr size_t kWhiteBalanceBlock = 128;

  explicit jdcnv_prms_str(const ConvTextSources& sources);

  // The frame range lines by the recording's range kind (each line ends with "\n").
  std::string RangeBlock() const;
};

}  // namespace fcdl
