#pragma once
// BMP files: the 14-byte file header, the 40-byte information header, the colour table and the
// pixel rows. Reading checks every size, offset and count against the bytes actually present
// before it uses them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Dib.h"

namespace platform::gdi {

enum class BmpStatus {
  Ok = 0,
  OpenFailed,    // the file cannot be opened or created
  ReadFailed,    // reading stopped early
  WriteFailed,   // writing failed (disk full, for example)
  NotBmp,        // no "BM" signature
  BadHeader,     // sizes, offsets or counts that do not fit the file or each other
  Unsupported,   // a valid file this reader does not take (compressed, core header)
  Truncated,     // fewer pixel bytes than the header announces
};

const char* describe(BmpStatus status);

// Parses a whole file held in memory. Takes uncompressed 1, 4, 8, 16, 24 and 32-bit pictures
// (32-bit with the usual bit-field masks too), bottom-up or top-down, with a 40-byte or longer
// information header. The Dib gets a 40-byte header. `out` is untouched on failure.
BmpStatus parseBmp(const uint8_t* data, size_t size, Dib& out);
BmpStatus readBmpFile(const std::string& path, Dib& out);

// The file bytes: "BM", bfSize = 54 + 4 × table entries + pixel bytes, reserved 0,
// bfOffBits = 54 + 4 × table entries; then the Dib's header, table and rows as they are.
std::vector<uint8_t> encodeBmp(const Dib& dib);
BmpStatus writeBmpFile(const std::string& path, const Dib& dib);

}  // namespace platform::gdi
