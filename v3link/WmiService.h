#pragma once
// The iSCSI initiator's state as query results: rows of named text values, one per object of
// an initiator class. The workstation's management service is stood in for by the initiator
// tool's listings and the initiator-name file (platform/iscsi); the service answers the three
// classes of the namespace "\\.\root\WMI" that the iSCSI control asks for:
//
//   SELECT * FROM ...                  row key               properties
//   MSiSCSIInitiator_InitiatorClass    the initiator name    InitiatorName
//   MSiSCSIInitiator_TargetClass       "<portal> <target>"   TargetName, DiscoveryMechanism
//   MSiSCSIInitiator_SessionClass      the session id        SessionId, TargetName, TargetPortal
//
// where a portal is written "<address>:<port>" (DiscoveryMechanism is the portal the target was
// discovered through, TargetPortal the one the session runs over). A query names its class in
// any letter case; any other query fails. The listings are bounded by platform/iscsi.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/iscsi/Iscsiadm.h"

namespace v3link {

// One row: property name -> value.
class MapString : public std::map<std::string, std::string> {
 public:
  virtual ~MapString() = default;
};

// Rows by key, in key order. There is always a row "." without properties.
class WMIQueryResult {
 public:
  static constexpr const char* kEmptyKey = ".";

  WMIQueryResult();
  virtual ~WMIQueryResult() = default;

  // Leaves only the "." row.
  void Clear();
  // Inserts a copy of the row, or replaces the properties of the row of that key.
  void SetRow(const std::string& key, const MapString& row);
  // The row of the key; the "." row when there is none.
  const MapString& GetRow(const std::string& key) const;
  // Every key in order, "." included.
  std::vector<std::string> GetKeys() const;

 private:
  std::map<std::string, MapString> rows_;
};

class WMIService {
 public:
  static constexpr const char* kNamespace = "\\\\.\\root\\WMI";
  static constexpr const char* kInitiatorClass = "MSiSCSIInitiator_InitiatorClass";
  static constexpr const char* kTargetClass = "MSiSCSIInitiator_TargetClass";
  static constexpr const char* kSessionClass = "MSiSCSIInitiator_SessionClass";

  // `program` is the initiator tool, `initiatorFile` the file naming the initiator.
  WMIService(std::string program, std::string initiatorFile,
             std::chrono::milliseconds timeout = platform::iscsi::kRunTimeout);
  virtual ~WMIService() = default;

  // A portal as the rows write it: "<address>:<port>".
  static std::string PortalText(const std::string& address, std::uint16_t port);

  // Connects to a namespace (dropping an earlier connection first); false for a namespace this
  // service does not hold.
  bool Connect(const std::string& nameSpace);
  void Disconnect();
  bool IsConnected() const { return !namespace_.empty(); }
  const std::string& Namespace() const { return namespace_; }

  // Runs "SELECT * FROM <class>" into `result` (cleared first): a row per object with those of
  // `properties` it has, in the given order (a name asked twice keeps its first value). False
  // without a connection, for a query of another form or class, or when the listing cannot be
  // made.
  bool Query(const std::string& query, const std::vector<std::string>& properties, WMIQueryResult& result);

 private:
  platform::iscsi::Iscsiadm tool_;
  std::string initiatorFile_;
  std::string namespace_;
};

}  // namespace v3link
