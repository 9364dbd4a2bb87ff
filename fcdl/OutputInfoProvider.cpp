#include "fcdl/OutputInfoProvider.h"

#include "fcdl/FcDst.h"

namespace fcdl {

OutputInfoText::OutputInfoText(std::unique_ptr<CCreatePropety> builder, const CPkvHedBuf& header, FcTextParams params)
    : m_builder(std::move(builder)), m_header(header), m_params(std::move(params)) {
  CodecDescription(m_params.FcAviFcc, m_output.codecDescription);
}

std::string OutputInfoText::CreateText(const std::string& extension) {
  return m_builder->CreateText(extension, m_header, m_params, m_output);
}

FcDstInfoTextProvider MakeOutputInfoProvider(const CPkvHedBuf& header, const FcTextParams& params) {
  // The grey AVI is written uncompressed whatever handler the node names (MakeFcDst), and its
  // text says so.
  FcTextParams bound = params;
  if (bound.FcFileType == 10) bound.FcAviFcc = kFourCcDib;
  return [&header, params = std::move(bound)](InfoTextForm form) -> std::unique_ptr<FcDstInfoTextBuilder> {
    std::unique_ptr<CCreatePropety> builder;
    switch (form) {
      case InfoTextForm::kAvi: builder = std::make_unique<CCreateAviProp>(); break;
      case InfoTextForm::kJpeg: builder = std::make_unique<CCreateJpegProp>(); break;
      case InfoTextForm::kPlain: builder = std::make_unique<CCreatePropety>(); break;
    }
    return std::make_unique<OutputInfoText>(std::move(builder), header, params);
  };
}

}  // namespace fcdl
