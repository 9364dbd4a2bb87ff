#pragma once
// The download conversion's TIFF forms beside the 24-bit colour VeyTiffFile: each is composed
// with VeyTiffFile::SetImage (one 18-entry directory in set order, pixels at 640,
// little-endian) and differs only in how it takes a converted frame and what its format check
// accepts.
//
//   form            class           samples  bits  check (on load and after SetImage)
//   8-bit grey      VeyTiff8File    1        8     none
//   16-bit mono     VeyTiff16File   1        16    one sample of 16 bits
//   16-bit raw      VeyTiffRawFile  1        16    one sample of 16 bits
//   48-bit colour   VeyTiff48File   3        48    three samples, 48 bits

#include "ulvolib/image/VeyTiffFile.h"

namespace ulvo {

class VeyTiff8File : public VeyTiffFile {
 public:
  // From 24 bits: the first byte of every pixel (packed rows of width × 3 bytes, the last
  // picture row first when the height is positive), put top row first; from 8 bits: the
  // bytes unchanged. Composed as one sample of 8 bits. False for other depths, nothing set.
  bool WriteBits(const platform::gdi::BITMAPINFOHEADER& header, const void* pixels) override;
};

class VeyTiff16File : public VeyTiffFile {
 public:
  bool FinalCheck() const override;
};

class VeyTiffRawFile : public VeyTiff16File {};

class VeyTiff48File : public VeyTiffFile {
 public:
  bool FinalCheck() const override;
};

}  // namespace ulvo
