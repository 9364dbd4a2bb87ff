#include "pelmora/camdocs/camsel/LensLinkText.h"

#include "ulvolib/Utility/SplitStringEx.h"

namespace pelmora {

bool IsValidAuxWord(std::string_view word) {
  if (word.size() > kLensLinkMaxWord) return false;
  for (const char c : word) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 33 || u > 126) return false;
  }
  return true;
}

LensCommand ParseLensLinkMessage(std::string_view data) {
  LensCommand command;
  if (data.size() > kLensLinkMaxMessage) {
    command.kind = LensCommandKind::kRefused;
    command.refusal = "message of " + std::to_string(data.size()) + " bytes (at most " +
                      std::to_string(kLensLinkMaxMessage) + ")";
    return command;
  }
  const size_t end = data.find('\0');
  command.text = std::string(data.substr(0, end));
  std::vector<std::string> words;
  ulvo::SplitStringEx(words, command.text, ' ', '\0', false);
  if (words.empty()) return command;
  if (words.front() == "INIT") {
    command.kind = LensCommandKind::kInit;
    return command;
  }
  if (words.front() != "AUX") return command;
  for (size_t i = 1; i < words.size(); ++i) {
    if (!IsValidAuxWord(words[i])) {
      command.kind = LensCommandKind::kRefused;
      command.refusal = "word " + std::to_string(i) + " of " + std::to_string(words[i].size()) +
                        " bytes is no port word (at most " + std::to_string(kLensLinkMaxWord) +
                        " printable characters without blanks)";
      command.words.clear();
      return command;
    }
    command.words.push_back(words[i]);
  }
  command.kind = LensCommandKind::kAux;
  return command;
}

}  // namespace pelmora
