#include "common/camctl/SyncStatusMask.h"

#include <cstdio>

namespace pelmora {

CSyncStatusMaskParam::CSyncStatusMaskParam(int a, int b, int c) {
  flags[0] = flags[1] = static_cast<uint8_t>(a);
  flags[2] = static_cast<uint8_t>(c);
  flags[3] = static_cast<uint8_t>(b);
  flags[4] = 1;
  if (b == 0 && c == 1) flags[3] = 1;
  text = ToText();
}

CSyncStatusMaskParam::CSyncStatusMaskParam(const std::string& source) : text(source) {
  if (source.size() > 4)
    for (size_t i = 0; i < 5; ++i) flags[i] = source[i] == '1' ? 1 : 0;
}

bool CSyncStatusMaskParam::AnySet() const {
  return flags[0] == 1 || flags[1] == 1 || flags[2] == 1 || flags[3] == 1;
}

std::string CSyncStatusMaskParam::ToText() const {
  char out[64];
  std::snprintf(out, sizeof out, "%d%d%d%d%d", flags[0], flags[1], flags[2], flags[3], flags[4]);
  return out;
}

}  // namespace pelmora
