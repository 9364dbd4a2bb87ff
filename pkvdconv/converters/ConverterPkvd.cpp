#include "pkvdconv/converters/ConverterPkvd.h"

#include "ulvolib/Utility/DebugOutput.h"

namespace pkvdconv {

bool ConverterPkvd::Start() {
  ulvo::DebugOutput("ConverterPkvd::Start: the recorded-file copy is not available\n");
  return false;
}

}  // namespace pkvdconv
