// Feeds arbitrary bytes as a lens-control message to ParseLensLinkMessage. A message over the
// size limit is refused whole; otherwise the text is the bytes up to the first NUL, INIT and
// AUX are told by the first word only, and every word an AUX command hands on is a valid port
// word; a refused AUX command hands on none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pelmora/camdocs/camsel/LensLinkText.h"

namespace {
void CheckLensLink(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pelmora::LensCommand command = pelmora::ParseLensLinkMessage(bytes);
  if (size > pelmora::kLensLinkMaxMessage) {
    CheckLensLink(command.kind == pelmora::LensCommandKind::kRefused && command.words.empty());
    return 0;
  }
  CheckLensLink(command.text == bytes.substr(0, bytes.find('\0')));
  switch (command.kind) {
    case pelmora::LensCommandKind::kInit:
      CheckLensLink(command.text.find("INIT") != std::string::npos && command.words.empty());
      break;
    case pelmora::LensCommandKind::kAux:
      CheckLensLink(command.text.find("AUX") != std::string::npos);
      for (const std::string& word : command.words) CheckLensLink(pelmora::IsValidAuxWord(word));
      break;
    case pelmora::LensCommandKind::kRefused:
      CheckLensLink(command.words.empty() && !command.refusal.empty());
      break;
    case pelmora::LensCommandKind::kIgnored:
      CheckLensLink(command.words.empty());
      break;
  }
  return 0;
}
