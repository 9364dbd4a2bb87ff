// Writes arbitrary value texts into the controller's parameters in any state, line by line
// (each line: a byte choosing the id, a byte choosing the state, then the text), and reads
// every parameter back. A refusal is one of the parameter table's failures; whatever was
// accepted keeps the frame ranges and the play position inside the camera memory, the trigger
// selections at 0 to 3, and every read answering.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/voka_ctrl/ParamHost.h"
#include "voka_ctrl/VokaErrors.h"

namespace {

using namespace voka_ctrl;

constexpr size_t kIds = sizeof fuzz::kParamIds / sizeof fuzz::kParamIds[0];
constexpr size_t kMaxLines = 16;

void Check(const CV4ParamData& d) {
  if (d.plyBeg > d.plyEnd || d.plyEnd > kLastMemoryFrame) std::abort();
  if (d.saveBeg > d.saveEnd || d.saveEnd > kLastMemoryFrame) std::abort();
  if (d.playPosition > kLastMemoryFrame) std::abort();
  for (const CV4* set : {static_cast<const CV4*>(&d.rec), static_cast<const CV4*>(&d.play)})
    if (set->trgSel < CV4::kStart || set->trgSel > CV4::kCustom) std::abort();
  if (d.rec.GainSelect() > 2) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::ParamHost host;
  host.data.play.trgSel = CV4::kCenter;
  const std::string input(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  for (size_t line = 0; line < kMaxLines && at + 2 <= input.size(); ++line) {
    size_t end = input.find('\n', at + 2);
    if (end == std::string::npos) end = input.size();
    const int id = fuzz::kParamIds[static_cast<uint8_t>(input[at]) % kIds];
    const int mode = static_cast<uint8_t>(input[at + 1]) % 8;
    const std::string text = input.substr(at + 2, end - at - 2);
    try {
      CVokaParamTable::Set(id, host, text, mode);
    } catch (const VokaIllegalParam&) {
    } catch (const VokaParamNotSupport&) {
    } catch (const VokaModeError&) {
    }
    Check(host.data);
    at = end + 1;
  }
  for (int id : fuzz::kParamIds) {
    try {
      CVokaParamTable::Read(id, host);
    } catch (const VokaParamNotSupport&) {
      if (id != 1557) std::abort();
    }
  }
  return 0;
}
