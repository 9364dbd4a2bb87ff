#include "zelov56/FcDL/PkvdHedBuf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "fcdl/FindSection.h"
#include "fcdl/HeaderBytes.h"
#include "fcdl/SaveHeader.h"
#include "fcdl/SwapHeader.h"
#include "jd_pkvd_fc/pkvd/BaseFsz.h"
#include "jd_pkvd_fc/pkvd/BaseGen.h"
#include "jd_pkvd_fc/pkvd/BasePlay.h"
#include "jd_pkvd_fc/pkvd/DspSections.h"
#include "jd_pkvd_fc/pkvd/FpnSections.h"

namespace zelov56 {

namespace {
constexpr const char* kSource = "FcDL\\PkvdHedBuf";
}  // namespace

PkvHedBufException::PkvHedBufException(int line, const std::string& text, int osError)
    : ulvoException(kSource, line, 8, osError, "CPkvHedBuf : " + text) {}

CPkvHedBuf::CPkvHedBuf(const ServerConfig& c) : sections(c.headerTags.size()), config(c) {}

CPkvHedBuf::~CPkvHedBuf() = default;

void CPkvHedBuf::ReadSections() {
  ReadGen();
  ReadPlay();
  ReadPly0();
  ReadFpn();
  ReadFsz();
  ReadDsp();
}

bool CPkvHedBuf::HasTimeStamps() const { return HeaderWord(36) != 0; }

uint16_t CPkvHedBuf::HeaderWord(size_t offset) const {
  if (header == nullptr || offset + 2 > received) return 0;
  return fcdl::HostU16(header, offset);
}

size_t CPkvHedBuf::AddData(const uint8_t* data, size_t length) {
  if (complete || data == nullptr || length == 0) return 0;
  if (received == 0) {
    const fcdl::HeaderSize size = fcdl::HeaderBytes(data, length, kMaxHeaderBytes);
    if (size.fault != fcdl::HeaderFault::None)
      throw PkvHedBufException(__LINE__, fcdl::HeaderFaultText(size.fault));
    expected = size.bytes;
    if (block_.size() < expected) {
      try {
        block_.resize(expected);
      } catch (const std::bad_alloc&) {
        throw PkvHedBufException(__LINE__, "memory allocate error.", ENOMEM);
      }
    }
    write_ = block_.data();
    header = block_.data();
  }
  const size_t take = std::min<size_t>(length, expected - received);
  std::memcpy(write_, data, take);
  write_ += take;
  const bool first = received == 0;
  received += static_cast<uint32_t>(take);
  if (first) Parse(header);
  if (received == expected) {
    complete = true;
    ReadSections();
  }
  return take;
}

void CPkvHedBuf::Parse(uint8_t* h) {
  // The first piece holds the whole directory (HeaderBytes checked it).
  const uint32_t n = fcdl::FileU32(h, fcdl::kSectionCountOffset);
  fcdl::SwapHeader(h, received, n);
  directory.clear();
  std::fill(sections.begin(), sections.end(), std::span<const uint8_t>{});
  uint64_t running = fcdl::HostU32(h, fcdl::kHeaderLengthOffset);
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = h + fcdl::kDirectoryOffset + fcdl::kDirectoryEntrySize * i;
    fcdl::SectionEntry entry;
    entry.tag = fcdl::TagAt(e);
    entry.gap = fcdl::HostU32(e, 4);
    entry.length = fcdl::HostU32(e, 8);
    entry.checksum = fcdl::HostU32(e, 12);
    entry.version = fcdl::HostU32(h, fcdl::VersionOffset(n, i));
    entry.start = running + entry.gap;
    running = entry.start + entry.length;
    for (size_t t = 0; t < config.headerTags.size(); ++t) {
      if (entry.tag != fcdl::TagOf(config.headerTags[t])) continue;
      if (entry.start + entry.length > expected)
        throw PkvHedBufException(__LINE__, "section " + config.headerTags[t] + " outside the header.");
      sections[t] = {h + entry.start, entry.length};  // a later entry of the tag replaces it
    }
    directory.push_back(entry);
  }
}

void CPkvHedBuf::Reset() {
  write_ = block_.data();
  header = nullptr;
  std::fill(sections.begin(), sections.end(), std::span<const uint8_t>{});
  expected = received = 0;
  complete = false;
  directory.clear();
}

void CPkvHedBuf::SaveHeaderFile(const std::string& path) {
  if (header == nullptr) throw PkvHedBufException(__LINE__, "no header to save.");
  const uint32_t n = static_cast<uint32_t>(directory.size());
  const bool swapped = fcdl::SwapHeader(header, received, n);
  try {
    fcdl::SaveHeader(path, header, received);
  } catch (...) {
    if (swapped) fcdl::SwapHeader(header, received, n);
    throw;
  }
  if (swapped) fcdl::SwapHeader(header, received, n);
}

std::span<const uint8_t> CPkvHedBuf::Section(std::string_view tag) const {
  for (size_t t = 0; t < config.headerTags.size(); ++t)
    if (config.headerTags[t] == tag) return sections[t];
  return {};
}

const fcdl::SectionEntry* CPkvHedBuf::Entry(std::string_view tag) const {
  const auto it = fcdl::FindSection(directory, tag);
  return it == directory.end() ? nullptr : &*it;
}

}  // namespace zelov56
