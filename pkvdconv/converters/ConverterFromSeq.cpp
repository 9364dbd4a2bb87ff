#include "pkvdconv/converters/ConverterFromSeq.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/BmpFile.h"
#include "ulvolib/Utility/DebugOutput.h"
#include "ulvolib/Utility/PathUtil.h"

namespace pkvdconv {

namespace gdi = platform::gdi;

ConverterFromSeq::ConverterFromSeq(std::string extension, std::string baseName)
    : fixedExtension_(std::move(extension)), baseName_(std::move(baseName)) {}

bool ConverterFromSeq::Open(const std::string& p) {
  path = p;
  extension = fixedExtension_;
  files_.clear();
  std::vector<std::string> names;
  ulvo::FindFilesByPattern(p + "/" + baseName_ + "*." + fixedExtension_, names);
  const std::string tail = "." + fixedExtension_;
  for (const std::string& name : names) {
    if (name.size() <= baseName_.size() + tail.size()) continue;
    const std::string digits = name.substr(baseName_.size(), name.size() - baseName_.size() - tail.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    files_[static_cast<int32_t>(std::stol(digits))] = name;
  }
  if (!files_.empty()) {
    firstFrame = files_.begin()->first;
    lastFrame = files_.rbegin()->first;
  }
  ParseInfoText(ReadInfoText());
  return true;
}

std::string ConverterFromSeq::GetInfoFileName() const { return path + "/" + baseName_ + fixedExtension_ + ".txt"; }

std::string ConverterFromSeq::FrameFileName(int32_t frame) const {
  const auto it = files_.find(frame);
  if (it != files_.end()) return path + "/" + it->second;
  char number[16];
  std::snprintf(number, sizeof number, "%08d", frame);
  return path + "/" + baseName_ + number + "." + fixedExtension_;
}

bool ConverterFromSeq::ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) {
  return LoadImageFile(FrameFileName(frame), buffer, size);
}

ConverterFromBmp::ConverterFromBmp(std::string baseName) : ConverterFromSeq("bmp", std::move(baseName)) {
  sourceType = kSourceBmpSeq;
}

bool ConverterFromBmp::LoadImageFile(const std::string& file, uint8_t* buffer, uint32_t& size) {
  gdi::Dib dib;
  if (gdi::readBmpFile(file, dib) != gdi::BmpStatus::Ok) return false;
  if (dib.bitCount() != 24 || !dib.isBottomUp()) dib = dib.convertTo(24);
  const std::vector<uint8_t> packed = dib.toPacked();
  const uint32_t capacity = size;
  size = static_cast<uint32_t>(packed.size());
  if (buffer != nullptr && capacity >= packed.size()) std::memcpy(buffer, packed.data(), packed.size());
  return true;
}

ConverterFromJpeg::ConverterFromJpeg(std::string baseName) : ConverterFromSeq("jpg", std::move(baseName)) {
  sourceType = kSourceJpegSeq;
}

bool ConverterFromJpeg::LoadImageFile(const std::string& file, uint8_t*, uint32_t&) {
  ulvo::DebugOutput("ConverterFromJpeg: no JPEG reader for %s\n", file.c_str());
  return false;
}

ConverterFromTiff::ConverterFromTiff(std::string baseName) : ConverterFromSeq("tif", std::move(baseName)) {}

bool ConverterFromTiff::LoadImageFile(const std::string& file, uint8_t*, uint32_t&) {
  ulvo::DebugOutput("ConverterFromTiff: no TIFF reader for %s\n", file.c_str());
  return false;
}

bool ConverterFromAvi::Open(const std::string& p) {
  path = p;
  extension = ExtensionOf(p);
  ulvo::DebugOutput("ConverterFromAvi: no AVI reader for %s\n", p.c_str());
  return false;
}

bool ConverterFromAvi::ReadFrame(int32_t&, uint8_t*, uint32_t& size) {
  size = 0;
  return false;
}

}  // namespace pkvdconv
