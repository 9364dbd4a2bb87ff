#pragma once
// CFindTcpListDlg: the network search. Every distinct address of the table is pinged with a
// hop limit that widens with each attempt; in an extended table every answering address is
// then asked for its configuration and each of its entries identified.

#include <cstdint>
#include <optional>
#include <string>

#include "findkelv/ConfigExchange.h"
#include "findkelv/EchoService.h"
#include "findkelv/FindListDlg.h"

namespace findkelv {

class CFindTcpListDlg : public CFindListDlg {
 public:
  static constexpr char kEchoPayload[] = "AA55";
  static constexpr uint8_t kMaxHopLimit = 255;

  CFindTcpListDlg(CFindOwner& owner, CEchoService& echo, uint16_t controlPort = kControlPort,
                  int32_t connectionKind = 0);
  ~CFindTcpListDlg() override;

  void Search() override;
  void Finish() override;
  int16_t CheckDevice(void* record, int32_t targetId) override;
  std::string GetFirstColumnCaption() const override { return "Host Name"; }

  // Whether the entry's address answered at least once; the result goes to every entry of it.
  bool PingAddress(size_t position);
  // The echo sweep of the iSCSI search: every entry starts not probed (-2); each address is
  // tried on its first entry until it answers. An answering address leaves all its entries
  // pending (-1) with the first one's status; one that never answers leaves its first entry not
  // found and the others not probed. False when a stop request ended the sweep.
  bool SweepAddresses();
  void OpenEcho(FindEntry& entry);
  void SendEcho(FindEntry& entry);
  void CloseEcho(FindEntry& entry);
  // The hop limit of the current attempt; none when no retries are made.
  std::optional<uint8_t> HopLimit() const;

 protected:
  void SetNotFound(FindEntry& entry);
  void SetStatus(FindEntry& entry, int32_t simple, int16_t extended);

  CEchoService& echo_;
  uint16_t controlPort_;
};

// An IPv4 address in dotted form (surrounding blanks ignored; 255.255.255.255 refused), in host
// byte order.
std::optional<uint32_t> ParseEchoAddress(const std::string& text);

}  // namespace findkelv
