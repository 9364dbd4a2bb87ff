#include "cif2pkvd/convert/OldPkvdWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "jd_pkvd_fc/pkvd/Crc32Mpeg2.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"

namespace cif2pkvd {

namespace {

constexpr const char* kSource = "PKVD";
constexpr uint32_t kFormatVersion = 0x10000;
constexpr uint32_t kSectionVersion = 0x3200;

void store32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}

void store64(uint8_t* p, uint64_t v) {
  store32(p, uint32_t(v >> 32));
  store32(p + 4, uint32_t(v));
}

}  // namespace

OldPkvdWriter::~OldPkvdWriter() = default;

void OldPkvdWriter::Create(const std::string& path) {
  Close();
  m_path = path;
  m_position = 0;
  m_descriptors.clear();
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) throw jd_pkvd_fc::PKVDException(kSource, 308, jd_pkvd_fc::kErrOpen, errno, "can't open " + path);
}

OldPkvdWriter::Descriptor* OldPkvdWriter::find(const char tag[4]) {
  for (Descriptor& d : m_descriptors)
    if (std::memcmp(d.tag, tag, 4) == 0) return &d;
  return nullptr;
}

void OldPkvdWriter::AddSection(const Descriptor& d) {
  if (Descriptor* old = find(d.tag)) {
    *old = d;
    return;
  }
  // The header block has room for eight table entries beside the trailer entry and versions.
  if (m_descriptors.size() >= kMaxSections)
    throw jd_pkvd_fc::PKVDException(kSource, __LINE__, jd_pkvd_fc::kErrWrite, 0, "PKVD too many sections ");
  m_descriptors.push_back(d);
}

size_t OldPkvdWriter::WriteSection(const char tag[4], const void* data, const void* padding, bool checksum) {
  Descriptor* d = find(tag);
  if (!data || !d || !IsValid()) return 0;
  try {
    size_t written = WriteBytes(data, d->length);
    if (d->padding > 0) {
      if (!padding) return 0;
      written += WriteBytes(padding, d->padding);
    }
    if (checksum) d->checksum = jd_pkvd_fc::Crc32Mpeg2(data, d->length);
    return written;
  } catch (const ulvoWfile::XWrite&) {
    return 0;
  }
}

size_t OldPkvdWriter::Finish() {
  const uint32_t n = static_cast<uint32_t>(m_descriptors.size());
  std::vector<uint8_t> block(kHeaderBytes, 0);
  std::memcpy(block.data(), "PKVD", 4);
  uint64_t fileLength = kHeaderBytes;
  store32(block.data() + 16, kHeaderBytes);
  std::memcpy(block.data() + 20, "MMMM", 4);
  store32(block.data() + 24, kFormatVersion);
  store32(block.data() + 44, n);
  uint32_t gap = 0;
  uint8_t* entry = block.data() + 48;
  for (const Descriptor& d : m_descriptors) {
    std::memcpy(entry, d.tag, 4);
    store32(entry + 4, gap);
    store32(entry + 8, d.length);
    store32(entry + 12, d.checksum);
    fileLength += uint64_t{gap} + d.length;
    gap = d.padding;
    entry += 16;
  }
  std::memcpy(entry, "TRIL", 4);
  store32(entry + 4, gap);
  store32(entry + 8, kHeaderBytes);
  fileLength += uint64_t{gap} + kHeaderBytes;
  entry += 16;
  std::memcpy(entry, "VERS", 4);
  for (uint32_t i = 0; i < n; ++i) store32(entry + 4 + 4 * i, kSectionVersion);
  std::memset(block.data() + kHeaderBytes - 16, 0x55, 16);
  store64(block.data() + 8, fileLength);

  size_t written = 0;
  auto put = [&](int64_t where, ulvo::SeekMethod method, int seekLine, int writeLine) {
    try {
      SeekFile(where, method);
    } catch (const ulvoWfile::XSeek&) {
      throw jd_pkvd_fc::PKVDException(kSource, seekLine, jd_pkvd_fc::kErrSeek, errno, "PKVD seek error ");
    }
    try {
      written = WriteBytes(block.data(), block.size());
    } catch (const ulvoWfile::XWrite&) {
      throw jd_pkvd_fc::PKVDException(kSource, writeLine, jd_pkvd_fc::kErrWrite, errno, "PKVD write error ");
    }
  };
  // The trailer copy carries no checksum; the header gets it.
  put(0, ulvo::kFromEnd, 525, 531);
  store32(block.data() + 4, jd_pkvd_fc::Crc32Mpeg2(block.data() + 8, kHeaderBytes - 8));
  put(0, ulvo::kFromBegin, 525, 531);
  return written;
}

void OldPkvdWriter::Close() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

}  // namespace cif2pkvd
