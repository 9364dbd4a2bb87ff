#include "jd_pkvd_fc/pkvd/src/PlayRecords.h"

#include "jd_pkvd_fc/pkvd/FszSections.h"
#include "jd_pkvd_fc/pkvd/GenSections.h"

namespace jd_pkvd_fc::detail {
namespace {
const SectionRecord& Empty() {
  static const SectionRecord empty;
  return empty;
}
}  // namespace

const SectionRecord& GenRecordOf(const BaseGen* gen) {
  if (const auto* r = dynamic_cast<const RecordGen*>(gen)) return r->GetRecord();
  return Empty();
}

const SectionRecord& FszRecordOf(const BaseFsz* fsz) {
  if (const auto* r = dynamic_cast<const GnFsz*>(fsz)) return r->GetRecord();
  return Empty();
}

}  // namespace jd_pkvd_fc::detail
