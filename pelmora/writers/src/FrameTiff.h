#pragma once
// The TIFF file of a converted frame with its image stored straight from the frame's rows: the
// rows are put in the file's order (top first; red, green, blue, or the first byte of each
// pixel for grey) into the file's image itself, with no copy of the whole image between. The
// file is the same as VeyTiffFile::WriteImage of those rows gives.

#include "pelmora/writers/src/PackedDib.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pelmora::detail {

class FrameTiff : public ulvo::VeyTiffFile {
 public:
  // The suite's tag set and the image of a 24-bit frame: 8-bit grey (`grey`) or 8-bit RGB. False
  // as WriteImage answers.
  bool WriteFrame(const DibView& frame, bool grey);

 protected:
  void SetImageData(const void* data, size_t length, int sourceBits) override;

 private:
  const DibView* frame_ = nullptr;  // the frame WriteFrame stores
  bool grey_ = false;
};

}  // namespace pelmora::detail
