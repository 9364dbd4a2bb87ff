// The choice of JD converter by conversion class.
#include "jd_pkvd_fc/fc/JdFc.h"
#include "jd_pkvd_fc/fc/JdFcRecording.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"

namespace jd_pkvd_fc {

std::unique_ptr<BaseFc> CreateJdConverter(const FcSections& sections, int conversionClass) {
  std::unique_ptr<BaseFc> fc;
  switch (conversionClass) {
    case 0:
    case 1: fc = std::make_unique<JdFc>(sections, conversionClass, 1); break;
    case 2: fc = std::make_unique<JdSDCFc>(sections, 0, 1); break;
    case 5: fc = std::make_unique<JdSDCFc>(sections, 1, 1); break;
    case 6: fc = std::make_unique<JdSDCFc>(sections, 2, 1); break;
    default:
      throw BaseFcException("JdFcRecording", __LINE__,
                            conversionClass > 8 || conversionClass < 0 ? 3999 : 3000 + conversionClass,
                            0, "not support conversion class.");
  }
  fc->serverClass = static_cast<int16_t>(conversionClass);
  fc->init();
  return fc;
}

std::unique_ptr<BaseFc> JdFcRecording::CreateConverter(int conversionClass) const {
  return CreateJdConverter(sections_, conversionClass);
}

}  // namespace jd_pkvd_fc
