#pragma once
// The messages of the lens-control link as they arrive from the lens-control program: a text
// ended by its NUL, words separated by single blanks. "INIT" starts the exchange, "AUX" with
// words sends each word to the selected camera's auxiliary port, anything else is ignored. A
// message is at most kLensLinkMaxMessage bytes and an auxiliary-port word at most
// kLensLinkMaxWord printable characters without blanks; anything beyond is refused.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pelmora {

inline constexpr size_t kLensLinkMaxMessage = 4096;  // bytes, the terminating NUL included
inline constexpr size_t kLensLinkMaxWord = 64;

enum class LensCommandKind { kIgnored, kInit, kAux, kRefused };

struct LensCommand {
  LensCommandKind kind = LensCommandKind::kIgnored;
  std::string text;                // the message's text (up to its first NUL)
  std::vector<std::string> words;  // "AUX": the words for the port, in order
  std::string refusal;             // kRefused: why
};

// Whether a word may go to the auxiliary port: printable characters (33 to 126), no more
// than kLensLinkMaxWord.
bool IsValidAuxWord(std::string_view word);
// Reads one message (its bytes as received).
LensCommand ParseLensLinkMessage(std::string_view data);

}  // namespace pelmora
