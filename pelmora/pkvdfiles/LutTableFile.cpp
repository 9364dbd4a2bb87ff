#include "pelmora/pkvdfiles/LutTableFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <istream>

#include "pelmora/pkvdfiles/PkvdTexts.h"

namespace pelmora {

namespace {

constexpr const char* kReadError = "read error";

// One chunk of the file's lines. Local to this file: the camera parameters have a LUT block
// record of their own (CLutDataTable, with a virtual destructor), and two classes of one name in
// one program share their inline functions and template code, built for the other's layout.
struct LutChunk {
  static constexpr int kLines = 128;
  int index = 0;
  int count = 0;
  std::vector<std::string> texts;
};

std::string FileError(const std::string& path) { return path + ": " + std::strerror(errno); }

// The decimal value of a line as the C library reads it (blanks skipped, a sign, the digits up
// to the first other character; no digits read as 0); false when it lies outside 0..65535.
bool ParseEntry(const std::string& text, uint16_t& value) {
  errno = 0;
  const long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || v < 0 || v > 65535) return false;
  value = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

std::string ReadLutTableFile(const std::string& path, std::vector<uint16_t>& values) {
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileError(path);
  std::string error = ReadLutTable(in, values);
  return error == kReadError ? FileError(path) : error;
}

std::string ReadLutTable(std::istream& in, std::vector<uint16_t>& values) {
  std::string line;
  if (!std::getline(in, line)) return PkvdText(kIdsLutCountWrong);
  const long count = std::strtol(line.c_str(), nullptr, 10);
  if (count != kLutEntries) return PkvdText(kIdsLutCountWrong);
  const int chunks = (kLutEntries + LutChunk::kLines - 1) / LutChunk::kLines;
  std::vector<LutChunk> tables;
  int lines = 0;
  for (int c = 0; c < chunks && in; ++c) {
    LutChunk table;
    table.index = c;
    while (table.count < LutChunk::kLines && std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      table.texts.push_back(line);
      ++table.count;
    }
    lines += table.count;
    tables.push_back(std::move(table));
  }
  if (in.bad()) return kReadError;
  if (lines != kLutEntries) return PkvdText(kIdsLutCountWrong);
  std::vector<uint16_t> read(kLutEntries);
  size_t i = 0;
  for (const LutChunk& table : tables) {
    for (const std::string& text : table.texts) {
      if (!ParseEntry(text, read[i])) {
        char message[512];
        std::snprintf(message, sizeof message, PkvdText(kIdsLutValueRange).c_str(), static_cast<int>(i + 2),
                      text.substr(0, 32).c_str());
        return message;
      }
      ++i;
    }
  }
  values = std::move(read);
  return {};
}

std::string WriteLutTableFile(const std::string& path, const uint16_t* values, int count) {
  errno = 0;
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return FileError(path);
  bool ok = std::fprintf(f, "%d\n", count) > 0;
  for (int i = 0; ok && i < count; ++i) ok = std::fprintf(f, "%d\n", values[i]) > 0;
  ok = std::fclose(f) == 0 && ok;
  return ok ? std::string() : FileError(path);
}

}  // namespace pelmora
