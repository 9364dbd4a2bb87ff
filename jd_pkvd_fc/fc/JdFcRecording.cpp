#include "jd_pkvd_fc/fc/JdFcRecording.h"

#include "jd_pkvd_fc/pkvd/FpnSections.h"
#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

JdFcRecording::JdFcRecording(const std::string& path, int colorKind)
    : reader_(std::make_unique<JdIPKVD>(path, true)) {
  const auto* gen = dynamic_cast<const RecordGen*>(reader_->GetGen());
  const auto* play = dynamic_cast<const GnComPlay*>(reader_->GetPlay());
  const auto* fsz = dynamic_cast<const GnFsz*>(reader_->GetFsz());
  if (!gen || !play || !fsz)
    throw ulvo::ulvoException("JdFcRecording", __LINE__, 213, 0, "Not support Device Type!");
  play_ = std::make_unique<JdFcPlay>(*play, colorKind);
  fsz_ = std::make_unique<GnFcFsz>(*fsz);
  if (const auto* defect = dynamic_cast<const GnDefect*>(reader_->GetDefect()))
    defect_ = std::make_unique<GnFcDefect>(*defect);
  sections_.gen = gen;
  sections_.play = play_.get();
  sections_.dsp = reader_->GetDsp();
  sections_.fpn = reader_->GetFpn();
  sections_.fsz = fsz_.get();
  sections_.defectList = defect_.get();
}

JdFcRecording::~JdFcRecording() = default;

std::span<const uint8_t> JdFcRecording::ReadFrame(int16_t block, int32_t frame) {
  const uint8_t* data = reader_->ReadFrame(block, frame);
  if (!data) return {};
  return {data, reader_->GetFrameBytes()};
}

}  // namespace jd_pkvd_fc
