// Whether the live image already has the scale that fits the camera's frame into the video
// frame. The live information text comes from the camera and is read field by field.
#include <cstdlib>

#include "pelmora/camdocs/v5/ZeloV5Doc.h"

namespace pelmora {
namespace {

// No live frame is this large; larger numbers are not used in the scale arithmetic.
constexpr long long kLiveSizeLimit = 1LL << 24;

// Field `index` (from 0) of a comma-separated text as a whole decimal number; false when the
// text has no such field or it is no number.
bool NumberField(const std::string& text, int index, long long& value) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
  const size_t end = text.find(',', start);
  const std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (field.empty()) return false;
  char* stop = nullptr;
  value = std::strtoll(field.c_str(), &stop, 10);
  return stop != nullptr && *stop == '\0';
}

}  // namespace

bool CZeloV5Doc::IsLiveScaleCurrent() {
  long long scale = 0, width = 0, height = 0;
  if (!NumberField(m_strLiveInfo, 8, scale) || !NumberField(m_strLiveInfo, 4, width) ||
      !NumberField(m_strLiveInfo, 5, height) || width <= 0 || height <= 0 ||
      width > kLiveSizeLimit || height > kLiveSizeLimit)
    return false;
  const bool pal = GetParamText(v5id::kVideoOut) == "PAL";
  const long long fitWidth = (pal ? kPalVideoWidth : kNtscVideoWidth) - kLiveMarginX;
  const long long fitHeight = (pal ? kPalVideoHeight : kNtscVideoHeight) - kLiveMarginY;
  const long long kx = (width / 2 + fitWidth * 65536) / width;
  const long long ky = (height / 2 + fitHeight * 65536) / height;
  return (kx < ky ? kx : ky) == scale;
}

}  // namespace pelmora
