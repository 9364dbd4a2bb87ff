#include "fcdl/SwapHeader.h"

#include <algorithm>
#include <bit>

#include "fcdl/HeaderLayout.h"

namespace fcdl {

namespace {

void Reverse(uint8_t* p, size_t n) { std::reverse(p, p + n); }

}  // namespace

bool SwapHeader(uint8_t* header, size_t size, uint32_t sections) {
  if (header == nullptr || size < DirectoryBytes(sections)) return false;
  const bool fileBig = IsBigEndianHeader(header);
  const bool hostBig = std::endian::native == std::endian::big;
  if (fileBig == hostBig) return false;
  for (size_t offset : {kChecksumOffset, kHeaderLengthOffset, kVersionOffset, kSectionCountOffset})
    Reverse(header + offset, 4);
  Reverse(header + kFileLengthOffset, 8);
  for (size_t i = 0; i < kHeaderWordCount; ++i) Reverse(header + kHeaderWordsOffset + 2 * i, 2);
  for (uint32_t i = 0; i < sections; ++i) {
    uint8_t* entry = header + kDirectoryOffset + kDirectoryEntrySize * i;
    for (size_t field : {4, 8, 12}) Reverse(entry + field, 4);
    Reverse(header + VersionOffset(sections, i), 4);
  }
  return true;
}

}  // namespace fcdl
