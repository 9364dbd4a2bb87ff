#include "pelmora/wkdlg/WkFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace pelmora::wkfiles {
namespace {

constexpr const char* kCrLf = "\r\n";

// An unsigned decimal of the whole (trimmed) text that fits 32 bits.
bool WkFilesUnsigned(std::string_view text, uint32_t& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

std::string WkFilesU(int32_t value) { return std::to_string(static_cast<uint32_t>(value)); }

std::string WkFilesCommasToBlanks(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  return text;
}

std::string WkFilesTrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  return text;
}

std::string WkFilesRecTrigLine(const CDualRecParam& list) {
  std::string out = WkFilesU(list.value1) + "," + WkFilesU(list.value2);
  for (size_t i = 0; i < list.Count(); ++i)
    out += "," + WkFilesU(list.column1[i]) + " " + WkFilesU(list.column2[i]) + " " + WkFilesU(list.column3[i]);
  return out;
}

// One list line: the text after the second comma has its commas turned into blanks. The count
// must not exceed the entries present.
bool WkFilesRecTrigParse(const std::string& line, CDualRecParam& out) {
  const size_t first = line.find(',');
  if (first == std::string::npos) return false;
  // A list without entries ends after its count.
  const std::string full = line.find(',', first + 1) == std::string::npos ? line + "," : line;
  const size_t second = full.find(',', first + 1);
  uint32_t number = 0, count = 0;
  if (!WkFilesUnsigned(std::string_view(full).substr(0, first), number) ||
      !WkFilesUnsigned(std::string_view(full).substr(first + 1, second - first - 1), count))
    return false;
  const std::string text = full.substr(0, second + 1) + WkFilesCommasToBlanks(full.substr(second + 1));
  CDualRecParam parsed;
  if (!parsed.Parse(text) || count > parsed.Count()) return false;
  out = parsed;
  return true;
}

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string FormatRecTrig(const CDualRecParam& primary, const CDualRecParam& secondary) {
  return WkFilesRecTrigLine(primary) + kCrLf + WkFilesRecTrigLine(secondary);
}

bool ParseRecTrig(std::string_view text, CDualRecParam& primary, CDualRecParam& secondary) {
  if (text.size() > kMaxFileBytes) return false;
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < 2) return false;
  CDualRecParam a, b;
  if (!WkFilesRecTrigParse(lines[0], a) || !WkFilesRecTrigParse(lines[1], b)) return false;
  primary = a;
  secondary = b;
  return true;
}

std::string FormatPlayRecTrig(const CDualRecParam& primary) {
  std::string out = WkFilesU(primary.value2) + kCrLf;
  for (size_t i = 0; i < primary.Count(); ++i)
    out += WkFilesU(primary.column1[i]) + "," + WkFilesU(primary.column2[i]) + "," + WkFilesU(primary.column3[i]) + kCrLf;
  return out;
}

std::string FormatSegments(const CSegDivParam& sizes) {
  std::string out = WkFilesU(sizes.count) + kCrLf;
  for (int32_t v : sizes.values) out += WkFilesU(v) + kCrLf;
  return out;
}

bool ParseSegments(std::string_view text, CSegDivParam& sizes) {
  if (text.size() > kMaxFileBytes) return false;
  const std::vector<std::string> lines = SplitLines(text);
  uint32_t count = 0;
  if (lines.empty() || !WkFilesUnsigned(lines[0], count) || count > lines.size() - 1 || count > INT32_MAX) return false;
  // One size per line: the first `count` lines after the count must each be a number.
  std::string joined = std::to_string(count) + ",";
  for (size_t i = 1; i <= count; ++i) {
    uint32_t size = 0;
    if (!WkFilesUnsigned(lines[i], size)) return false;
    joined += std::to_string(size) + " ";
  }
  if (count == 0) joined += "0";  // the second field of a list without sizes
  CSegDivParam parsed;
  if (!parsed.Parse(WkFilesTrimRight(joined))) return false;
  sizes = parsed;
  return true;
}

std::string FormatWindowing(const CWindowingParam& windowing) {
  std::string out = WkFilesU(windowing.number) + kCrLf + (windowing.on == 1 ? "ON" : "OFF") + kCrLf +
                    std::to_string(windowing.windows.size()) + kCrLf;
  for (const WindowingRect& r : windowing.windows)
    out += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height) + kCrLf;
  return out;
}

bool ParseWindowing(std::string_view text, CWindowingParam& windowing) {
  if (text.size() > kMaxFileBytes) return false;
  const std::vector<std::string> lines = SplitLines(text);
  uint32_t number = 0, count = 0;
  if (lines.size() < 3 || !WkFilesUnsigned(lines[0], number) || !WkFilesUnsigned(lines[2], count) ||
      count > lines.size() - 3)
    return false;
  std::string joined = lines[0] + "," + lines[1] + "," + lines[2] + ",";
  std::string areas;
  for (size_t i = 3; i < lines.size(); ++i) areas += WkFilesCommasToBlanks(lines[i]) + " ";
  // A list without areas (as written for no area) still needs its fourth field.
  if (areas.find_first_not_of(" \t") == std::string::npos) areas = "0 0 0 0";
  joined += areas;
  CWindowingParam parsed;
  if (!parsed.Parse(WkFilesTrimRight(joined))) return false;
  windowing = parsed;
  return true;
}

std::string FormatLut(const std::vector<std::string>& entries) {
  std::string out = std::to_string(entries.size()) + kCrLf;
  for (const std::string& e : entries) out += e + kCrLf;
  return out;
}

bool ParseLut(std::string_view text, std::vector<CLutDataTable>& chunks) {
  if (text.size() > kMaxFileBytes) return false;
  const std::vector<std::string> lines = SplitLines(text);
  uint32_t total = 0;
  if (lines.empty() || !WkFilesUnsigned(lines[0], total) || total > static_cast<uint32_t>(kLutEntries)) return false;
  std::vector<CLutDataTable> parsed;
  size_t next = 1;
  for (int start = 0; start < static_cast<int>(total); start += kLutChunkEntries) {
    CLutDataTable chunk;
    chunk.offset = start;
    chunk.count = kLutChunkEntries;
    for (int i = 0; i < kLutChunkEntries; ++i, ++next) {
      std::string entry = next < lines.size() ? WkFilesTrimRight(lines[next]) : std::string();
      // An entry becomes one blank-separated field of the camera's text: nothing may split it.
      for (char c : entry)
        if (c == ',' || c == ' ' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
      chunk.values.push_back(std::move(entry));
    }
    parsed.push_back(std::move(chunk));
  }
  chunks = std::move(parsed);
  return true;
}

std::vector<CLutDataTable> EmptyLutChunks() {
  std::vector<CLutDataTable> chunks(kLutChunks);
  for (int k = 0; k < kLutChunks; ++k) {
    chunks[static_cast<size_t>(k)].offset = k * kLutChunkEntries;
    chunks[static_cast<size_t>(k)].count = kLutChunkEntries;
  }
  return chunks;
}

}  // namespace pelmora::wkfiles
