#include "zeloax3/YC/LiveHeader.h"

#include <exception>

#include "ulvolib/image/TiffFile.h"

namespace zeloax3 {

LiveHeaderResult ReadLiveHeader(std::uint8_t* data, std::size_t size, std::int32_t& width,
                                std::int32_t& height) {
  width = height = 0;
  if (data == nullptr || size == 0) return LiveHeaderResult::kUnreadable;
  ulvo::TiffFile tiff;
  try {
    if (tiff.Parse(data, size, 0, 0) != 1) return LiveHeaderResult::kUnreadable;
  } catch (const std::exception&) {
    return LiveHeaderResult::kUnreadable;
  } catch (...) {
    return LiveHeaderResult::kUnreadable;
  }
  const std::uint64_t w = tiff.GetImageWidth(), h = tiff.GetImageLength();
  if (w < 1 || h < 1) return LiveHeaderResult::kUnreadable;
  if (w % 2 != 0 || w > kMaxLiveSide || h > kMaxLiveSide || w * h * 2 > kLiveBufferBytes)
    return LiveHeaderResult::kRefusedSize;
  width = static_cast<std::int32_t>(w);
  height = static_cast<std::int32_t>(h);
  return LiveHeaderResult::kOk;
}

}  // namespace zeloax3
