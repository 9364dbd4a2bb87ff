#pragma once
// Uncompressed BMP files and the image objects, bitmaps and RGB24 buffers of the batch
// library. Every size read from a file is checked against the file before it is used.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/gdi/Bitmap.h"

namespace ulvo {
class BmpImgObject;
}

namespace pkvdconv {

// A file could not be created (the writers' failure; the caller reports it).
class FileException : public std::runtime_error {
 public:
  FileException(const std::string& path, int error);
  const std::string& path() const { return path_; }
  int error() const { return error_; }

 private:
  std::string path_;
  int error_;
};

// Reads the file into the image object with the rows exactly as stored (padding and row order
// kept; a negative height gives the row-order sign -1). 1 on success; 0 when the file cannot
// be opened, is not a BMP, is 4 GiB or larger, has a header that is short or does not fit the
// file (pixel offset inside the headers or past the end, rows the file cannot hold), or a
// colour table or pixel block that reads short. Bytes between the colour table and the pixel
// offset are skipped. A file shorter than the image object's padded rows leaves the rest zero.
int ReadBmpFile(const std::string& path, ulvo::BmpImgObject& image);
// Writes a bottom-up file (rows reversed for a top-down image). 1; FileException when the file
// cannot be created or written.
int WriteBmpFile(const std::string& path, const ulvo::BmpImgObject& image);
// A bitmap of the file's picture, or null when it cannot be read.
platform::gdi::BitmapPtr LoadBmpBitmap(const std::string& path);
// Writes the bitmap as a 24-bit file. 1; 0 when the bitmap cannot be read; FileException when
// the file cannot be created.
int SaveBitmapToBmp(const platform::gdi::Bitmap* bitmap, const std::string& path);

}  // namespace pkvdconv
