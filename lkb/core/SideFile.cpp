#include "lkb/core/SideFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>

namespace lkb {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int toInt(const std::string& text) {
  int v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || ptr != text.data() + text.size())
    throw SideFileError("'" + text + "' is not a valid integer value.");
  return v;
}

}  // namespace

std::filesystem::path sideFileName(const std::filesystem::path& medium) {
  const std::string ext = lower(medium.extension().string());
  std::string kind;
  if (ext == ".avi") kind = "avi";
  else if (ext == ".pkv") kind = "pkv";
  else if (ext == ".tif") kind = "tif";
  else if (ext == ".jpg") kind = "jpg";
  else if (ext == ".bmp") kind = "bmp";
  else throw SideFileError("Not supported file.");
  std::string base = medium.stem().string();
  if (kind == "tif" || kind == "jpg" || kind == "bmp") {
    static const std::regex numbered(R"(^(.+)[-+_]\d+$)");
    std::smatch m;
    if (std::regex_match(base, m, numbered)) base = m[1].str();
  }
  return medium.parent_path() / (base + "_" + kind + ".txt");
}

SideFileValues parseSideFile(std::string_view text) {
  static const std::regex t0(R"(^File\s*T0\s*:\s*(-?\w+)\s*$)");
  // The separator takes as little as it can, so that the sign of a negative end stays with it.
  static const std::regex range(R"(^Conversion\s*Range\s*:\s*(-?\w+)\s*\W+?\s*(-?\w+)\s*$)");
  static const std::regex rate(R"(^Frame_Rate:\s*(\d+)$)");
  SideFileValues v;
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The pattern matcher recurses per character; a long line would exhaust the stack.
    if (line.size() > kMaxSideFileLine) continue;
    std::smatch m;
    if (std::regex_match(line, m, t0)) v.timeZeroFrame = toInt(m[1].str());
    else if (std::regex_match(line, m, range)) v.range = {{toInt(m[1].str()), toInt(m[2].str())}};
    else if (std::regex_match(line, m, rate)) v.frameRate = toInt(m[1].str());
  }
  return v;
}

void applySideFile(const SideFileValues& values, MediumTiming& timing) {
  if (!values.range) {
    if (values.timeZeroFrame) timing.tZeroFrame = *values.timeZeroFrame;
    return;
  }
  const std::int64_t offset =
      std::int64_t{values.range->first} - std::int64_t{values.timeZeroFrame.value_or(0)};
  if (offset < std::numeric_limits<int>::min() || offset > std::numeric_limits<int>::max())
    throw SideFileError("The conversion range lies too far from the time-zero frame.");
  // A rate of 0 would make every frame time a division by zero; the medium's own rate stays.
  if (values.frameRate && *values.frameRate > 0) timing.frameRate = *values.frameRate;
  timing.tZeroFrame = values.timeZeroFrame.value_or(0);
  timing.recordedBegin = values.range->first;
  timing.recordedEnd = values.range->second;
  timing.frameOffset = static_cast<int>(offset);
}

bool readSideFile(const std::filesystem::path& medium, MediumTiming& timing) {
  const std::filesystem::path file = sideFileName(medium);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxSideFileSize) throw SideFileError("Not an information file: " + file.string());
  std::ifstream in(file, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  if (!in && !in.eof()) throw SideFileError("Cannot read " + file.string());
  applySideFile(parseSideFile(all.str()), timing);
  return true;
}

}  // namespace lkb
