// The wave-input check of a single parameter change: the setting dialogs ask it after they sent
// a value and show the warning text when the new setting rules out the waveform input.
#include <string>

#include "pelmora/cambar/CameraCheckTexts.h"
#include "pelmora/cambar/ZeloBar.h"
#include "pelmora/devdoc/DevCtlDoc.h"

namespace pelmora {

// The bar's record-mode rule decides: a JD camera's trigger timing (2020) and block count
// (2047) with two or more blocks or a BURST or MULTI mode, a QV camera's multi-block (2034) and
// recording mode (2038) with a BURST or MULTI mode; only while wave input is in use.
bool CZeloBar::CheckWaveInputParam(CDevCtlDoc* doc, int paramId) { return CheckAcqRecordMode(doc, paramId) != 0; }

int CZeloBar::GetWaveInputWarningText(int paramId, std::string& text) {
  return FormatWaveInputRefusal(paramId, text);
}

}  // namespace pelmora
