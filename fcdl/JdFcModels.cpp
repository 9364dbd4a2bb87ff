#include "fcdl/JdFcModels.h"

#include "jd_pkvd_fc/fc/ConverterFactory.h"
#include "jd_pkvd_fc/fc/JdGPUFc.h"
#include "jd_pkvd_fc/fc/JdSDCFc.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

int DemosaicRequestOf(int32_t fcType) { return jd_pkvd_fc::InterpolateTypeOfClass(fcType); }

void JdFcSDC::CreateConverter() {
  const jd_pkvd_fc::FcSections sections = MakeLibrarySections();
  AdoptConverter(std::make_unique<jd_pkvd_fc::JdSDCFc>(sections, DemosaicRequestOf(params_.FcType),
                                                        static_cast<int>(params_.FcRGBMatrix)));
}

void JdFcGPU::CreateConverter() {
  try {
    const jd_pkvd_fc::FcSections sections = MakeLibrarySections();
    AdoptConverter(std::make_unique<jd_pkvd_fc::JdGPUFc>(sections, params_.FcType, static_cast<int>(params_.FcRGBMatrix),
                                                          DemosaicRequestOf(params_.FcType)));
  } catch (const ulvo::ulvoException& e) {
    ulvo::DebugOutput(" ulvo Exception occured. Error = %d (%s), OS Error = %d, File = %s, Line = %d\n", e.code,
                      e.message.c_str(), e.osError, e.file ? e.file : "", e.line);
    throw;
  } catch (...) {
    ulvo::DebugOutput("JdFcGPU::_open() Exception occured catch(...)\n");
    throw;
  }
}

}  // namespace fcdl
