#include "jd_pkvd_fc/pkvd/JdIPKVDW.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "jd_pkvd_fc/pkvd/ByteOrder.h"
#include "jd_pkvd_fc/pkvd/PKVDException.h"

namespace jd_pkvd_fc {

namespace {

constexpr const char* kJdIPKVDWSource = "PkvdLap";
constexpr int kErrRange = 215;
constexpr uint64_t kFrameAlign = 256;

uint64_t RoundUp256(uint64_t n) { return (n + kFrameAlign - 1) / kFrameAlign * kFrameAlign; }

// A new, empty file with an unpredictable name in the destination's folder, with the mode a
// plainly created file would get.
std::string ReserveTemporaryName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string templ = folder + "/." + name + ".XXXXXX";
  const int fd = mkstemp(templ.data());
  if (fd < 0) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrOpen, err, "can't open " + path);
  }
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  return templ;
}

}  // namespace

JdIPKVDW::JdIPKVDW(const std::string& path) : IPKVDW(ReserveTemporaryName(path)), m_finalPath(path) {}

JdIPKVDW::~JdIPKVDW() {
  if (!m_committed) unlink(ulvoWfile::GetPath().c_str());
}

std::vector<uint32_t> JdIPKVDW::SplitFrameSections(uint64_t totalBytes, uint32_t frameLength) {
  if (frameLength == 0) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrRange, err, "frame length error.");
  }
  if (totalBytes < (uint64_t{1} << 32)) return {static_cast<uint32_t>(totalBytes)};
  const uint64_t chunk = uint64_t{frameLength} * (0xFFFFFFFFull / frameLength);
  std::vector<uint32_t> lengths(totalBytes / chunk, static_cast<uint32_t>(chunk));
  if (totalBytes % chunk) lengths.push_back(static_cast<uint32_t>(totalBytes % chunk));
  return lengths;
}

void JdIPKVDW::WriteSection(const SectionTableEntry& entry, std::vector<uint8_t> data,
                            std::optional<std::vector<uint8_t>> changed) {
  const uint32_t tag = entry.m_fccTag;
  if (data.size() < entry.m_length) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrRead, err, "section data error.");
  }
  std::optional<std::vector<uint8_t>> copy;
  if (tag == kTagFSZP || tag == kTagPLAY) copy = data;

  PKVDSectionEntry e{tag, 0, entry.m_length, entry.m_CRC};
  const bool recomputed = (tag == kTagPLAY || tag == kTagFTIM) && changed.has_value();
  if (recomputed) {
    data = std::move(*changed);
    if (tag == kTagFTIM) {
      // The re-encoded section says its own length; it can only shrink.
      const uint32_t length = data.size() >= 12 ? LoadBE32(data.data() + 8) : 0;
      if (length == 0 || length > data.size()) {
        const int err = errno;
        throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrRead, err, "FTIM length error.");
      }
      e.m_length = length;
    }
    if (data.size() < e.m_length) data.resize(e.m_length, 0);
    e.m_CRC = 0;
  }
  AddSection(e, entry.m_Version, std::move(data), recomputed);
  if (copy) {
    const PKVDSectionEntry c{tag == kTagFSZP ? kTagFSZ0 : kTagPLY0, 0, entry.m_length, 0};
    AddSection(c, entry.m_Version, std::move(*copy), true);
  }
}

uint64_t JdIPKVDW::PlanFrameSections(uint64_t frameCount, uint32_t frameLength,
                                     uint32_t frameVersion, int16_t headWord) {
  const uint64_t total = frameCount * frameLength;
  if (frameLength != 0 && total / frameLength != frameCount) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrRange, err, "frame count error.");
  }
  const std::vector<uint32_t> sections = SplitFrameSections(total, frameLength);
  uint64_t others = 0;
  for (const auto& e : GetEntries())
    if (e.m_fccTag != kTagFRAM) others += uint64_t{e.m_offset} + e.m_length;
  const uint64_t aligned = RoundUp256(others);
  const uint64_t pad = aligned - others;
  for (size_t j = 0; j < sections.size(); ++j)
    AddSection(PKVDSectionEntry{kTagFRAM, j == 0 ? static_cast<uint32_t>(pad) : 0, sections[j], 0},
               frameVersion);

  const uint32_t h = WriteNewHeader(0, headWord, true);
  m_frameBytes = frameLength;
  m_frameCount = frameCount;
  m_frameBytesTotal = total;
  m_frameDataPosition = h + aligned;

  SeekFile(h, kFromBegin);
  const auto& entries = GetEntries();
  for (const auto& e : entries) {
    if (e.m_fccTag == kTagFRAM) continue;
    // Checksums were fixed when the sections were added (carried sections keep the stored
    // one), so header and trailer agree.
    if (WriteSectionData(e.m_fccTag, false) != uint64_t{e.m_offset} + e.m_length) throw XWrite{};
  }
  static const uint8_t zeros[kFrameAlign] = {};
  if (pad) WriteBytes(zeros, static_cast<size_t>(pad));
  return m_frameDataPosition;
}

void JdIPKVDW::WriteFrameAt(uint64_t slot, const uint8_t* data) {
  if (slot >= m_frameCount || !data) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrRange, err, "WriteFrame range error.");
  }
  m_currentFrame = static_cast<int32_t>(slot);
  SeekFile(static_cast<int64_t>(m_frameDataPosition + slot * m_frameBytes), kFromBegin);
  WriteBytes(data, m_frameBytes);
}

uint64_t JdIPKVDW::PlanSingleBlock(int32_t first, int32_t last, uint32_t frameLength,
                                   uint32_t frameVersion, int16_t headWord) {
  m_blockFirstFrame = first;
  const int64_t count = int64_t{last} - first + 1;
  return PlanFrameSections(count > 0 ? static_cast<uint64_t>(count) : 0, frameLength, frameVersion,
                           headWord);
}

void JdIPKVDW::WriteBlockFrame(int16_t block, int32_t frame, const uint8_t* data) {
  const int64_t slot = int64_t{frame} - m_blockFirstFrame;
  if (block != 0 || slot < 0) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrRange, err, "WriteFrame range error.");
  }
  WriteFrameAt(static_cast<uint64_t>(slot), data);
}

void JdIPKVDW::Finish(int16_t headWord, bool padTo256) {
  uint64_t end = m_frameDataPosition + m_frameBytesTotal;
  if (padTo256 && end % kFrameAlign) {
    static const uint8_t zeros[kFrameAlign] = {};
    SeekFile(static_cast<int64_t>(end), kFromBegin);
    WriteBytes(zeros, static_cast<size_t>(RoundUp256(end) - end));
    end = RoundUp256(end);
  }
  WriteNewHeader(end, headWord, false);
  // Everything must be on the disk before the file takes its real name.
  if (fsync(m_fd) != 0) throw XWrite{};
  close(m_fd);
  m_fd = -1;
  if (std::rename(ulvoWfile::GetPath().c_str(), m_finalPath.c_str()) != 0) {
    const int err = errno;
    throw ulvo::ulvoException(kJdIPKVDWSource, __LINE__, kErrWrite, err, "PKVD write error ");
  }
  m_committed = true;
}

}  // namespace jd_pkvd_fc
