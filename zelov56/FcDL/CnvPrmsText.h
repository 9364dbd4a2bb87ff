#pragma once
// The information texts of a download with conversion. The conversion-parameter section
// "[CONV_PARAM]" (qvcnv_prms_str, rendered by fcdl's cnv_prms_str) says how the recording was
// converted: output size and cut-out, superimposition switches, frame range, output format and
// codec, the recording's picture settings and the colour converter's, the white-balance gains
// in a 128-character area (so that an AVI text stream can be rewritten in place), frame rate
// and sample format. The file-information items (file type, frame rate, conversion ranges,
// block summary, T0 lines) make its "; File Information" section.

#include <cstdint>
#include <string>

#include "fcdl/CnvPrmsStr.h"

namespace zelov56 {

class CPkvFcBase;

class qvcnv_prms_str : public fcdl::cnv_prms_str {
 public:
  static constexpr size_t kWhiteBalanceArea = 128;
  // The converter after Prepare.
  explicit qvcnv_prms_str(const CPkvFcBase& converter);
  // The value of "BEGIN_FRAME": one range, or one group of lines per block with frames.
  static std::string BlockRangeText(const CPkvFcBase& converter);

 private:
  fcdl::ConvTextSources none_;
};

// The output frame rate: the recording rate, at most FcConvPps when that is not 0.
int32_t OutputFrameRate(uint32_t recordRate, uint32_t convPps);

// The file-information items; the normal form ends with the T0 lines, the chunk form leaves
// them out and ends every item with a line feed.
std::string FileInformationText(const CPkvFcBase& converter, bool chunkForm);
// The whole information text of the conversion (CPkvCnvInfoWk): the recording's lines, its
// timing table, the file information and save table, then "[CONV_PARAM]".
std::string ConversionInfoText(const CPkvFcBase& converter, bool chunkForm);

}  // namespace zelov56
