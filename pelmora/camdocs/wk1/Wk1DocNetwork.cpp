// The WK-1's network settings: the camera's network text (G_ETHCFG) holds three blank-separated
// fields, the second of them two parts separated by "/". The camera takes a new setting as the
// second and third field alone ("part/part field").
#include <string>
#include <vector>

#include "pelmora/camdocs/wk1/Wk1Doc.h"

namespace pelmora {
namespace {

// The non-empty pieces of a text between separators (a run of separators counts as one).
std::vector<std::string> Wk1SplitPieces(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  for (char c : text) {
    if (c == separator) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

// A text that would change the fields of the text sent: empty, or holding a blank or "/".
bool Wk1IsNetworkPiece(const std::string& text) {
  return !text.empty() && text.find_first_of(" /") == std::string::npos;
}

}  // namespace

bool CWK1Doc::GetNetworkSettings(WK1NetworkSettings& out) {
  std::string text;
  if (IsCameraConnected()) {
    InquireParam(wk1id::kNetwork, std::string());
    text = GetParamText(wk1id::kNetwork);
  }
  if (text.empty()) return false;
  const std::vector<std::string> fields = Wk1SplitPieces(text, ' ');
  if (fields.size() != 3) return false;
  const std::vector<std::string> parts = Wk1SplitPieces(fields[1], '/');
  if (parts.size() < 2) return false;
  out.texts = {fields[0], parts[0], parts[1], fields[2]};
  return true;
}

int CWK1Doc::SetNetworkSettings(const WK1NetworkSettings& settings) {
  const auto& t = settings.texts;
  if (!IsCameraConnected() || !Wk1IsNetworkPiece(t[1]) || !Wk1IsNetworkPiece(t[2]) ||
      t[3].empty() || t[3].find(' ') != std::string::npos)
    return 0;
  const std::string wanted = t[1] + "/" + t[2] + " " + t[3];
  InquireParam(wk1id::kNetwork, std::string());
  const std::string text = GetParamText(wk1id::kNetwork);
  if (text.empty()) return 0;
  const std::vector<std::string> fields = Wk1SplitPieces(text, ' ');
  // A camera text of fewer fields cannot be compared: nothing is sent.
  if (fields.size() < 3) return 0;
  if (wanted == fields[1] + " " + fields[2]) return 1;
  return SetParamText(wk1id::kNetwork, wanted);
}

}  // namespace pelmora
