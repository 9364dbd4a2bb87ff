#pragma once
// Synchronisation-hub topology of the JD-series cameras. Each camera reports its hub wiring as
// a text such as "M.0001/F.C/F.D;S.0002/F.D/F.C": the master part (role "M") and the slave part
// (role "S"), each a hub number followed by "/"-introduced port entries "name.state", where the
// state "C" means connected. The records here parse that text and answer per camera node
// whether the camera is connected as master or slave and which hub it masters.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pelmora {

// Cuts `text` at the first `separator`: when it stands past the first character the token is
// what precedes it and `text` keeps what follows; otherwise the token is the whole text and
// `text` becomes empty.
std::string SplitToken(std::string& text, char separator);

// One hub as seen from one camera.
class CKHubInfo {
 public:
  CKHubInfo() = default;
  CKHubInfo(const CKHubInfo&) = default;
  CKHubInfo& operator=(const CKHubInfo&) = default;
  virtual ~CKHubInfo() = default;

  // Reads a part without its role: the hub number and the port entries; the first connected
  // port becomes the matched one.
  virtual void Parse(std::string text);
  bool IsConnected() const { return connected; }

  std::string hubId;            // hub number as "%04X"
  std::string reservedText = "0";
  std::string portDigit;        // matched port index as "0".."9", "A", "B", ...
  std::string portName;
  std::string state = "D";
  int32_t portIndex = -1;
  int32_t reservedNumber = 0;
  bool connected = false;
  bool parsed = false;

 protected:
  void ParsePorts(std::string text, bool interfaceOnly);
};

// The hub interface port: only a port named "-" in state "C" matches.
class CCiKHubInfo : public CKHubInfo {
 public:
  void Parse(std::string text) override;
};

// The wiring of one camera.
class CKHubPathInfo {
 public:
  CKHubPathInfo() = default;
  CKHubPathInfo(const CKHubPathInfo&) = default;
  CKHubPathInfo& operator=(const CKHubPathInfo&) = default;
  virtual ~CKHubPathInfo() = default;

  // Fills the hub records from the hub connection text and keeps the other texts; always true.
  bool Parse(const std::string& text, const std::string& key, const std::string& deviceType,
             const std::string& tableText, const std::string& name);
  // Ordered by the master's port digit, then the slave's.
  bool operator<(const CKHubPathInfo& other) const;

  std::string reservedText1 = "0";
  CKHubInfo master;
  CCiKHubInfo masterInterface;
  CKHubInfo slave;
  std::string key;
  std::string reservedText2 = "0";
  std::string deviceType;
  std::string tableText;
  std::string name;
  std::string reservedText3;
  int32_t reservedNumbers[3] = {0, 0, 0};
  int32_t reservedNumber4 = 1;
};

// The topology of a set of cameras, found by node number through each node's key.
class CKHubConnectInfo {
 public:
  CKHubConnectInfo() = default;
  CKHubConnectInfo(const CKHubConnectInfo&) = default;
  CKHubConnectInfo& operator=(const CKHubConnectInfo&) = default;
  virtual ~CKHubConnectInfo() = default;

  // 0 when there are no paths; otherwise the sorted copy is rebuilt and 1 returned.
  virtual int Sort();

  // Adds the camera's wiring; the first key given for a node stays its key.
  void Add(int32_t node, const std::string& text, const std::string& key,
           const std::string& deviceType, const std::string& tableText, const std::string& name);
  // The same in the order a camera document holds its texts: the CID is the path's key, the
  // display line its table text and the nickname its name.
  void AddPath(int32_t node, const std::string& text, const std::string& displayLine,
               const std::string& nickname, const std::string& deviceType, const std::string& cid) {
    Add(node, text, cid, deviceType, displayLine, nickname);
  }
  // Empties the paths; the node keys stay.
  void Clear();
  // -1 for a node without a key; else the flag of the first path with the node's key (0 when
  // none has it).
  int IsMasterConnected(int32_t node) const;
  int IsSlaveConnected(int32_t node) const;
  int FirstLinkTest(int32_t node) const { return IsMasterConnected(node); }
  int SecondLinkTest(int32_t node) const { return IsSlaveConnected(node); }
  std::string GetMasterHubId(int32_t node) const;

  const std::vector<CKHubPathInfo>& Paths() const { return m_paths; }
  const std::vector<CKHubPathInfo>& SortedPaths() const { return m_sorted; }

 private:
  const CKHubPathInfo* PathOf(int32_t node, bool& hasKey) const;

  std::vector<CKHubPathInfo> m_paths;
  std::vector<CKHubPathInfo> m_sorted;
  std::map<int32_t, std::string> m_nodeKeys;
};

}  // namespace pelmora
