#include "fcdl/PkvHedBuf.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "fcdl/FindSection.h"
#include "fcdl/HeaderBytes.h"
#include "fcdl/SaveHeader.h"
#include "fcdl/SwapHeader.h"
#include "ulvolib/Utility/ulvoException.h"

namespace fcdl {

namespace {

constexpr const char* kSource = "fcdl\\PkvHedBuf";

// What each section object reads of its section at least.
constexpr size_t kGenBytes = jd_pkvd_fc::JdGen::kRecordSize;
constexpr size_t kPlayBytes = jd_pkvd_fc::JdPlay::kRecordSize;
constexpr size_t kFszBytes = jd_pkvd_fc::GnFsz::kRecordSize;
constexpr size_t kFpnBytes = 128;
constexpr size_t kDspBytes = jd_pkvd_fc::GnDsp::kBaseSize;
constexpr size_t kDefectBytes = 64;
constexpr size_t kETimeBytes = jd_pkvd_fc::CJdETime::kHeaderSize;

}  // namespace

CPkvHedBuf::CPkvHedBuf() = default;
CPkvHedBuf::~CPkvHedBuf() = default;

void CPkvHedBuf::Free::operator()(uint8_t* p) const { std::free(p); }

void CPkvHedBuf::Fail(int line, const std::string& message, int code, int osError) {
  throw ulvo::ulvoException(kSource, line, code, osError, message);
}

void CPkvHedBuf::AddData(const uint8_t* data, uint32_t length) {
  if (length == 0) return;
  if (data == nullptr) Fail(__LINE__, "PKVD header : no data.");
  if (complete_ || (buffer_ && uint64_t{received_} + length > headerSize_))
    Fail(__LINE__, "PKVD header : data past the end of the header.");
  if (!buffer_) {
    const fcdl::HeaderSize size = FirstFrameOffset(data, length, kMaxHeaderBytes);
    if (size.fault != HeaderFault::None)
      Fail(__LINE__, std::string("PKVD header : ") + HeaderFaultText(size.fault) + ".");
    bool frames = false;
    for (uint32_t i = 0; i < size.sections && !frames; ++i)
      frames = TagAt(data + kDirectoryOffset + kDirectoryEntrySize * i) == kTagFRAM;
    if (!frames) Fail(__LINE__, "PKVD header : no frame section.");
    if (length > size.bytes) Fail(__LINE__, "PKVD header : data past the end of the header.");
    buffer_.reset(static_cast<uint8_t*>(std::calloc(size.bytes, 1)));
    if (!buffer_) Fail(__LINE__, "PKVD header : memory allocate error.", ENOMEM, ENOMEM);
    std::memcpy(buffer_.get(), data, length);
    received_ = length;
    headerSize_ = size.bytes;
    sectionCount_ = size.sections;
    Parse();
  } else {
    std::memcpy(buffer_.get() + received_, data, length);
    received_ += length;
  }
  if (received_ == headerSize_) {
    complete_ = true;
    ReadSections();
  }
}

void CPkvHedBuf::Parse() {
  uint8_t* header = buffer_.get();
  swapped_ = SwapHeader(header, headerSize_, sectionCount_);
  sections_.clear();
  uint64_t running = HostU32(header, kHeaderLengthOffset);
  for (uint32_t i = 0; i < sectionCount_; ++i) {
    const uint8_t* p = header + kDirectoryOffset + kDirectoryEntrySize * i;
    SectionEntry e;
    e.tag = TagAt(p);
    e.gap = HostU32(p, 4);
    e.length = HostU32(p, 8);
    e.checksum = HostU32(p, 12);
    e.version = HostU32(header, VersionOffset(sectionCount_, i));
    e.start = running + e.gap;
    running = e.start + e.length;
    sections_.push_back(e);
  }
}

void CPkvHedBuf::ReadSections() {
  ReadGen();
  ReadPlay();
  ReadPlay0();
  ReadFpn();
  ReadFsz();
  ReadDsp();
}

SectionDirectory::const_iterator CPkvHedBuf::FindSection(std::string_view tag) const {
  return fcdl::FindSection(sections_, tag);
}

std::span<const uint8_t> CPkvHedBuf::SectionBytes(const SectionEntry& entry, size_t minimum,
                                                  std::string_view tag) const {
  if (entry.start > headerSize_ || entry.length > headerSize_ - entry.start)
    Fail(__LINE__, "PKVD header : the " + std::string(tag) + " section lies outside the header.");
  if (entry.length < minimum)
    Fail(__LINE__, "PKVD header : the " + std::string(tag) + " section is too short.");
  return {buffer_.get() + entry.start, entry.length};
}

void CPkvHedBuf::RestoreByteOrder() {
  if (swapped_ && buffer_) SwapHeader(buffer_.get(), headerSize_, sectionCount_);
}

void CPkvHedBuf::SaveHeader(const std::string& path) const {
  fcdl::SaveHeader(path, buffer_.get(), received_);
}

uint16_t CPkvHedBuf::HeaderWord(size_t offset) const {
  if (!buffer_ || offset + 2 > headerSize_) return 0;
  return HostU16(buffer_.get(), offset);
}

// --- JdPkvHed -------------------------------------------------------------------------------

void JdPkvHed::ReadSections() {
  ReadGen();
  ReadPlay();
  ReadPlay0();
  ReadFpn();
  ReadFsz();
  ReadFsz0();
  ReadDsp();
  ReadDefect();
  ReadETime();
}

void JdPkvHed::ReadGen() {
  const auto it = FindSection("GENP");
  if (it == Sections().end()) Fail(__LINE__, "failed in reading the GEN section.");
  gen_ = std::make_unique<jd_pkvd_fc::JdGen>(SectionBytes(*it, kGenBytes, "GEN"), it->version);
}

void JdPkvHed::ReadPlay() {
  const auto it = FindSection("PLAY");
  if (it == Sections().end()) Fail(__LINE__, "failed in reading the PLAY section.");
  const std::span<const uint8_t> bytes = SectionBytes(*it, kPlayBytes, "PLAY");
  play_ = std::make_unique<jd_pkvd_fc::JdPlay>(bytes, it->version,
                                               gen_ ? gen_->GetDeviceType() : std::string());
  blocks = std::make_unique<JdGnBlks>(bytes);
  blocks->mode4 = play_->GetTriggerMode() == 4;
}

void JdPkvHed::ReadPlay0() {
  const auto it = FindSection("PLY0");
  if (it == Sections().end()) return;
  play0_ = std::make_unique<jd_pkvd_fc::JdPlay>(SectionBytes(*it, kPlayBytes, "PLY0"), it->version);
}

void JdPkvHed::ReadFpn() {
  const auto it = FindSection("FPNP");
  if (it == Sections().end()) Fail(__LINE__, "failed in reading the FPN section.");
  fpn_ = std::make_unique<jd_pkvd_fc::JdFpn>(SectionBytes(*it, kFpnBytes, "FPN"), it->version);
}

std::unique_ptr<jd_pkvd_fc::JdFsz> JdPkvHed::MakeFsz(const SectionEntry& entry,
                                                     std::string_view tag) const {
  auto fsz = std::make_unique<jd_pkvd_fc::JdFsz>(SectionBytes(entry, kFszBytes, tag), entry.version);
  fsz->SetHeadWord(static_cast<int16_t>(HeaderWord(34)));
  return fsz;
}

void JdPkvHed::ReadFsz() {
  const auto it = FindSection("FSZP");
  if (it == Sections().end()) Fail(__LINE__, "failed in reading the FSZ section.");
  fsz_ = MakeFsz(*it, "FSZ");
}

void JdPkvHed::ReadFsz0() {
  const auto it = FindSection("FSZ0");
  if (it == Sections().end()) return;
  fsz0_ = MakeFsz(*it, "FSZ0");
}

void JdPkvHed::ReadDsp() {
  const auto it = FindSection("DSPP");
  if (it == Sections().end()) Fail(__LINE__, "failed in reading the DSP section.");
  dsp_ = std::make_unique<jd_pkvd_fc::JdDsp>(SectionBytes(*it, kDspBytes, "DSP"), it->version);
}

void JdPkvHed::ReadDefect() {
  const auto it = FindSection("DFCT");
  if (it == Sections().end()) {
    defect_ = std::make_unique<jd_pkvd_fc::JdDefect>();
    return;
  }
  defect_ = std::make_unique<jd_pkvd_fc::JdDefect>(SectionBytes(*it, kDefectBytes, "DFCT"));
  defect_->SetLayoutVersion(it->version);
}

void JdPkvHed::ReadETime() {
  const auto it = FindSection("ETIM");
  if (it == Sections().end()) return;
  const std::span<const uint8_t> bytes = SectionBytes(*it, kETimeBytes, "ETIM");
  const size_t count = (size_t{bytes[50]} << 8) | bytes[51];
  if ((bytes.size() - kETimeBytes) / jd_pkvd_fc::CJdETime::kEntrySize < count)
    Fail(__LINE__, "PKVD header : the ETIM section is too short.");
  etime = std::make_unique<jd_pkvd_fc::CJdETime>(bytes);
}

void JdQNuPkvHed::ReadFsz() {
  JdPkvHed::ReadFsz();
  const int64_t width = fsz_->GetWidth(), height = fsz_->GetHeight();
  readout_.packed10 = true;
  readout_.leadingLines = kLeadingLines;
  const int64_t rest = (height - kLeadingLines) * width * 10 / 8;
  readout_.remainingBytes = rest > 0 ? static_cast<uint32_t>(rest) : 0;
}

}  // namespace fcdl
