#include "pelmora/cambar/AutoSeqStepLine.h"

namespace pelmora {

std::string AutoSeqStepLine(int type, bool ok) {
  struct StepRow {
    const char* text;
    int okCode;
    bool errorText;
    int errorCode;
  };
  static constexpr StepRow kSteps[] = {
      {"All View", 8, true, 14},      {"All Arm", 9, true, 15},     {"RecEnd Waiting... ", 11, false, 11},
      {"Trigger Input Waiting... ", 10, false, 10}, {"Save Start", 10, true, 16}, {"Save End", 11, false, 11},
  };
  if (type < 3 || type > 8) return {};
  const StepRow& row = kSteps[type - 3];
  std::string text = row.text;
  if (!ok && row.errorText) text += " Error ";
  return text + " [" + std::to_string(ok ? row.okCode : row.errorCode) + "]";
}

}  // namespace pelmora
