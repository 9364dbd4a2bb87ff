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
#include "zelov56/Util/FcParams.h"

namespace zelov56 {

class CPkvFcBase;
class Wk1PkvHed;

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

// The file-information items of the information text file: file type, output frame rate, the
// conversion ranges and the block summary in converted frame numbers (a conversion rate below
// the recording's thins them), and the T0 lines; burst and linear recordings have one range
// across their blocks and one T0 line. Items are separated by line feeds, the last has none.
class CCreatePropety {
 public:
  virtual ~CCreatePropety() = default;
  virtual std::string MakeText(const std::string& extension, const Wk1PkvHed& header, const CFcParams& params);

  static std::string FileTypeText(const std::string& extension);
  static std::string FrameRateText(const Wk1PkvHed& header, const CFcParams& params);
  static std::string ConversionRangeText(const Wk1PkvHed& header, const CFcParams& params);
  static std::string BlockInfoText(const Wk1PkvHed& header, const CFcParams& params);
  static std::string FileT0Text(const Wk1PkvHed& header);
};

// The same items for the AVI text stream: no T0 lines, every item ended by a line feed.
class CCreateChunkProp : public CCreatePropety {
 public:
  std::string MakeText(const std::string& extension, const Wk1PkvHed& header, const CFcParams& params) override;
};

// The file-information items of a converter's recording and writer (normal or chunk form).
std::string FileInformationText(const CPkvFcBase& converter, bool chunkForm);
// The whole information text of the conversion (CPkvCnvInfoWk): the recording's lines, its
// timing table, the file information and save table, then "[CONV_PARAM]".
std::string ConversionInfoText(const CPkvFcBase& converter, bool chunkForm);

}  // namespace zelov56
