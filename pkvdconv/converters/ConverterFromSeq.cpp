#include "pkvdconv/converters/ConverterFromSeq.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ulvolib/Utility/PathUtil.h"

namespace pkvdconv {

ConverterFromSeq::ConverterFromSeq(std::string extension, std::string baseName)
    : fixedExtension_(std::move(extension)) {
  if (baseName.empty())
    tag_ = std::make_unique<TagUserStd>();
  else
    tag_ = std::make_unique<TagUserExt>(std::move(baseName));
}

bool ConverterFromSeq::Open(const std::string& p) {
  path = p;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  extension = fixedExtension_;
  ParseInfoText(ReadInfoText());
  ScanFolder();
  // The base name may have been found meanwhile.
  ParseInfoText(ReadInfoText());
  return true;
}

std::string ConverterFromSeq::GetInfoFileName() const {
  return path + "/" + tag_->baseName + fixedExtension_ + ".txt";
}

namespace {

// Where ".<extension>" starts at the end of a name; npos without it.
size_t ExtensionAt(const std::string& name, const std::string& extension) {
  const std::string tail = "." + extension;
  if (name.size() < tail.size() || name.compare(name.size() - tail.size(), tail.size(), tail) != 0)
    return std::string::npos;
  return name.size() - tail.size();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ConverterFromSeq::IsNumberedName(const std::string& name) const {
  const size_t dot = ExtensionAt(name, fixedExtension_);
  if (dot == std::string::npos) return true;
  const size_t from = tag_->baseName.size();
  for (size_t i = from; i < dot; ++i)
    if (!IsDigit(name[i])) return false;
  return true;
}

int32_t ConverterFromSeq::NumberOfName(const std::string& name) const {
  size_t i = tag_->baseName.size();
  if (name.compare(0, i, tag_->baseName) != 0 || i >= name.size() || !IsDigit(name[i])) return -1;
  int64_t value = 0;
  for (; i < name.size() && IsDigit(name[i]); ++i) {
    value = value * 10 + (name[i] - '0');
    if (value > INT32_MAX) return -1;
  }
  return static_cast<int32_t>(value);
}

void ConverterFromSeq::ScanFolder() {
  files_.clear();
  fileNumbers_.clear();
  // A base name is a name, never a way into another folder.
  if (tag_->baseName.find('/') != std::string::npos) return;
  std::vector<std::string> names;
  ulvo::FindFilesByPattern(path + "/" + tag_->baseName + "*." + fixedExtension_, names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (tag_->baseName.empty()) {
      if (!ReadImageHeader(path + "/" + name)) continue;
      const size_t dot = ExtensionAt(name, fixedExtension_);
      if (dot == std::string::npos) continue;
      size_t start = dot;
      while (start > 0 && IsDigit(name[start - 1])) --start;
      if (start < dot && start > 0) tag_->baseName = name.substr(0, start);
    }
    if (tag_->baseName.empty() || name.compare(0, tag_->baseName.size(), tag_->baseName) != 0) continue;
    const int32_t number = NumberOfName(name);
    if (number != -1 && IsNumberedName(name)) fileNumbers_[number] = name;
  }
  files_ = fileNumbers_;
  if (frameSize == 0 && !files_.empty()) ReadImageHeader(path + "/" + files_.begin()->second);
  GetFirstLast();
}

void ConverterFromSeq::GetFirstLast() {
  if (files_.empty()) return;
  firstFrame = files_.begin()->first;
  lastFrame = files_.rbegin()->first;
}

void ConverterFromSeq::ParseInfoText(const std::string& text) {
  ConverterFromBase::ParseInfoText(text);
  // The table is rebuilt from the file numbers, so reading the text again shifts nothing twice.
  const std::string range = FindInfoValue(text, "Conversion Range :");
  const long long start = range.empty() ? 0 : std::strtoll(range.c_str(), nullptr, 10);
  files_.clear();
  for (const auto& [number, name] : fileNumbers_) {
    const long long frame = number + start;
    if (frame >= INT32_MIN && frame <= INT32_MAX) files_[static_cast<int32_t>(frame)] = name;
  }
  GetFirstLast();
}

std::string ConverterFromSeq::FramePath(int32_t frame) const {
  const auto it = files_.find(frame);
  if (it != files_.end()) return path + "/" + it->second;
  if (!tag_->IsStandard()) return {};
  char number[16];
  std::snprintf(number, sizeof number, "%08lld", static_cast<long long>(frame) - firstFrame);
  return path + "/" + tag_->baseName + number + "." + fixedExtension_;
}

bool ConverterFromSeq::ReadFrame(int32_t& frame, uint8_t* buffer, uint32_t& size) {
  currentFrame = frame;
  const std::string file = FramePath(frame);
  if (file.empty()) {
    size = 0;
    return false;
  }
  return ReadImageFile(file, buffer, size);
}

}  // namespace pkvdconv
