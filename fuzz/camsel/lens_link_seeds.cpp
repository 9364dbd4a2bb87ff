// Lens-control messages: INIT, AUX with words, AUX alone, other commands, a word over the
// limit, control characters, a text without its NUL and a message over the size limit.

#include <string>
#include <utility>

#include "fuzz/common/FuzzSeeds.h"
#include "pelmora/camdocs/camsel/LensLinkText.h"

namespace {
fuzz::Seed LensSeed(std::string name, const std::string& text) {
  return {std::move(name), std::vector<uint8_t>(text.begin(), text.end())};
}
}  // namespace

std::vector<fuzz::Seed> fuzz::Seeds() {
  using namespace std::string_literals;
  return {
      LensSeed("init", "INIT\0"s),
      LensSeed("aux_two", "AUX A B\0"s),
      LensSeed("aux_alone", "AUX\0"s),
      LensSeed("aux_blanks", "AUX  F2.8 \0"s),
      LensSeed("other", "LENS 1\0"s),
      LensSeed("long_word", "AUX " + std::string(pelmora::kLensLinkMaxWord + 1, 'w') + "\0"s),
      LensSeed("control", "\x01\x02INIT\0"s),
      LensSeed("no_nul", "AUX Z"s),
      LensSeed("oversized", std::string(pelmora::kLensLinkMaxMessage + 1, 'x')),
  };
}
