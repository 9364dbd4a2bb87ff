// The camera search: crafted replies sent by a loopback responder (one datagram at a time, cut,
// foreign, repeated and misordered records), the attempts and their time-outs, the camera list
// file, the managers' search entries against the camera stand-in, and the start-up
// search-and-connect.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "common/camctl/FindDev.h"
#include "common/camctl/ZeloManage.h"
#include "common/camctl/tests/CamCtlTestEnv.h"
#include "platform/com/variant.h"
#include "platform/net/SocketErrors.h"
#include "testpeers/v6cam/V6Camera.h"

namespace pelmora {
namespace {

using camctl_test::CamCtlTestEnv;
using platform::net::AdapterInfo;
using Bytes = std::vector<uint8_t>;

constexpr const char* kV5Key = "SOFTWARE\\VEY\\ZELO_V5";
constexpr const char* kV6Key = "SOFTWARE\\VEY\\ZELO_V6";

// A reply as a camera sends it (big-endian numbers).
struct ReplySpec {
  const char* tag = "AD6R";
  const char* device = "wk3 ";
  uint16_t cid = 7;
  uint8_t connected = 0;
  uint32_t address = 0x7F000001;
  uint8_t headCount = 1;
  uint32_t kinds = 1;
  uint16_t byteOrder = 1;
  bool littleEndian = false;
  uint16_t commandPort = 100;
};

Bytes Reply(const ReplySpec& s) {
  Bytes r(kSearchReplySize, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    r[at] = static_cast<uint8_t>(s.littleEndian ? v : v >> 8);
    r[at + 1] = static_cast<uint8_t>(s.littleEndian ? v >> 8 : v);
  };
  std::memcpy(r.data(), s.tag, 4);
  put16(4, s.byteOrder);
  std::memcpy(r.data() + 6, s.device, std::min<size_t>(4, std::strlen(s.device)));
  put16(10, s.cid);
  r[12] = s.connected;
  for (int i = 0; i < 4; ++i) r[16 + i] = static_cast<uint8_t>(s.address >> (24 - 8 * i));
  put16(32, s.commandPort);
  put16(34, 101);
  put16(36, 102);
  r[39] = s.headCount;
  for (int i = 0; i < 4; ++i)
    r[40 + i] = static_cast<uint8_t>(s.kinds >> (s.littleEndian ? 8 * i : 24 - 8 * i));
  return r;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Answers every search request on loopback with the scripted datagrams.
class Responder {
 public:
  explicit Responder(std::vector<Bytes> datagrams, int gapMs = 0)
      : datagrams_(std::move(datagrams)), gapMs_(gapMs) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);  // broadcasts reach only a socket bound to any address
    ::bind(socket_, reinterpret_cast<sockaddr*>(&any), sizeof any);
    socklen_t length = sizeof any;
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&any), &length);
    port_ = ntohs(any.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~Responder() {
    stop_ = true;
    thread_.join();
    ::close(socket_);
  }
  uint16_t Port() const { return port_; }
  int Requests() const { return requests_.load(); }
  std::string LastRequest() {
    std::lock_guard guard(lock_);
    return last_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{socket_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buffer[64];
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t n =
          ::recvfrom(socket_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (n < 0) continue;
      {
        std::lock_guard guard(lock_);
        last_.assign(buffer, static_cast<size_t>(n));
      }
      ++requests_;
      for (const Bytes& d : datagrams_) {
        if (gapMs_) std::this_thread::sleep_for(std::chrono::milliseconds(gapMs_));
        ::sendto(socket_, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
      }
    }
  }

  std::vector<Bytes> datagrams_;
  int gapMs_;
  int socket_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::mutex lock_;
  std::string last_;
  std::thread thread_;
};

std::vector<AdapterInfo> Loopback() { return {AdapterInfo{"lo", {}, false, {{0x7F000001, 0xFF000000}}}}; }

// Two adapters whose broadcasts both reach this machine.
std::vector<AdapterInfo> TwoAdapters() {
  return {AdapterInfo{"lo", {}, false, {{0x7F000001, 0xFF000000}}},
          AdapterInfo{"eth9", {0, 0x1B, 0x21, 1, 2, 3}, true, {{0x7F000002, 0xFFFF0000}}}};
}

FindDevice Settings(uint16_t port, int attempts = 1, int timeoutMs = 60) {
  FindDevice s;
  s.port = port;
  s.attempts = attempts;
  s.timeout = timeoutMs;
  return s;
}

TEST(CameraSearch, CraftedRepliesOneDatagramAtATime) {
  CamCtlTestEnv::Get();
  const Bytes good = Reply({});
  const Bytes second = Reply({.cid = 8});
  Bytes cut = Join({Reply({.cid = 9}), Reply({.cid = 10})});
  cut.resize(cut.size() - 34);  // the second record's tag 10 bytes before the end
  struct Row {
    const char* name;
    std::vector<Bytes> datagrams;
    std::vector<uint16_t> cids;
    bool v5 = false;
  } rows[] = {
      {"good", {good}, {7}},
      {"two records in one datagram, bytes ahead", {Join({Bytes{'x', 'y'}, good, second})}, {7, 8}},
      {"a tag 10 bytes before the end", {cut}, {9}},
      {"little-endian", {Reply({.littleEndian = true})}, {}},
      {"byte-order word 2", {Reply({.byteOrder = 2})}, {}},
      {"head count 0 and 9", {Reply({.headCount = 0}), Reply({.headCount = 9})}, {}},
      {"wrong tag", {Reply({.tag = "ADRR"})}, {}},
      {"the V5 tag to the V5 search", {Reply({.tag = "ADRR", .device = "qv5"})}, {7}, true},
      {"duplicate camera: the first stays", {good, Reply({.commandPort = 999})}, {7}},
      {"same CID, other device type", {good, Reply({.device = "wk1 "})}, {7, 7}},
      {"same type and CID, another camera's address", {good, Reply({.address = 0x7F000009})}, {7, 7}},
      {"a record across two datagrams", {Bytes(good.begin(), good.begin() + 20),
                                         Bytes(good.begin() + 20, good.end())}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Responder responder(row.datagrams);
    std::unique_ptr<FindUdpBase> finder;
    if (row.v5) finder = std::make_unique<FindDevUDP>(Loopback);
    else finder = std::make_unique<FindV6DevUDP>(Loopback);
    FindDevice settings = Settings(responder.Port());
    ASSERT_TRUE(finder->Find(settings));
    EXPECT_EQ(responder.LastRequest(), row.v5 ? "ADRS" : "AD6S");
    std::vector<uint16_t> cids;
    for (const ZeloConnectParam& f : finder->found) cids.push_back(f.cid);
    EXPECT_EQ(cids, row.cids);
    if (!finder->found.empty()) {
      EXPECT_EQ(finder->found.front().commandPort, 100);
      EXPECT_EQ(finder->found.front().host, "127.0.0.1");
    }
    EXPECT_EQ(settings.lastError, row.cids.empty() ? platform::net::WSAETIMEDOUT : 0);
  }

  // A second reply that starts inside the first one's 44 bytes (a damaged datagram): one camera.
  Bytes overlapping = Join({good, Bytes(20, 0)});
  std::copy(second.begin(), second.end(), overlapping.begin() + 20);
  FindV6DevUDP once(Loopback);
  FindDevice parsed;
  once.ParseDatagram({overlapping, 0x7F000001}, parsed);
  ASSERT_EQ(once.found.size(), 1u);
  EXPECT_EQ(once.found.front().cid, 7);

  // The announced address differs from the sender's: logged and kept.
  Responder elsewhere({Reply({.device = "ab", .address = 0x0A010203})});
  FindV6DevUDP finder(Loopback);
  FindDevice settings = Settings(elsewhere.Port());
  finder.Find(settings);
  ASSERT_EQ(finder.found.size(), 1u);
  EXPECT_EQ(finder.found.front().host, "10.1.2.3");
  EXPECT_EQ(finder.found.front().deviceType, "ab");  // the zero padding is not part of the code
  EXPECT_NE(std::find(settings.log.begin(), settings.log.end(),
                      "reply from [127.0.0.1] announces [10.1.2.3]"),
            settings.log.end());
}

TEST(CameraSearch, HeadListsAndRecords) {
  struct Row {
    uint8_t count;
    uint32_t kinds;
    std::vector<int32_t> heads;
    std::vector<int32_t> headNumbers;
  } rows[] = {
      {1, 0x1, {1}, {-1}},
      {3, 0x4, {4, 0, 0, 0}, {1}},
      {4, 0x2232, {2, 3, 0, 2}, {1, 2, 4}},
      {8, 0x40000000, {0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, {8}},
  };
  for (const Row& r : rows) {
    CWkAcpReply reply;
    const Bytes bytes = Reply({.headCount = r.count, .kinds = r.kinds});
    ASSERT_EQ(reply.Decode(bytes.data(), true), 0);
    EXPECT_EQ(reply.HeadList(), r.heads) << r.kinds;
    ZeloConnectParam camera("wk3 ", 7, 1, 2, 3, false, reply.HeadList());
    std::vector<CZeloV6Device> records;
    AppendHeadRecords({camera}, 0, records);
    std::vector<int32_t> numbers;
    for (const CZeloV6Device& d : records) numbers.push_back(d.headNumber);
    EXPECT_EQ(numbers, r.headNumbers) << r.kinds;
    uint8_t back[kSearchReplySize];
    EXPECT_EQ(reply.Encode(back, true), back);
    EXPECT_EQ(std::memcmp(back, bytes.data(), kSearchReplySize), 0);
  }
  CQvAcpReply qv;
  EXPECT_EQ(qv.HeadKind(8), 0);
  const Bytes wk = Reply({});
  EXPECT_EQ(qv.Decode(wk.data(), true), -1);
  uint8_t back[kSearchReplySize];
  EXPECT_EQ(qv.Encode(back, true), nullptr);  // a record of the other tag is incomplete
}

TEST(CameraSearch, TargetsFromTheAdaptersAndTheRegisteredList) {
  const std::vector<AdapterInfo> adapters = {
      AdapterInfo{"eth1", {0, 0x1B, 0x21, 1, 2, 3}, true, {{0xC0A80A05, 0xFFFFFF00}, {0, 0}}},
      AdapterInfo{"lo", {}, false, {{0x7F000001, 0xFF000000}}},
      AdapterInfo{"eth0", {0, 0x1B, 0x21, 1, 2, 4}, true, {{0xC0A80105, 0xFFFF0000}}},
      AdapterInfo{"eth2", {0, 0x1B, 0x21, 1, 2, 4}, true, {{0xC0A80205, 0xFFFFFF00}}}};
  // Ordered by the bytes read as a little-endian number (the last octet counts most); a 0.0.0.0
  // row gives the limited broadcast.
  EXPECT_EQ(SearchTargets(adapters, {}),
            (std::vector<uint32_t>{0xC0A802FF, 0xC0A80AFF, 0xC0A8FFFF, 0x7FFFFFFF, 0xFFFFFFFF}));
  // Registered adapters only; the first matching adapter serves an entry; lower case never
  // matches.
  EXPECT_EQ(SearchTargets(adapters, {"00-1B-21-01-02-04", "00-1b-21-01-02-03"}),
            std::vector<uint32_t>{0xC0A8FFFF});
  EXPECT_TRUE(SearchTargets({}, {}).empty());  // no adapter table: nothing is searched

  CamCtlTestEnv::Get();
  CamCtlTestEnv::SetDword("SOFTWARE\\vey\\NIC", "NicCount", 2);
  CamCtlTestEnv::SetText("SOFTWARE\\vey\\NIC", "NicMAC1", "00-1B-21-01-02-04");
  std::vector<std::string> macs;
  EXPECT_EQ(ReadNicMacList(macs), 1);
  EXPECT_EQ(macs, (std::vector<std::string>{"00-1B-21-01-02-04", ""}));
  CamCtlTestEnv::DeleteKey("SOFTWARE\\vey\\NIC");
  macs.clear();
  EXPECT_EQ(ReadNicMacList(macs), 0);
  EXPECT_TRUE(macs.empty());
}

TEST(CameraSearch, AttemptsAndReceiveErrors) {
  CamCtlTestEnv::Get();
  Responder responder({Reply({})});
  FindV6DevUDP none(Loopback);
  FindDevice noAttempts = Settings(responder.Port(), 0);
  EXPECT_TRUE(none.Find(noAttempts));
  EXPECT_EQ(responder.Requests(), 0);  // FindRetry 0 sends nothing
  EXPECT_TRUE(none.found.empty());

  FindV6DevUDP twice(Loopback);
  FindDevice two = Settings(responder.Port(), 2);
  twice.Find(two);
  EXPECT_EQ(responder.Requests(), 2);  // every attempt runs; the replies add up
  EXPECT_EQ(two.received.size(), 2u);
  EXPECT_EQ(twice.found.size(), 1u);
  const std::string search =
      "search [127.255.255.255]  port [" + std::to_string(responder.Port()) + "]  timeout[60]";
  EXPECT_EQ(two.log, (std::vector<std::string>{search, "recvfrom errorcode [10060]", search,
                                               "recvfrom errorcode [10060]"}));

  // Datagrams too long for the receive buffer, arriving faster than the time-out: each is a
  // receive error, none of their bytes is kept, the attempt ends one time-out after the first
  // and no further attempt follows.
  Responder flood(std::vector<Bytes>(150, Join({Reply({}), Bytes(3000, 0)})), 10);
  FindV6DevUDP finder(Loopback);
  FindDevice settings = Settings(flood.Port(), 3, 100);
  const auto start = std::chrono::steady_clock::now();
  finder.Find(settings);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::milliseconds(1000));  // the flood lasts 1.5 s
  EXPECT_EQ(flood.Requests(), 1);
  EXPECT_TRUE(settings.received.empty());
  EXPECT_TRUE(finder.found.empty());
  EXPECT_EQ(settings.lastError, platform::net::WSAEMSGSIZE);
  EXPECT_EQ(settings.log.back(), "recvfrom errorcode [10040]");
}

TEST(CameraSearch, ManagersFindTheStandInOnceOverAttemptsAndAdapters) {
  CamCtlTestEnv::Get();
  struct Row {
    const char* name;
    v6cam::Family family;
    const char* key;
    const char* device;
  } rows[] = {{"V6", v6cam::Family::V6, kV6Key, "wk3 "}, {"V5", v6cam::Family::V5, kV5Key, "qv5 "}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    v6cam::Options options;
    options.family = row.family;
    options.deviceType = row.device;
    options.cameraId = 12;
    options.headKinds = {1, 2, 4};
    v6cam::V6Camera camera(options);
    ASSERT_TRUE(camera.Start()) << camera.Error();
    CamCtlTestEnv::SetDword(row.key, "FindUDPPort", camera.SearchPort());
    CamCtlTestEnv::SetDword(row.key, "FindRetry", 2);
    CamCtlTestEnv::SetDword(row.key, "FindWait", 100);

    std::vector<CZeloDeviceRecord> records;
    int result = 0;
    if (row.family == v6cam::Family::V6) {
      CZeloV6Manage manager;
      manager.SetSearchAdapters(TwoAdapters);
      std::vector<CZeloV6Device> out(1);  // emptied first
      result = manager.FindDevices(0, out);
      records.assign(out.begin(), out.end());
    } else {
      CZeloV5Manage manager;
      manager.SetSearchAdapters(TwoAdapters);
      std::vector<CZeloV5Device> out(1);
      result = manager.FindDevices(0, out);
      records.assign(out.begin(), out.end());
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(camera.searchRequests.load(), 4);  // two attempts on two target addresses
    ASSERT_EQ(records.size(), 3u);
    const int32_t heads[] = {-1, 2, 3}, kinds[] = {1, 2, 4};
    for (size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].deviceType, row.device);
      EXPECT_EQ(records[i].cameraId, 12);
      EXPECT_EQ(records[i].address, "127.0.0.1");
      EXPECT_EQ(records[i].headNumber, heads[i]);
      EXPECT_EQ(records[i].headKind, kinds[i]);
      EXPECT_EQ(records[i].headValue, -1);
      EXPECT_EQ(records[i].connected, 1);  // the stand-in reports itself connected
    }
    CamCtlTestEnv::SetDword(row.key, "FindWait", 300);
    CamCtlTestEnv::DeleteValue(row.key, "FindRetry");
  }
}

TEST(CameraSearch, CameraListFileAndOtherConnectionTypes) {
  CamCtlTestEnv& env = CamCtlTestEnv::Get();
  const std::string path = env.Folder("search") + "/cameras.ini";
  std::ofstream(path) << "[First]\nDevice=qv5 x\nCID=70000\nAddress=10.0.0.9\nCmdPort=1\n"
                         "McfPort=2\nLivePort=3\n[Second]\nCID=4\n";
  CamCtlTestEnv::SetText(kV5Key, "FindFile", path);
  CZeloV5Manage manager;
  std::vector<CZeloV5Device> out;
  EXPECT_EQ(manager.FindDevices(4, out), 1);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].deviceType, "qv5 ");
  EXPECT_EQ(out[0].cameraId, static_cast<uint16_t>(70000));  // taken as 16 bits
  EXPECT_EQ(out[0].address, "10.0.0.9");
  EXPECT_EQ(out[0].headNumber, -1);
  EXPECT_EQ(out[0].connectionType, 4);
  EXPECT_EQ(out[1].cameraId, 4);
  EXPECT_EQ(out[1].deviceType, "");

  FindDevFile file;
  FindDevice settings;
  ASSERT_TRUE(file.Find(settings));
  EXPECT_EQ(file.found[0].commandPort, 1);
  EXPECT_EQ(file.found[0].dataPort, 2);
  EXPECT_EQ(file.found[0].livePort, 3);
  EXPECT_FALSE(file.found[0].connected);

  // Connection types 1 to 3 leave a previous result alone.
  EXPECT_EQ(manager.FindDevices(2, out), 0);
  EXPECT_EQ(out.size(), 2u);

  // No FindFile for V6: the program's own ini file, which does not exist; the list is emptied.
  CZeloV6Manage v6;
  std::vector<CZeloV6Device> v6out(2);
  EXPECT_EQ(v6.FindDevices(5, v6out), 1);
  EXPECT_TRUE(v6out.empty());
  CamCtlTestEnv::DeleteValue(kV5Key, "FindFile");
}

TEST(CameraSearch, FindAndConnect) {
  CamCtlTestEnv::UseFakeServers();
  // Every camera reports itself connected: nothing to connect.
  {
    Responder busy({Reply({.tag = "ADRR", .connected = 1, .headCount = 2, .kinds = 0x22})});
    CamCtlTestEnv::SetDword(kV5Key, "FindUDPPort", busy.Port());
    CZeloV5Manage manager;
    manager.SetSearchAdapters(Loopback);
    EXPECT_EQ(manager.FindAndConnect(0), 2);
    EXPECT_EQ(manager.FoundDevices().size(), 2u);
    EXPECT_FALSE(manager.IsSearchConnecting());
  }
  // A camera whose CID is 0 (first in the list) and a free camera with two heads: one head of
  // the second is connected.
  Responder free({Reply({.tag = "ADRR", .device = "qv8 ", .cid = 0, .kinds = 0x2}),
                  Reply({.tag = "ADRR", .cid = 5, .headCount = 2, .kinds = 0x22})});
  CamCtlTestEnv::SetDword(kV5Key, "FindUDPPort", free.Port());
  CZeloV5Manage manager;
  manager.SetSearchAdapters(Loopback);
  const int fakesBefore = CamCtlTestEnv::FakeCount();
  EXPECT_EQ(manager.FindAndConnect(0), 0);
  EXPECT_EQ(manager.FoundDevices().size(), 3u);
  EXPECT_TRUE(manager.IsSearchConnecting());
  EXPECT_EQ(manager.AttentionMask(), "0000000000000000");
  ASSERT_EQ(manager.NodeCount(), 1u);
  CZeloV5Device node;
  ASSERT_EQ(manager.GetDevice(1, node), 1);
  EXPECT_EQ(node.cameraId, 5);
  EXPECT_EQ(node.headNumber, 1);
  ASSERT_EQ(CamCtlTestEnv::FakeCount(), fakesBefore + 1);
  const auto calls = CamCtlTestEnv::Fake(fakesBefore)->Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "AttMask=0000000000000000"), calls.end());
  manager.AbortSearchConnection();

  // A node of the manager is connected: nothing else is done.
  CZeloV5Manage connected;
  std::vector<CZeloV5Device> one{CZeloV5Device("qv5 ", 3, "127.0.0.1", 0xFFFF, 0, 0, 1, -1)};
  connected.ConnectDevices(one);
  CamCtlTestEnv::Fake(CamCtlTestEnv::FakeCount() - 1)->Fire(1, {platform::com::Variant(int32_t{0})});
  ASSERT_EQ(connected.IsConnected(1), 1);
  const int requests = free.Requests();
  EXPECT_EQ(connected.FindAndConnect(0), 1);
  EXPECT_EQ(free.Requests(), requests);
  EXPECT_EQ(connected.NodeCount(), 1u);
  CamCtlTestEnv::DeleteValue(kV5Key, "FindUDPPort");
}

}  // namespace
}  // namespace pelmora
