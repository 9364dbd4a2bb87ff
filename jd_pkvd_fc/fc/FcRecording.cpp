#include "jd_pkvd_fc/fc/FcRecording.h"

#include "jd_pkvd_fc/fc/BaseFc.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/RawCameraFile.h"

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

FcRawRecording::FcRawRecording(const std::string& path)
    : file_(std::make_unique<veyRowFile>(path)), source_(ConverterSourceOf(*file_)) {}

FcRawRecording::~FcRawRecording() = default;

std::span<const uint8_t> FcRawRecording::ReadFrame(uint32_t frame) {
  return {file_->GetFrame(frame), file_->GetFrameSize()};
}

std::unique_ptr<BaseFc> FcRawRecording::CreateConverter(int conversionClass) {
  return jd_pkvd_fc::CreateConverter(source_, conversionClass);
}

}  // namespace jd_pkvd_fc
