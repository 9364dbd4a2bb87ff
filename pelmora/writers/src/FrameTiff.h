#pragma once
// The TIFF file of a converted frame with its image taken straight from the frame's rows: the
// rows are put in the file's order (top first; red, green, blue, or the first byte of each
// pixel for grey) a few at a time into a small buffer and written from there, with no copy of
// the whole image between. The file is the same as VeyTiffFile::WriteImage of those rows and
// TiffFile::SaveTo give.

#include <cstddef>
#include <vector>

#include "pelmora/writers/src/PackedDib.h"
#include "ulvolib/image/ReplacingFile.h"
#include "ulvolib/image/VeyTiffFile.h"

namespace pelmora::detail {

class FrameTiff : public ulvo::VeyTiffFile {
 public:
  // Bytes of the image put in order at a time at most (one row when a row is longer): the rows
  // stay in the processor's cache between their reordering and their writing.
  static constexpr size_t kChunkBytes = 192 * 1024;

  // The suite's tag set for a 24-bit frame: 8-bit grey (`grey`) or 8-bit RGB. False as
  // WriteImage answers, and for rows of a size the frame does not give. The frame's rows are
  // read by SaveFrameTo: they stay put until then (SaveTo, which writes an image held whole,
  // has none to write after WriteFrame).
  bool WriteFrame(const DibView& frame, bool grey);
  // Writes the file of the frame WriteFrame took into `file` without committing it; 1 when
  // every byte went, else 0 (no frame taken by the last WriteFrame, a file not open, no
  // memory, a failed write).
  int SaveFrameTo(ulvo::ReplacingFile& file);

 protected:
  void SetImageData(const void* data, size_t length, int sourceBits) override;

 private:
  const DibView* frame_ = nullptr;  // the frame WriteFrame is composing
  DibView taken_{};                 // the frame SaveFrameTo writes
  bool hasFrame_ = false;
  bool grey_ = false;
  std::vector<uint8_t> chunk_;
};

}  // namespace pelmora::detail
