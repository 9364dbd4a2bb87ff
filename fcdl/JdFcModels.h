#pragma once
// The JD-series converters of a conversion while downloading: JdFcSDC develops through the
// conversion library's JdSDCFc on the processor, JdFcGPU through its JdGPUFc on the graphics
// card; each model class only fixes its header object and raw frame buffer.
//
//   class                        header        frame buffer          back end
//   T3FcSDC / T3FcGPU            JdPkvHed      T3PkvFrmBuf           processor / card
//   T4FcSDC / T4FcGPU            JdPkvHed      T4PkvFrmBuf           processor / card
//   Jd6KFcSDC / Jd6KFcGPU        JdPkvHed      Jd6KPkvFrmBuf         processor / card
//   JdPenFcSDC                   JdQNuPkvHed   JdZr5QnPkvFrmBuf      processor only
//   ZR5Qn3FcSDC / Zr5Qn3FcGPU    JdPkvHed      JdZr5Qn3PkvFrmBuf     processor / card
//   Zr5QsFcSDC / Zr5QsFcGPU      JdPkvHed      JdZr5QsPkvFrmBuf      processor / card
//
// The demosaic request comes from the object's own conversion type (2, 4: 0; 5, 7: 1; 6, 8:
// 2; others -1, the library's default).

#include <cstdint>
#include <memory>

#include "fcdl/PkvFcBase.h"

namespace fcdl {

// ---- the models' raw frame buffers (10 bits a pixel) ----
class T3PkvFrmBuf : public CPkvFrmBuf {
 public:
  T3PkvFrmBuf() : CPkvFrmBuf(1280, 1024, 10, 0) {}
};
class T4PkvFrmBuf : public CPkvFrmBuf {
 public:
  T4PkvFrmBuf() : CPkvFrmBuf(1280, 1024, 10, 0) {}
};
class Jd6KPkvFrmBuf : public CPkvFrmBuf {
 public:
  Jd6KPkvFrmBuf() : CPkvFrmBuf(512, 512, 10, 0) {}
};
class JdZr5QnPkvFrmBuf : public CPkvFrmBuf {
 public:
  JdZr5QnPkvFrmBuf() : CPkvFrmBuf(512, 242, 10, 0) {}
};
class JdZr5Qn3PkvFrmBuf : public CPkvFrmBuf {
 public:
  JdZr5Qn3PkvFrmBuf() : CPkvFrmBuf(640, 480, 10, 0) {}
};
class JdZr5QsPkvFrmBuf : public CPkvFrmBuf {
 public:
  JdZr5QsPkvFrmBuf() : CPkvFrmBuf(640, 512, 10, 0) {}
};

// The demosaic request of a conversion type.
int DemosaicRequestOf(int32_t fcType);

class JdFcSDC : public CFcSDC {
 public:
  using CFcSDC::CFcSDC;
  // JdSDCFc over the header's sections, the header word at 34, init.
  void CreateConverter() override;
};

class JdFcGPU : public CFcGPU {
 public:
  using CFcGPU::CFcGPU;
  // JdGPUFc over the header's sections, the header word at 34, init; a failure is traced and
  // passed on.
  void CreateConverter() override;
};

#define FCDL_JD_MODEL(Class, Base, Header, Buffer, Code)                                               \
  class Class : public Base {                                                                           \
   public:                                                                                              \
    Class(const FcConvParams& params, int16_t rotation, int16_t flip)                                   \
        : Base(params, std::make_unique<Header>(), std::make_unique<Buffer>(), rotation, flip, Code) {} \
  };

FCDL_JD_MODEL(T3FcSDC, JdFcSDC, JdPkvHed, T3PkvFrmBuf, 1)
FCDL_JD_MODEL(T4FcSDC, JdFcSDC, JdPkvHed, T4PkvFrmBuf, 5)
FCDL_JD_MODEL(Jd6KFcSDC, JdFcSDC, JdPkvHed, Jd6KPkvFrmBuf, 2)
FCDL_JD_MODEL(JdPenFcSDC, JdFcSDC, JdQNuPkvHed, JdZr5QnPkvFrmBuf, 4)
FCDL_JD_MODEL(ZR5Qn3FcSDC, JdFcSDC, JdPkvHed, JdZr5Qn3PkvFrmBuf, 9)
FCDL_JD_MODEL(Zr5QsFcSDC, JdFcSDC, JdPkvHed, JdZr5QsPkvFrmBuf, 1)
FCDL_JD_MODEL(T3FcGPU, JdFcGPU, JdPkvHed, T3PkvFrmBuf, 1)
FCDL_JD_MODEL(T4FcGPU, JdFcGPU, JdPkvHed, T4PkvFrmBuf, 5)
FCDL_JD_MODEL(Jd6KFcGPU, JdFcGPU, JdPkvHed, Jd6KPkvFrmBuf, 2)
FCDL_JD_MODEL(Zr5Qn3FcGPU, JdFcGPU, JdPkvHed, JdZr5Qn3PkvFrmBuf, 9)
FCDL_JD_MODEL(Zr5QsFcGPU, JdFcGPU, JdPkvHed, JdZr5QsPkvFrmBuf, 1)

#undef FCDL_JD_MODEL

}  // namespace fcdl
