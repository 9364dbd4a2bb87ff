#include "pelmora/camdocs/wk1/Wk1NetworkText.h"

namespace pelmora {
namespace {

bool Wk1IsNetworkPiece(const std::string& text, const char* refused) {
  return !text.empty() && text.find_first_of(refused) == std::string::npos;
}

}  // namespace

std::vector<std::string> SplitWk1Pieces(const std::string& text, char separator) {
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

bool ParseWk1NetworkText(const std::string& text, WK1NetworkSettings& out) {
  const std::vector<std::string> fields = SplitWk1Pieces(text, ' ');
  if (fields.size() != 3) return false;
  const std::vector<std::string> parts = SplitWk1Pieces(fields[1], '/');
  if (parts.size() < 2) return false;
  out.texts = {fields[0], parts[0], parts[1], fields[2]};
  return true;
}

bool FormatWk1NetworkText(const WK1NetworkSettings& settings, std::string& out) {
  const auto& t = settings.texts;
  if (!Wk1IsNetworkPiece(t[1], " /") || !Wk1IsNetworkPiece(t[2], " /") || !Wk1IsNetworkPiece(t[3], " "))
    return false;
  out = t[1] + "/" + t[2] + " " + t[3];
  return true;
}

bool CurrentWk1NetworkText(const std::string& text, std::string& out) {
  const std::vector<std::string> fields = SplitWk1Pieces(text, ' ');
  if (fields.size() < 3) return false;
  out = fields[1] + " " + fields[2];
  return true;
}

}  // namespace pelmora
