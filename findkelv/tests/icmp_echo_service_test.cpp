// The echo service over a transport of the test's own: the request's bytes, replies matched by
// sender, identifier and sequence, other traffic passed over, the time-out, and the hop limit each
// request leaves with.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <deque>

#include "findkelv/IcmpEchoService.h"

namespace findkelv::testing {
namespace {

struct Message {
  std::vector<uint8_t> bytes;
  uint32_t source;
};

class FakeTransport : public platform::net::IcmpTransport {
 public:
  std::vector<std::vector<uint8_t>>* sent;
  std::deque<Message>* replies;
  int openError = 0;
  int hopError = 0;
  std::vector<int>* sentHops = nullptr;  // the hop limit in force at each send
  FakeTransport(std::vector<std::vector<uint8_t>>* s, std::deque<Message>* r) : sent(s), replies(r) {}
  int Open(uint32_t, uint32_t, int& stage) override {
    stage = openError ? platform::net::kIcmpStageSocket : 0;
    open_ = openError == 0;
    return openError;
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  uint16_t WireIdentifier(uint16_t requested) const override { return requested; }
  int SetHopLimit(uint8_t hops) override {
    if (hopError == 0) hop_ = hops;
    return hopError;
  }
  int SendTo(const uint8_t* message, size_t length, uint32_t, int&) override {
    sent->emplace_back(message, message + length);
    if (sentHops) sentHops->push_back(hop_);
    return static_cast<int>(length);
  }
  int Receive(uint8_t* buffer, size_t capacity, uint32_t, uint32_t& source, int& error) override {
    if (replies->empty()) {
      error = 10060;
      return -1;
    }
    Message m = replies->front();
    replies->pop_front();
    const size_t n = std::min(capacity, m.bytes.size());
    std::memcpy(buffer, m.bytes.data(), n);
    source = m.source;
    return static_cast<int>(n);
  }

 private:
  bool open_ = false;
  int hop_ = -1;
};

TEST(IcmpEchoService, MatchesTheReplyToItsRequest) {
  std::vector<std::vector<uint8_t>> sent;
  std::deque<Message> replies;
  std::vector<int> sentHops;
  CIcmpEchoService service([&] {
    auto t = std::make_unique<FakeTransport>(&sent, &replies);
    t->sentHops = &sentHops;
    return t;
  });
  int error = 0;
  const int handle = service.Open(error);
  ASSERT_GE(handle, 0);
  const uint32_t camera = 0x0A000001;
  const uint32_t wire = htonl(camera);

  // Nothing answers: the time-out.
  EXPECT_FALSE(service.Echo(handle, camera, 3, "AA55", 50));
  ASSERT_EQ(sent.size(), 1u);
  const std::vector<uint8_t>& request = sent[0];
  ASSERT_EQ(request.size(), 12u);
  EXPECT_EQ(request[0], 8);
  EXPECT_EQ(std::string(request.begin() + 8, request.end()), "AA55");
  EXPECT_EQ(platform::net::InternetChecksum(request.data(), request.size()), 0);

  // The second request: a reply of the first, one from another sender and a short message
  // are passed over before its own reply.
  ASSERT_TRUE(replies.empty());
  std::vector<uint8_t> old = sent[0];
  old[0] = 0;
  std::vector<uint8_t> own = old;
  own[7] = static_cast<uint8_t>(own[7] + 1);
  replies = {{old, wire}, {own, htonl(0x0A000002)}, {{0, 0}, wire}, {own, wire}};
  EXPECT_TRUE(service.Echo(handle, camera, std::nullopt, "AA55", 1000));
  EXPECT_TRUE(replies.empty());

  // A report that is not an echo reply is no answer.
  std::vector<uint8_t> exceeded = own;
  exceeded[0] = 11;
  exceeded[7] = static_cast<uint8_t>(exceeded[7] + 1);
  replies = {{exceeded, wire}};
  EXPECT_FALSE(service.Echo(handle, camera, 1, "AA55", 1000));
  // Each request left with its own hop limit; none asked for is the system's default (0).
  EXPECT_EQ(sentHops, (std::vector<int>{3, platform::net::kSystemHopLimit, 1}));
  service.Close(handle);
  EXPECT_FALSE(service.Echo(handle, camera, 1, "AA55", 10));
}

TEST(IcmpEchoService, ARequestWhoseHopLimitIsRefusedIsNotSent) {
  std::vector<std::vector<uint8_t>> sent;
  std::deque<Message> replies;
  CIcmpEchoService service([&] {
    auto t = std::make_unique<FakeTransport>(&sent, &replies);
    t->hopError = 10022;
    return t;
  });
  int error = 0;
  const int handle = service.Open(error);
  ASSERT_GE(handle, 0);
  EXPECT_FALSE(service.Echo(handle, 0x0A000001, 2, "AA55", 50));
  EXPECT_TRUE(sent.empty());
}

TEST(IcmpEchoService, AChannelTheTransportRefusesIsNoHandle) {
  std::vector<std::vector<uint8_t>> sent;
  std::deque<Message> replies;
  CIcmpEchoService service([&] {
    auto t = std::make_unique<FakeTransport>(&sent, &replies);
    t->openError = 10013;
    return t;
  });
  int error = 0;
  EXPECT_EQ(service.Open(error), -1);
  EXPECT_EQ(error, 10013);
}

}  // namespace
}  // namespace findkelv::testing
