// The WK-1's network settings, read and written through the camera's network text.
#include <string>

#include "pelmora/camdocs/wk1/Wk1Doc.h"

namespace pelmora {

bool CWK1Doc::GetNetworkSettings(WK1NetworkSettings& out) {
  std::string text;
  if (IsCameraConnected()) {
    InquireParam(wk1id::kNetwork, std::string());
    text = GetParamText(wk1id::kNetwork);
  }
  return !text.empty() && ParseWk1NetworkText(text, out);
}

int CWK1Doc::SetNetworkSettings(const WK1NetworkSettings& settings) {
  std::string wanted;
  if (!IsCameraConnected() || !FormatWk1NetworkText(settings, wanted)) return 0;
  InquireParam(wk1id::kNetwork, std::string());
  const std::string text = GetParamText(wk1id::kNetwork);
  std::string current;
  // A camera text of fewer fields cannot be compared: nothing is sent.
  if (text.empty() || !CurrentWk1NetworkText(text, current)) return 0;
  if (wanted == current) return 1;
  return SetParamText(wk1id::kNetwork, wanted);
}

}  // namespace pelmora
