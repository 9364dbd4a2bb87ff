// The wave-input check of a single parameter change: the setting dialogs ask it after they sent
// a value and show the warning text when the new setting rules out the waveform input.
#include <cstdlib>
#include <string>

#include "pelmora/cambar/CameraCheckTexts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/cambar/ZeloBarMessages.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

using namespace cambar;

namespace {

constexpr int kWaveInputJdTrigger = 2020;
constexpr int kWaveInputJdBlocks = 2047;
constexpr int kWaveInputQvMultiBlock = 2034;
constexpr int kWaveInputQvRecMethod = 2038;

bool WaveInputBurstOrMulti(const std::string& mode) {
  return mode.find("BURST") != std::string::npos || mode.find("MULTI") != std::string::npos;
}

}  // namespace

bool CZeloBar::CheckWaveInputParam(CDevCtlDoc* doc, int paramId) {
  if (doc == nullptr || !IsAcqInUse()) return true;
  switch (doc->GetDocType()) {
    case kDocTypeJd:
      if (paramId != kWaveInputJdTrigger && paramId != kWaveInputJdBlocks) return true;
      // The block count of the recording mode (2047); "---" without a camera reads as 0.
      if (std::atoi(doc->GetMultiBlockCountText().c_str()) >= 2) return false;
      return !WaveInputBurstOrMulti(doc->GetRecMethodText());
    case kDocTypeQv:
      if (paramId != kWaveInputQvMultiBlock && paramId != kWaveInputQvRecMethod) return true;
      return !WaveInputBurstOrMulti(doc->GetRecMethodText());
    default:
      return true;
  }
}

int CZeloBar::GetWaveInputWarningText(int paramId, std::string& text) {
  return FormatWaveInputRefusal(paramId, text);
}

}  // namespace pelmora
