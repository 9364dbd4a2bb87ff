#pragma once
// The information-text provider of a conversion: makes the output writers' builders from the
// information-text classes (CCreatePropety for plain sequences, CCreateAviProp for AVI
// outputs, CCreateJpegProp for JPEG sequences), bound to the conversion's recording header and
// settings. The codec description of AVI outputs is the writers' own (CodecDescription).
//
//   auto writer = MakeFcDst(dstParams, w, h, MakeOutputInfoProvider(header, textParams));
//   ...
//   writer->WriteInfoText();  // the builder's text beside the output

#include "fcdl/CreatePropety.h"
#include "fcdl/FcDstInfoText.h"

namespace fcdl {

// The builder the writer owns; the conversion reaches the text classes' other operations
// (CreateFileInfoText, the single lines) through Propety().
class OutputInfoText : public FcDstInfoTextBuilder {
 public:
  OutputInfoText(std::unique_ptr<CCreatePropety> builder, const CPkvHedBuf& header, FcTextParams params);
  std::string CreateText(const std::string& extension) override;
  CCreatePropety& Propety() { return *m_builder; }
  const OutputInfo& Output() const { return m_output; }

 private:
  std::unique_ptr<CCreatePropety> m_builder;
  const CPkvHedBuf& m_header;
  FcTextParams m_params;
  OutputInfo m_output;
};

// `header` must outlive every builder made (the converter owns both).
FcDstInfoTextProvider MakeOutputInfoProvider(const CPkvHedBuf& header, const FcTextParams& params);

}  // namespace fcdl
