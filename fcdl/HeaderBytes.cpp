#include "fcdl/HeaderBytes.h"

#include "fcdl/HeaderLayout.h"

namespace fcdl {

HeaderSize HeaderBytes(const uint8_t* piece, size_t size, uint32_t limit) {
  HeaderSize r;
  if (piece == nullptr || size < kDirectoryOffset) {
    r.fault = HeaderFault::TooShort;
    return r;
  }
  const uint64_t n = FileU32(piece, kSectionCountOffset);
  if (DirectoryBytes(n) > size) {
    r.fault = HeaderFault::DirectoryMissing;
    return r;
  }
  const uint64_t headerLength = FileU32(piece, kHeaderLengthOffset);
  if (headerLength < DirectoryBytes(n)) {
    r.fault = HeaderFault::BadHeaderLength;
    return r;
  }
  uint64_t running = headerLength;
  uint64_t end = running;
  bool frames = false;
  for (uint64_t i = 0; i < n && !frames; ++i) {
    const size_t entry = kDirectoryOffset + kDirectoryEntrySize * static_cast<size_t>(i);
    const uint64_t start = running + FileU32(piece, entry + 4);
    if (TagAt(piece + entry) == kTagFRAM) {
      end = start;
      frames = true;
    } else {
      running = start + FileU32(piece, entry + 8);
      end = running;
    }
    if (end > limit) break;
  }
  if (end > limit) {
    r.fault = HeaderFault::TooLarge;
    return r;
  }
  r.bytes = static_cast<uint32_t>(end);
  r.sections = static_cast<uint32_t>(n);
  return r;
}

const char* HeaderFaultText(HeaderFault fault) {
  switch (fault) {
    case HeaderFault::None: return "";
    case HeaderFault::TooShort: return "header piece shorter than the fixed header";
    case HeaderFault::DirectoryMissing: return "header piece shorter than its section directory";
    case HeaderFault::BadHeaderLength: return "header length inside the section directory";
    case HeaderFault::TooLarge: return "header larger than the limit";
  }
  return "";
}

}  // namespace fcdl
