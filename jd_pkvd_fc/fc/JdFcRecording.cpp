#include "jd_pkvd_fc/fc/JdFcRecording.h"

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/JdPlay.h"
#include "ulvolib/Utility/ulvoException.h"

namespace jd_pkvd_fc {

JdFcRecording::JdFcRecording(const std::string& path, int colorKind) : FcRecording(path) {
  const ConverterSource& s = Source();
  const auto* play = dynamic_cast<const GnComPlay*>(s.play);
  const auto* fsz = dynamic_cast<const GnFsz*>(s.fsz);
  if (s.family != RecordingFamily::Jd || !s.gen || !play || !fsz)
    throw ulvo::ulvoException("JdFcRecording", __LINE__, 213, 0, "Not support Device Type!");
  Source().colorKind = colorKind;
  play_ = colorKind == 0 ? std::make_unique<JdFcPlay>(*play) : std::make_unique<JdFcPlay>(*play, colorKind);
  fsz_ = std::make_unique<GnFcFsz>(*fsz);
  if (const auto* defect = dynamic_cast<const GnDefect*>(s.defectList))
    defect_ = std::make_unique<GnFcDefect>(*defect);
  sections_.gen = s.gen;
  sections_.play = play_.get();
  sections_.dsp = s.dsp;
  sections_.fpn = s.fpn;
  sections_.fsz = fsz_.get();
  sections_.defectList = defect_.get();
}

JdFcRecording::~JdFcRecording() = default;

}  // namespace jd_pkvd_fc
