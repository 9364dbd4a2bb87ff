#include "pkvdconv/converters/ConverterToSeq.h"

#include <cerrno>
#include <cstdio>

#include "pkvdconv/ConvErrInfo.h"
#include "pkvdconv/util/FileUtil.h"
#include "platform/gdi/BmpFile.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

bool ConverterToSeq::Open(const std::string& p) {
  ConverterToBase::Open(p);
  std::string folder = p;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  path = folder;
  MakeDirectoryPath(folder);
  const size_t slash = folder.rfind('/');
  baseName_ = slash == std::string::npos ? folder : folder.substr(slash + 1);
  extension = fixedExtension_;
  return true;
}

bool ConverterToSeq::Close() {
  BeginWrite();
  return true;
}

std::string ConverterToSeq::GetInfoFileName() const {
  return path + "/" + baseName_ + "_" + fixedExtension_ + ".txt";
}

std::string ConverterToSeq::FrameFileName(int32_t frame) const {
  char number[16];
  std::snprintf(number, sizeof number, "%08d", frame);
  return path + "/" + baseName_ + "_" + number + "." + fixedExtension_;
}

bool ConverterToSeq::WriteFrame(int32_t frame, const uint8_t* dib, uint32_t size) {
  currentOutput = frame;
  const std::string file = FrameFileName(frame);
  if (WriteImageFile(file, dib, size)) return true;
  ErrorList().SetSystemError(kErrImageWrite);
  ErrorList().SetDetail(file);
  return false;
}

bool ConverterToBmp::WriteImageFile(const std::string& file, const uint8_t* dib, uint32_t size) {
  gdi::Dib picture;
  if (!gdi::Dib::fromPacked(dib, size, picture)) return false;
  return gdi::writeBmpFile(file, picture) == gdi::BmpStatus::Ok;
}

bool ConverterToJpeg::WriteImageFile(const std::string& file, const uint8_t*, uint32_t) {
  ulvo::DebugOutput("ConverterToJpeg: no JPEG writer for %s\n", file.c_str());
  errno = ENOSYS;
  return false;
}

bool ConverterToTiff::WriteImageFile(const std::string& file, const uint8_t*, uint32_t) {
  ulvo::DebugOutput("ConverterToTiff: no TIFF writer for %s\n", file.c_str());
  errno = ENOSYS;
  return false;
}

bool ConverterToJpegIcon::WriteFrame(int32_t frame, const uint8_t*, uint32_t) {
  currentOutput = frame;
  ulvo::DebugOutput("ConverterToJpegIcon: no icon writer for %s\n", path.c_str());
  ErrorList().Set(kErrImageWrite, ENOSYS, path);
  return false;
}

}  // namespace pkvdconv
