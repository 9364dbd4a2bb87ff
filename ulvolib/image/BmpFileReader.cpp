#include "ulvolib/image/BmpFileReader.h"

#include <cstdio>
#include <memory>
#include <new>

namespace ulvo {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

int BmpFileReader::LoadBmpFile(const std::string& path) {
  m_ColorTable.clear();
  m_Pixels.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return 0;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return 0;
  const long long length = ftello(file.get());
  if (length < 0 || length >= (1LL << 32) || std::fseek(file.get(), 0, SEEK_SET) != 0) return 0;
  constexpr uint64_t kHeaders = platform::gdi::kFileHeaderSize + platform::gdi::kInfoHeaderSize;
  uint8_t head[kHeaders];
  if (std::fread(head, 1, kHeaders, file.get()) != kHeaders) return 0;
  if (head[0] != 'B' || head[1] != 'M') return 0;
  const auto fileHeader = platform::gdi::decodeFileHeader(head);
  const auto infoHeader = platform::gdi::decodeInfoHeader(head + platform::gdi::kFileHeaderSize);
  const uint64_t offset = fileHeader.bfOffBits;
  if (offset < kHeaders || offset > static_cast<uint64_t>(length)) return 0;
  try {
    std::vector<uint8_t> table(offset - kHeaders);
    std::vector<uint8_t> pixels(static_cast<uint64_t>(length) - offset);
    if (!table.empty() && std::fread(table.data(), 1, table.size(), file.get()) != table.size())
      return 0;
    if (!pixels.empty() && std::fread(pixels.data(), 1, pixels.size(), file.get()) != pixels.size())
      return 0;
    m_FileHeader = fileHeader;
    m_InfoHeader = infoHeader;
    m_ColorTable = std::move(table);
    m_Pixels = std::move(pixels);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

}  // namespace ulvo
