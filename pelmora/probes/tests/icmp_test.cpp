#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelmora/probes/Icmp.h"
#include "platform/net/IcmpEcho.h"
#include "platform/net/SocketErrors.h"

namespace pelmora {
namespace {

namespace pn = platform::net;

uint32_t Address(const char* dotted) {
  in_addr a{};
  inet_pton(AF_INET, dotted, &a);
  return a.s_addr;
}

struct Datagram {
  std::vector<uint8_t> bytes;
  uint32_t source = 0;
};

// A network in a box: every request sent is handed to `answer`, which queues what arrives.
class FakeTransport : public pn::IcmpTransport {
 public:
  struct Shared {
    std::vector<std::vector<uint8_t>> sent;
    std::deque<Datagram> arriving;
    std::function<void(Shared&, const std::vector<uint8_t>&, uint32_t)> answer;
    int openError = 0;
    int openStage = 0;
  };
  explicit FakeTransport(std::shared_ptr<Shared> shared) : s_(std::move(shared)) {}
  int Open(uint32_t, uint32_t, int& stage) override {
    if (s_->openError != 0) {
      stage = s_->openStage;
      return s_->openError;
    }
    open_ = true;
    return 0;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  uint16_t WireIdentifier(uint16_t requested) const override { return requested; }
  int SendTo(const uint8_t* message, size_t length, uint32_t address, int&) override {
    s_->sent.emplace_back(message, message + length);
    if (s_->answer) s_->answer(*s_, s_->sent.back(), address);
    return static_cast<int>(length);
  }
  int Receive(uint8_t* buffer, size_t capacity, uint32_t, uint32_t& source, int& error) override {
    if (s_->arriving.empty()) {
      error = pn::WSAETIMEDOUT;
      return -1;
    }
    Datagram d = s_->arriving.front();
    s_->arriving.pop_front();
    const size_t n = std::min(capacity, d.bytes.size());
    std::memcpy(buffer, d.bytes.data(), n);
    source = d.source;
    return static_cast<int>(n);
  }

 private:
  std::shared_ptr<Shared> s_;
  bool open_ = false;
};

std::vector<uint8_t> EchoOf(const std::vector<uint8_t>& request) {
  std::vector<uint8_t> reply = request;
  reply[0] = 0;
  return reply;
}

// An ICMP error message quoting the request sent to `to`.
std::vector<uint8_t> UnreachableFor(const std::vector<uint8_t>& request, uint32_t to) {
  std::vector<uint8_t> m(8, 0);
  m[0] = 3;
  m[1] = 1;
  uint8_t ip[20] = {0x45};
  ip[9] = 1;
  std::memcpy(ip + 16, &to, 4);
  m.insert(m.end(), ip, ip + 20);
  m.insert(m.end(), request.begin(), request.begin() + 8);
  return m;
}

struct IcmpFixture : ::testing::Test {
  std::shared_ptr<FakeTransport::Shared> net = std::make_shared<FakeTransport::Shared>();
  std::vector<std::string> logged;
  std::unique_ptr<CIcmp> MakeIcmp() {
    auto icmp = std::make_unique<CIcmp>(std::make_unique<FakeTransport>(net));
    icmp->log = [this](const std::string& line) { logged.push_back(line); };
    return icmp;
  }
};

TEST_F(IcmpFixture, TheRequestCarriesTheHeaderTickAndFillBytes) {
  auto icmp = MakeIcmp();
  ASSERT_EQ(icmp->Open(1000, 1000), 1);
  ASSERT_EQ(icmp->SetDestination("10.1.2.3"), Address("10.1.2.3"));
  uint8_t buffer[64];
  EXPECT_EQ(icmp->SendEcho(buffer, 15, 4), -1) << "16 bytes do not fit 15";
  EXPECT_EQ(icmp->LastStage(), CIcmp::kStageSocket);
  ASSERT_EQ(icmp->SendEcho(buffer, sizeof buffer, 5), 17);
  const std::vector<uint8_t>& sent = net->sent.back();
  ASSERT_EQ(sent.size(), 17u);
  EXPECT_EQ(sent[0], 8);
  EXPECT_EQ(sent[1], 0);
  uint16_t id, seq;
  uint32_t tick;
  std::memcpy(&id, &sent[4], 2);
  std::memcpy(&seq, &sent[6], 2);
  std::memcpy(&tick, &sent[8], 4);
  EXPECT_EQ(id, icmp->Identifier());
  EXPECT_EQ(seq, 0);
  EXPECT_EQ(tick, icmp->SendTime());
  for (size_t i = 12; i < 17; ++i) EXPECT_EQ(sent[i], 0x45);
  // The checksum makes the whole message (odd length included) sum to zero.
  EXPECT_EQ(pn::InternetChecksum(sent.data(), sent.size()), 0);
  // The next request carries the next sequence.
  icmp->SendEcho(buffer, sizeof buffer, 4);
  std::memcpy(&seq, &net->sent.back()[6], 2);
  EXPECT_EQ(seq, 1);
  EXPECT_EQ(icmp->Sequence(), 1);
}

TEST_F(IcmpFixture, OnlyTheReplyToTheLastRequestCounts) {
  auto icmp = MakeIcmp();
  const uint32_t camera = Address("192.168.0.10");
  net->answer = [&](FakeTransport::Shared& s, const std::vector<uint8_t>& request, uint32_t to) {
    std::vector<uint8_t> wrongId = EchoOf(request);
    wrongId[4] ^= 0x5a;
    std::vector<uint8_t> oldSequence = EchoOf(request);
    oldSequence[6] ^= 1;
    s.arriving.push_back({wrongId, to});
    s.arriving.push_back({EchoOf(request), Address("192.168.0.99")});  // another host
    s.arriving.push_back({request, to});                               // a request, not a reply
    s.arriving.push_back({{0, 0, 0, 0}, to});                          // too short
    s.arriving.push_back({oldSequence, to});
    s.arriving.push_back({EchoOf(request), to});
  };
  ASSERT_EQ(icmp->Open(1000, 1000), 1);
  icmp->SetDestination("192.168.0.10");
  uint8_t buffer[512];
  ASSERT_GT(icmp->SendEcho(buffer, sizeof buffer, 4), 0);
  EXPECT_EQ(icmp->ReceiveEcho(buffer, sizeof buffer), 16);
  EXPECT_EQ(icmp->ReplyType(), 0);
  EXPECT_EQ(icmp->ReplySource(), camera);
  EXPECT_TRUE(net->arriving.empty());
  EXPECT_LT(icmp->ReplyTime(), 60000u);
  // The short datagram went to the log, not to a box.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Short message!"), std::string::npos);
  // The session keeps its identifier.
  const uint16_t id = icmp->Identifier();
  icmp->SendEcho(buffer, sizeof buffer, 4);
  EXPECT_EQ(icmp->Identifier(), id);
}

TEST_F(IcmpFixture, PingTriesFourTimesAndTakesOnlyAnEchoReply) {
  auto icmp = MakeIcmp();
  // Silence: four requests, four time-outs, not reachable.
  EXPECT_FALSE(icmp->Ping("10.0.0.7"));
  EXPECT_EQ(net->sent.size(), 4u);
  EXPECT_EQ(icmp->LastError(), pn::WSAETIMEDOUT);
  EXPECT_EQ(icmp->LastStage(), CIcmp::kStageSocket);

  // An unreachable message that quotes the request ends that try; the next one is answered.
  net->sent.clear();
  int tries = 0;
  net->answer = [&](FakeTransport::Shared& s, const std::vector<uint8_t>& request, uint32_t to) {
    if (++tries == 1) s.arriving.push_back({UnreachableFor(request, to), Address("10.0.0.1")});
    else s.arriving.push_back({EchoOf(request), to});
  };
  EXPECT_TRUE(icmp->Ping("10.0.0.7"));
  EXPECT_EQ(net->sent.size(), 2u);
  EXPECT_EQ(icmp->ReplyType(), 0);
}

TEST_F(IcmpFixture, FailuresAreRecordedWithTheirStage) {
  net->openError = pn::WSAEACCES;
  net->openStage = CIcmp::kStageSocket;
  auto icmp = MakeIcmp();
  EXPECT_EQ(icmp->Open(1000, 1000), 0);
  EXPECT_EQ(icmp->LastError(), pn::WSAEACCES);
  EXPECT_EQ(icmp->LastStage(), CIcmp::kStageSocket);
  EXPECT_FALSE(icmp->Ping("127.0.0.1"));
  EXPECT_TRUE(net->sent.empty());

  net->openError = 0;
  auto other = MakeIcmp();
  ASSERT_EQ(other->Open(1000, 1000), 1);
  EXPECT_EQ(other->SetDestination(""), CIcmp::kNoAddress);
  EXPECT_EQ(other->LastStage(), CIcmp::kStageSocket);
  uint8_t buffer[64];
  EXPECT_EQ(other->SendEcho(buffer, sizeof buffer, 4), -1) << "no destination";
}

TEST(IcmpSystem, TheLoopbackAddressAnswers) {
  CIcmp icmp;
  if (!icmp.Open(2000, 2000)) {
    GTEST_SKIP() << "neither a ping socket nor a raw socket may be opened here (error "
                 << icmp.LastError() << ")";
  }
  EXPECT_TRUE(icmp.Ping("127.0.0.1", 4, 2000)) << "error " << icmp.LastError();
  EXPECT_EQ(icmp.ReplySource(), Address("127.0.0.1"));
  EXPECT_EQ(icmp.ReplyType(), 0);
}

}  // namespace
}  // namespace pelmora
