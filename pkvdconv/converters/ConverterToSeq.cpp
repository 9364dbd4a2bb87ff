#include "pkvdconv/converters/ConverterToSeq.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pkvdconv/converters/ConverterFromBase.h"

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/Trace.h"
#include "pkvdconv/image/BmpFiles.h"
#include "pkvdconv/util/FileUtil.h"
#include "platform/gdi/Dib.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

bool ConverterToSeq::Open(const std::string& p) {
  ConverterToBase::Open(p);
  extension = fixedExtension_;
  return SplitBaseName(p);
}

bool ConverterToSeq::SplitBaseName(const std::string& p) {
  folder_ = p;
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  const size_t slash = p.rfind('/');
  baseName_ = slash == std::string::npos ? p : p.substr(slash + 1);
  errno = 0;
  if (!MakeDirectoryPath(folder_)) {
    const int error = errno != 0 ? errno : ENOTDIR;
    ErrorList().Set(kErrImageWrite, error, folder_ + ": " + std::strerror(error));
    return false;
  }
  return true;
}

bool ConverterToSeq::Close() {
  BeginWrite();
  return true;
}

std::string ConverterToSeq::GetInfoFileName() const {
  return folder_ + "/" + baseName_ + "_" + fixedExtension_ + ".txt";
}

void ConverterToSeq::BeginWrite() {
  const std::string file = GetInfoFileName();
  errno = 0;
  if (!WriteTextFile(file, BuildInfoText()))
    Trace("ConverterToSeq::WriteInfoFile: " + file + " cannot be written: " + std::strerror(errno != 0 ? errno : EIO));
}

std::string ConverterToSeq::FramePath(int32_t frame) const {
  char number[16];
  std::snprintf(number, sizeof number, "%08d", frame - firstOutput);
  return folder_ + "/" + baseName_ + "_" + number + "." + fixedExtension_;
}

bool ConverterToSeq::WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) {
  currentOutput = frame;
  const std::string file = FramePath(frame);
  try {
    return WriteImageFile(file, dib, size);
  } catch (const FileException& e) {
    ErrorList().Set(kErrImageWrite, e.error(), std::string(e.what()).substr(0, 1023));
    return false;
  }
}

bool ConverterToSeq::FrameOf24(const uint8_t* dib, uint32_t size, int32_t& width, int32_t& height,
                             const uint8_t*& rows) {
  if (dib == nullptr || size < gdi::kInfoHeaderSize) {
    ErrorList().Set(kErrImageWrite, 0, "no frame");
    return false;
  }
  const gdi::BITMAPINFOHEADER h = gdi::decodeInfoHeader(dib);
  width = h.biWidth;
  height = gdi::dibRows(h.biHeight);
  if (h.biBitCount != 24 || h.biCompression != gdi::BI_RGB || width <= 0 || height <= 0 ||
      gdi::dibStride(width, 24) * static_cast<uint64_t>(height) > size - gdi::kInfoHeaderSize) {
    ErrorList().Set(kErrImageWrite, 0, "not a 24-bit frame of its size");
    return false;
  }
  rows = dib + gdi::kInfoHeaderSize;
  return true;
}

}  // namespace pkvdconv
