#pragma once
// printf-style formatting into a 128-character buffer, for the fixed-size texts (scene names,
// list cells) of the settings dialogs: at most 127 characters of the result are kept.

#include <string>

namespace pelmora {

std::string FormatText128(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace pelmora
