#include "jd_pkvd_fc/fc/FcRecording.h"

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"

namespace jd_pkvd_fc {

FcRecording::FcRecording(const std::string& path, bool checkCrc)
    : reader_(std::make_unique<JdIPKVD>(path, checkCrc)), source_(ConverterSourceOf(*reader_)) {
  source_.inputDepth = &inputDepth_;
}

FcRecording::~FcRecording() = default;

std::span<const uint8_t> FcRecording::ReadFrame(int16_t block, int32_t frame) {
  const uint8_t* data = reader_->ReadFrame(block, frame);
  if (!data) return {};
  return {data, reader_->GetFrameBytes()};
}

std::unique_ptr<BaseFc> FcRecording::CreateConverter(int conversionClass) {
  return jd_pkvd_fc::CreateConverter(source_, conversionClass);
}

}  // namespace jd_pkvd_fc
