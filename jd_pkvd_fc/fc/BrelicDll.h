#pragma once
// The binding of the Brelic board library ("Brelic.so"): its pcb_ exports fill the slots of the
// development-library binding that have the same meaning (library start and end, handles,
// white balance, settings, rectangle, defects), so the converters' setters reach the board as
// they reach Develix; the board-only exports (conversion of the packed frame, correction
// tables, alignment) get slots of their own. The colour-space function comes from Develix,
// loaded beside Brelic for it alone. Slots of Develix-only functions stay empty.

#include <string>

#include "brelic/Brelic.h"
#include "jd_pkvd_fc/fc/DevelixDll.h"
#include "platform/dynlib/dynlib.h"

namespace jd_pkvd_fc {

class BrelicDll : public DevelixDll {
 public:
  static constexpr const char* kLibraryName = "Brelic.so";
  static constexpr const char* kLoadError = "Brelic Load error!";
  static constexpr const char* kBoardLibraryName = "KTRB.so";
  static constexpr const char* kCloseCall = "pcb_close";
  static constexpr const char* kTermCall = "pcb_term";
  static constexpr const char* kGetLpfCall = "pcb_get_lpf";
  static constexpr const char* kSetLpfCall = "pcb_set_lpf";

  // The board's form of the sent-gains trace line: the 16.16 values in hexadecimal.
  void TraceSentGains(const int32_t gains[3]);

  // Develix beside Brelic (for the colour-space function), then Brelic.
  bool LoadBinding() override;
  void Bind() override;
  void Clear() override;
  // The first export the board converters call without testing that Brelic lacks.
  std::string MissingRequired() const;
  // Throws BaseFcException 218 ("not support <name>") when MissingRequired names one.
  void RefuseIncomplete() const;

  decltype(&::pcb_rd2dib) p_pcb_rd2dib = nullptr;
  decltype(&::pcb_get_fpn) p_pcb_get_fpn = nullptr;
  decltype(&::pcb_set_fpn) p_pcb_set_fpn = nullptr;
  decltype(&::pcb_get_fpn2) p_pcb_get_fpn2 = nullptr;
  decltype(&::pcb_set_fpn2) p_pcb_set_fpn2 = nullptr;
  decltype(&::pcb_get_lut) p_pcb_get_lut = nullptr;
  decltype(&::pcb_get_alignment) p_pcb_get_alignment = nullptr;
  decltype(&::pcb_set_alignment) p_pcb_set_alignment = nullptr;

  platform::dynlib::Library develix;
};

}  // namespace jd_pkvd_fc
