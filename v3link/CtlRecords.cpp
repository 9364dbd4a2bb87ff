#include "v3link/CtlRecords.h"

#include <cstdio>
#include <cstring>

#include "v3link/BigEndian.h"

namespace v3link {

namespace {

constexpr std::uint8_t kCcpTag[4] = {'C', 'C', 'P', ' '};
constexpr std::size_t kNumDlpOffset = 88;
constexpr std::size_t kNumTkpOffset = 92;

// Numbers go out as numbers, never as characters.
unsigned Num(std::uint8_t value) { return value; }

}  // namespace

// ---- DLP ----

CCtlDlp::CCtlDlp() { std::memset(bytes, 0, sizeof bytes); }
CCtlDlp::CCtlDlp(const std::uint8_t* entry) { std::memcpy(bytes, entry, sizeof bytes); }

std::uint32_t CCtlDlp::IpAddress() const { return ReadBe32(bytes + 8); }
std::string CCtlDlp::FirmwareVer() const {
  return std::string(reinterpret_cast<const char*>(bytes + 16), 4);
}

void CCtlDlp::Dump(std::ostream& out) const {
  // DlpType is written in whatever base the stream holds from the line before.
  out << "    DlpType\t= " << Num(DlpType()) << "\n";
  char ula[24];
  std::snprintf(ula, sizeof ula, "%02x:%02x:%02x:%02x:%02x:%02x", Ula()[0], Ula()[1], Ula()[2],
                Ula()[3], Ula()[4], Ula()[5]);
  out << "    ULA\t\t= " << ula << "\n";
  out << "    IP-Address\t= " << std::hex << IpAddress() << "\n";
  out << "    FirmwareVer\t= " << FirmwareVer() << "\n";
}

// ---- TKP ----

CCtlTkp::CCtlTkp() { std::memset(bytes, 0, sizeof bytes); }
CCtlTkp::CCtlTkp(const std::uint8_t* entry) { std::memcpy(bytes, entry, sizeof bytes); }

std::uint16_t CCtlTkp::Version() const { return ReadBe16(bytes + 2); }
std::uint32_t CCtlTkp::MaxTokenSize() const { return ReadBe32(bytes + 4); }
void CCtlTkp::SetMaxTokenSize(std::uint32_t size) { WriteBe32(bytes + 4, size); }
std::uint16_t CCtlTkp::Timeout() const { return ReadBe16(bytes + 8); }
std::uint16_t CCtlTkp::Port0() const { return ReadBe16(bytes + 12); }
std::uint16_t CCtlTkp::Port1() const { return ReadBe16(bytes + 14); }
std::uint32_t CCtlTkp::PacketSize() const { return ReadBe32(bytes + 16); }
std::uint16_t CCtlTkp::NumPackets() const { return ReadBe16(bytes + 20); }
std::uint32_t CCtlTkp::Word(std::size_t offset) const {
  return offset + 4 <= sizeof bytes ? ReadBe32(bytes + offset) : 0;
}

void CCtlTkp::Dump(std::ostream& out) const {
  out << std::dec;
  out << "    Type\t= " << Num(Type()) << "\n";
  out << "    Version\t= " << Version() << "\n";
  out << "    Status\t= " << static_cast<char>(Status()) << "\n";
  out << "    NumToken\t= " << Num(NumToken()) << "\n";
  out << "    Timeout\t= " << Timeout() << "\n";
  out << "    MaxTokenSize= " << MaxTokenSize() << "\n";
  out << "    TokenAlign\t= " << Num(TokenAlign()) << "\n";
  out << "    Port0\t= " << Port0() << "\n";
  out << "    Port1\t= " << Port1() << "\n";
  if (Type() == kTkpLive) out << "    BDP-YC .Packet Size\t= " << PacketSize() << "\n";
  if (Type() == kTkpCommand) {
    out << "    DATAP .Packet Size\t= " << PacketSize() << "\n";
    out << "    DATAP .NumPackets\t= " << NumPackets() << "\n";
  }
}

// ---- CCP ----

CCtlCpp::CCtlCpp() { std::memset(head, 0, sizeof head); }

CCtlCpp::CCtlCpp(const std::uint8_t* data, std::size_t length) {
  if (length < kCcpHeadSize) throw XLength{};
  std::memcpy(head, data, sizeof head);
  if (std::memcmp(head, kCcpTag, sizeof kCcpTag) != 0) throw XTag{};
  // Every entry the head announces, and the Length the record is written back with, must lie
  // within what arrived; the counts are checked before anything is read past the head.
  const std::uint64_t dlpCount = NumDlp();
  const std::uint64_t tkpCount = NumTkp();
  const std::uint64_t needed = kCcpHeadSize + kCcpEntrySize * (dlpCount + tkpCount);
  if (needed > length || Length() > length) throw XLength{};
  const std::uint8_t* entry = data + kCcpHeadSize;
  dlps.reserve(dlpCount);
  tkps.reserve(tkpCount);
  for (std::uint64_t i = 0; i < dlpCount; ++i, entry += kCcpEntrySize) AddDlp(CCtlDlp(entry));
  for (std::uint64_t i = 0; i < tkpCount; ++i, entry += kCcpEntrySize) AddTkp(CCtlTkp(entry));
}

void CCtlCpp::AddDlp(const CCtlDlp& entry) {
  dlps.push_back(entry);
  WriteBe32(head + kNumDlpOffset, static_cast<std::uint32_t>(dlps.size()));
}

void CCtlCpp::AddTkp(const CCtlTkp& entry) {
  tkps.push_back(entry);
  head[kNumTkpOffset] = static_cast<std::uint8_t>(tkps.size());
}

std::size_t CCtlCpp::SerializedSize() const {
  return kCcpHeadSize + kCcpEntrySize * (dlps.size() + tkps.size());
}

std::size_t CCtlCpp::Serialize(std::uint8_t* out, std::size_t capacity) const {
  const std::size_t size = SerializedSize();
  if (size > capacity) throw XLength{};
  std::memcpy(out, head, sizeof head);
  std::uint8_t* p = out + kCcpHeadSize;
  for (const CCtlDlp& d : dlps) {
    std::memcpy(p, d.bytes, kCcpEntrySize);
    p += kCcpEntrySize;
  }
  for (const CCtlTkp& t : tkps) {
    std::memcpy(p, t.bytes, kCcpEntrySize);
    p += kCcpEntrySize;
  }
  return size;
}

const CCtlTkp* CCtlCpp::FindTkp(std::uint8_t type) const {
  for (const CCtlTkp& t : tkps)
    if (t.Type() == type) return &t;
  return nullptr;
}

std::uint16_t CCtlCpp::FormatVer() const { return ReadBe16(head + 4); }
std::uint16_t CCtlCpp::Length() const { return ReadBe16(head + 6); }
std::uint16_t CCtlCpp::ProductSerial() const { return ReadBe16(head + 48); }
std::uint16_t CCtlCpp::CtlpStatus() const { return ReadBe16(head + 54); }
void CCtlCpp::SetCtlpStatus(std::uint16_t status) { WriteBe16(head + 54, status); }
std::uint32_t CCtlCpp::NumDlp() const { return ReadBe32(head + kNumDlpOffset); }
std::uint16_t CCtlCpp::ProtocolVer() const { return ReadBe16(head + 94); }

std::string CCtlCpp::Text(std::size_t offset, std::size_t size) const {
  return std::string(reinterpret_cast<const char*>(head + offset), size);
}

void CCtlCpp::Dump(std::ostream& out) const {
  // The tag's four bytes read as a little-endian number: a valid record shows 20504343.
  const std::uint32_t tag = static_cast<std::uint32_t>(head[0]) |
                            static_cast<std::uint32_t>(head[1]) << 8 |
                            static_cast<std::uint32_t>(head[2]) << 16 |
                            static_cast<std::uint32_t>(head[3]) << 24;
  out << "# CCP \n";
  out << "  Tag\t\t= " << std::hex << tag << "\n";
  out << "  Format Ver\t= " << std::hex << FormatVer() << "\n";
  out << "  Length\t= " << std::dec << Length() << "\n";
  out << "  Vendor ID\t= " << VendorId() << "\n";
  out << "  Product ID\t= " << ProductId() << "\n";
  out << "  Product Rev\t= " << ProductRev() << "\n";
  out << "  Device Type\t= " << DeviceType() << "\n";
  out << "  ProductType\t= " << ProductType() << "\n";
  out << "  CamHeadSts\t= " << std::hex << (CamHeadSts() & ~0x10u) << "\n";
  out << "  CTLP Status\t= " << std::hex << CtlpStatus() << "\n";
  out << "  Product S/N\t= " << std::hex << ProductSerial() << "\n";
  out << "  Protocol Ver\t= " << std::hex << ProtocolVer() << "\n";
  out << "  Num of Token\t= " << std::hex << Num(NumToken()) << "\n";
  out << "  Num of DLP\t= " << std::dec << NumDlp() << "\n";
  out << "  Num of TKP\t= " << std::dec << Num(NumTkp()) << "\n";
  for (std::size_t i = 0; i < dlps.size(); ++i) {
    out << "# DLP " << i << "\n";
    dlps[i].Dump(out);
  }
  for (std::size_t i = 0; i < tkps.size(); ++i) {
    out << "# TKP " << i << "\n";
    tkps[i].Dump(out);
  }
}

}  // namespace v3link
