#include "findkelv/FindTcpListDlg.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

#include "findkelv/DeviceIdentity.h"
#include "ulvolib/Utility/DebugOutput.h"

namespace findkelv {

std::optional<uint32_t> ParseEchoAddress(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin == end) return std::nullopt;
  in_addr parsed{};
  if (inet_pton(AF_INET, text.substr(begin, end - begin).c_str(), &parsed) != 1) return std::nullopt;
  const uint32_t address = ntohl(parsed.s_addr);
  if (address == 0xFFFFFFFFu) return std::nullopt;
  return address;
}

CFindTcpListDlg::CFindTcpListDlg(CFindOwner& owner, CEchoService& echo, uint16_t controlPort, int32_t connectionKind)
    : CFindListDlg(owner, connectionKind), echo_(echo), controlPort_(controlPort) {}

CFindTcpListDlg::~CFindTcpListDlg() {
  for (FindEntry& entry : Entries()) {
    if (entry.echoHandle >= 0) echo_.Close(entry.echoHandle);
    entry.echoHandle = -1;
  }
}

void CFindTcpListDlg::SetStatus(FindEntry& entry, int32_t simple, int16_t extended) {
  if (TableFormOf() == kSimpleTable) static_cast<FindDevice*>(entry.record)->status = simple;
  else if (TableFormOf() == kExtendedTable) static_cast<FindDeviceEx*>(entry.record)->status = extended;
}

void CFindTcpListDlg::SetNotFound(FindEntry& entry) {
  entry.state = 0;
  SetStatus(entry, 0, kStatusNoCamera);
}

std::optional<uint8_t> CFindTcpListDlg::HopLimit() const {
  if (retries == 0) return std::nullopt;
  return static_cast<uint8_t>(std::min<uint32_t>(attempt + 1, kMaxHopLimit));
}

void CFindTcpListDlg::OpenEcho(FindEntry& entry) {
  entry.state = -1;
  SetStatus(entry, -1, kStatusUndecided);
  int error = 0;
  entry.echoHandle = echo_.Open(error);
  if (entry.echoHandle < 0) {
    entry.echoHandle = -1;
    ulvo::DebugOutput("IcmpCreateFile() Error!!! %d\n", error);
  }
}

void CFindTcpListDlg::SendEcho(FindEntry& entry) {
  if (entry.state != -1) return;
  if (TableFormOf() == kExtendedTable) static_cast<FindDeviceEx*>(entry.record)->status = kStatusNoCamera;
  if (entry.echoHandle < 0) return;
  const std::optional<uint32_t> address = ParseEchoAddress(AddressOf(entry));
  const bool answered =
      address && echo_.Echo(entry.echoHandle, *address, HopLimit(), kEchoPayload, static_cast<uint32_t>(timeOut));
  if (answered) {
    entry.state = 1;
    if (TableFormOf() == kSimpleTable) static_cast<FindDevice*>(entry.record)->status = 1;
  } else {
    entry.state = 0;
    if (TableFormOf() == kSimpleTable) static_cast<FindDevice*>(entry.record)->status = 0;
  }
}

void CFindTcpListDlg::CloseEcho(FindEntry& entry) {
  if (entry.echoHandle >= 0) echo_.Close(entry.echoHandle);
  entry.echoHandle = -1;
  if (entry.state == -1) SetNotFound(entry);
}

bool CFindTcpListDlg::PingAddress(size_t position) {
  std::vector<FindEntry>& entries = Entries();
  FindEntry& first = entries[position];
  const std::string address = AddressOf(first);
  const uint32_t attempts = static_cast<uint32_t>(std::max(retries, 0)) + 1;
  for (attempt = 0; attempt < attempts; ++attempt) {
    if (AbortRequested()) return false;
    OpenEcho(first);
    SendEcho(first);
    CloseEcho(first);
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i == position || AddressOf(entries[i]) != address) continue;
      entries[i].state = first.state;
      if (TableFormOf() == kSimpleTable)
        static_cast<FindDevice*>(entries[i].record)->status = static_cast<FindDevice*>(first.record)->status;
      else
        static_cast<FindDeviceEx*>(entries[i].record)->status = static_cast<FindDeviceEx*>(first.record)->status;
    }
    if (first.state == 1) return true;
  }
  return false;
}

bool CFindTcpListDlg::SweepAddresses() {
  std::vector<FindEntry>& entries = Entries();
  for (FindEntry& entry : entries) entry.state = -2;
  const uint32_t attempts = static_cast<uint32_t>(std::max(retries, 0)) + 1;
  for (const auto& [address, position] : BuildAddressMap()) {
    FindEntry& first = entries[position];
    bool answered = false;
    for (attempt = 0; attempt < attempts && !answered; ++attempt) {
      if (AbortRequested()) return false;
      OpenEcho(first);
      SendEcho(first);
      CloseEcho(first);
      answered = first.state == 1;
    }
    if (!answered) continue;
    first.state = -1;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (i == position || AddressOf(entries[i]) != address) continue;
      entries[i].state = -1;
      if (TableFormOf() == kSimpleTable)
        static_cast<FindDevice*>(entries[i].record)->status = static_cast<FindDevice*>(first.record)->status;
      else
        static_cast<FindDeviceEx*>(entries[i].record)->status = static_cast<FindDeviceEx*>(first.record)->status;
    }
  }
  return !AbortRequested();
}

void CFindTcpListDlg::Search() {
  for (const auto& [address, position] : BuildAddressMap()) {
    if (AbortRequested()) return;
    if (!PingAddress(position)) continue;
    if (TableFormOf() == kExtendedTable) CheckAddress(*this, address, controlPort_);
    for (size_t i = 0; i < Entries().size(); ++i) {
      if (AbortRequested()) return;
      if (AddressOf(Entries()[i]) != address) continue;
      if (TableFormOf() == kExtendedTable && static_cast<FindDeviceEx*>(Entries()[i].record)->status != kStatusFound)
        continue;
      FireFoundDevice(static_cast<int32_t>(i));
    }
  }
  if (AbortRequested()) return;
  Finish();
}

void CFindTcpListDlg::Finish() {
  for (FindEntry& entry : Entries()) {
    if (entry.echoHandle >= 0) echo_.Close(entry.echoHandle);
    entry.echoHandle = -1;
    if (entry.state == -1) SetNotFound(entry);
  }
  CFindListDlg::Finish();
}

int16_t CFindTcpListDlg::CheckDevice(void* record, int32_t) {
  auto& r = *static_cast<FindDeviceEx*>(record);
  std::vector<uint8_t> payload;
  if (QueryConfiguration(r.address ? r.address : "", controlPort_, payload) != ConfigReply::kValid) {
    r.status = kStatusBadConfig;
    return r.status;
  }
  return IdentifyFromPayload(r, payload.data(), payload.size());
}

}  // namespace findkelv
