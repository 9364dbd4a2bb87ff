#include "pelmora/shell/QuorvelApp.h"

#include "common/RangeCheckValues.h"
#include "pelmora/shell/OpenCameraDocs.h"

namespace pelmora {

bool CQuorvelApp::SaveOptions(std::string* error) {
  std::string reason;
  const bool written = WriteOptionsAtExit(options, &errorLog, &reason);
  if (error) *error = reason;
  return written;
}

bool CQuorvelApp::GetTypeColours(const std::string& name, std::array<ColorRef, 5>& colours) const {
  return pelmora::GetTypeColours(options.modeColors, name, colours);
}

std::optional<ColorRef> CQuorvelApp::ParseColorText(const std::string& text) { return pelmora::ParseColorText(text); }

void CQuorvelApp::MakeWaveFileName(std::string& name, const std::string& folder, const std::string& timeText) {
  name = pelmora::MakeWaveFileName(folder, timeText);
}

std::string CQuorvelApp::FindCameraTableFile(bool debug) const {
  return pelmora::FindCameraTableFile(config_.programFolder, debug);
}

void CQuorvelApp::FormatTime(double seconds, std::string& text) const {
  text = fineTimeDisplay != 0 ? FormatTimeOrDashFine(seconds) : FormatTimeOrDash(seconds);
}

}  // namespace pelmora
