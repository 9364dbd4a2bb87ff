#pragma once
// The information text of one conversion output: file type, output frame rate, the
// conversion range and how the recording's blocks map onto output frames, the recording list
// in output frame numbers, the format lines of the output kind, the white-balance frame and
// the shutter. It is written beside the output, kept in an AVI file's text stream and quoted
// in the "; File Information" block of the recorded-file information text.
//
// Output frame numbers follow the pass rate (FcConvPps): a range's first output frame is the
// first one at or after its first recorded frame.

#include <memory>
#include <string>

#include "fcdl/PkvHedBuf.h"
#include "fcdl/TextSources.h"

namespace fcdl {

// What the writer adds to the text.
struct OutputInfo {
  std::string codecDescription;  // description of FcAviFcc (AVI outputs)
};

class CCreatePropety {
 public:
  CCreatePropety() = default;
  virtual ~CCreatePropety() = default;
  CCreatePropety(const CCreatePropety&) = delete;
  CCreatePropety& operator=(const CCreatePropety&) = delete;

  // The whole text, with the "File T0" lines. `header` must be complete.
  virtual std::string CreateText(const std::string& extension, const CPkvHedBuf& header,
                                 const FcTextParams& params, const OutputInfo& output);
  // The text of the recorded-file information's "; File Information" block: no "File T0"
  // lines.
  std::string CreateFileInfoText(const std::string& extension, const CPkvHedBuf& header,
                                 const FcTextParams& params, const OutputInfo& output);

  // The lines of the output kind; empty lines are left out.
  virtual std::string FormatLine1(const FcTextParams& params, const OutputInfo& output);
  virtual std::string FormatLine2(const FcTextParams& params);
  virtual std::string FormatLine3(const FcTextParams& params);
  virtual std::string WbFrameLine(const CPkvHedBuf& header, const FcTextParams& params);

  // The single lines, without their line end.
  static std::string FileTypeLine(const std::string& extension);
  static std::string FrameRateLine(const CPkvHedBuf& header, const FcTextParams& params);
  static std::string ConversionRangeLine(const CPkvHedBuf& header, const FcTextParams& params);
  static std::string BlockInfoLine(const CPkvHedBuf& header, const FcTextParams& params);
  static std::string FileT0Line(const CPkvHedBuf& header);
  // The recording list in output frame numbers; carries its own line ends.
  static std::string RecordingList(const CPkvHedBuf& header, const FcTextParams& params);
  static std::string ShutterLine(const CPkvHedBuf& header);

 private:
  std::string Make(const std::string& extension, const CPkvHedBuf& header, const FcTextParams& params,
                   const OutputInfo& output, bool withT0);
};

// AVI outputs: codec, handler and quality.
class CCreateAviProp : public CCreatePropety {
 public:
  std::string FormatLine1(const FcTextParams& params, const OutputInfo& output) override;
  std::string FormatLine2(const FcTextParams& params) override;
  std::string FormatLine3(const FcTextParams& params) override;
};

// JPEG sequences: quality.
class CCreateJpegProp : public CCreatePropety {
 public:
  std::string FormatLine3(const FcTextParams& params) override;
};

// The builder of an output kind (FcFileType): AVI kinds CCreateAviProp, JPEG CCreateJpegProp,
// the others CCreatePropety.
std::unique_ptr<CCreatePropety> MakePropetyBuilder(int32_t fileType);

// The information text written beside an output of `params.FcFileType`, with the extension of
// that kind when `extension` is empty.
std::string OutputInformationText(const CPkvHedBuf& header, const FcTextParams& params,
                                  const OutputInfo& output, const std::string& extension = {});

}  // namespace fcdl
