#pragma once
// The stored records behind the general-information and frame-size objects, for the time
// calculations that read them by offset. An object without such a record (or none at all)
// answers an empty record, whose every field reads 0.

#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/SectionRecord.h"

namespace jd_pkvd_fc::detail {

const SectionRecord& GenRecordOf(const BaseGen* gen);
const SectionRecord& FszRecordOf(const BaseFsz* fsz);

}  // namespace jd_pkvd_fc::detail
