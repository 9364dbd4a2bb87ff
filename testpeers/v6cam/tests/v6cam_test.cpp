// The stand-in itself: it answers the search with its ports, takes packets on its connections
// and stops cleanly with clients still connected.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "common/camctl/CamInfoParams.h"
#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "testpeers/shared/testing/RecordedMarkCheck.h"
#include "testpeers/shared/testing/RunningProgram.h"
#include "testpeers/shared/testing/VanishCheck.h"
#include "testpeers/v5cam/QvRecording.h"
#include "testpeers/v6cam/Packet.h"
#include "testpeers/v6cam/Program.h"
#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/V6Camera.h"

namespace v6cam {
namespace {

int ConnectTo(uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  return fd;
}

// The reply to a V6 search sent to the search port on 127.0.0.1 (empty without one in 5 s).
std::vector<uint8_t> SearchReply(uint16_t port) {
  const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
  timeval tv{5, 0};
  ::setsockopt(udp, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(port);
  ::sendto(udp, "AD6S", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  std::vector<uint8_t> reply(64);
  const ssize_t n = ::recv(udp, reply.data(), reply.size(), 0);
  ::close(udp);
  reply.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return reply;
}

TEST(V6Camera, AnswersTheSearchAndItsConnections) {
  Options options;
  options.deviceType = "wk1 ";
  options.cameraId = 7;
  options.headSlots = 2;
  V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();

  const std::vector<uint8_t> answer = SearchReply(camera.SearchPort());
  ASSERT_EQ(answer.size(), 44u);
  const uint8_t* reply = answer.data();
  EXPECT_EQ(std::memcmp(reply, "AD6R", 4), 0);
  EXPECT_EQ(std::memcmp(reply + 6, "wk1 ", 4), 0);
  EXPECT_EQ(reply[11], 7);
  EXPECT_EQ(GetBE32(reply + 16), 0x7F000001u);
  EXPECT_EQ((reply[32] << 8) | reply[33], camera.CommandPort());
  EXPECT_EQ(reply[39], 2);

  const int fd = ConnectTo(camera.CommandPort());
  const auto packet = EncodePacket(0, {'h', 'i'});
  ASSERT_EQ(::send(fd, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
  uint8_t back[34];
  ASSERT_EQ(::recv(fd, back, sizeof back, MSG_WAITALL), 34);
  PacketHeader header;
  EXPECT_TRUE(DecodeHeader(back, header));
  EXPECT_EQ(header.length, 34u);
  camera.Stop();  // with the client still connected
  ::close(fd);
}

// One request packet of type `type` and its reply's data.
std::vector<uint8_t> Exchange(int fd, uint8_t type, const std::string& request) {
  const auto packet = EncodePacket(type, std::vector<uint8_t>(request.begin(), request.end()));
  EXPECT_EQ(::send(fd, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
  uint8_t head[kHeaderSize];
  if (::recv(fd, head, sizeof head, MSG_WAITALL) != static_cast<ssize_t>(sizeof head)) return {};
  PacketHeader header;
  EXPECT_TRUE(DecodeHeader(head, header));
  std::vector<uint8_t> data(header.length - kHeaderSize);
  if (!data.empty()) {
    EXPECT_EQ(::recv(fd, data.data(), data.size(), MSG_WAITALL), static_cast<ssize_t>(data.size()));
  }
  return data;
}

// A request announcing more than any request holds loses the line at once, while the peer keeps
// the connection open (the stand-in used to reserve the announced size, up to 4 GiB, and wait for
// it); the longest request taken is still answered.
TEST(V6Camera, DropsTheLineOfARequestLongerThanAnyRequest) {
  V6Camera camera;
  for (const uint32_t length : {V6Camera::kMaxRequestPacket + 1, 0xFFFFFFFFu}) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    auto served = std::async(std::launch::async, [&] { camera.ServeConnection(2, fds[0]); });
    uint8_t head[kHeaderSize] = {};
    PutBE32(head, length);
    std::memcpy(head + 4, "veyp", 4);
    head[8] = 4;
    ASSERT_EQ(::send(fds[1], head, sizeof head, 0), static_cast<ssize_t>(sizeof head));
    const bool dropped = served.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    ::shutdown(fds[1], SHUT_RDWR);  // ends a serve still waiting for the announced bytes
    served.wait();
    EXPECT_TRUE(dropped) << length;
    ::close(fds[0]);
    ::close(fds[1]);
  }

  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  auto served = std::async(std::launch::async, [&] { camera.ServeConnection(2, fds[0]); });
  const std::string longest(V6Camera::kMaxRequestPacket - kHeaderSize, 'x');
  const std::vector<uint8_t> echo = Exchange(fds[1], 4, longest);  // no protocol: echoed
  EXPECT_EQ(std::string(echo.begin(), echo.end()), longest);
  ::shutdown(fds[1], SHUT_RDWR);
  served.wait();
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(V6Camera, ServesItsRecordingInChunksAndLiveImages) {
  V6Camera camera;
  ASSERT_TRUE(camera.Start()) << camera.Error();
  camera.tt.Record(5);
  const auto recording = camera.tt.Recording();
  ASSERT_TRUE(recording);
  camera.data.chunkBytes = 4000;
  const int fd = ConnectTo(camera.DataPort());
  std::vector<uint8_t> open = Exchange(fd, 2, std::string("OPEN\x03\0\0\0", 8));
  ASSERT_EQ(open.size(), 16u);
  EXPECT_EQ(open[4], 'O');
  EXPECT_EQ(GetBE32(open.data() + 12), recording->size());
  EXPECT_EQ(camera.data.lastOpenHead, 3);
  std::vector<uint8_t> served;
  for (int i = 0; i < 1000 && served.size() < recording->size(); ++i) {
    const std::vector<uint8_t> reply = Exchange(fd, 2, "PKVD");
    ASSERT_GE(reply.size(), 8u);
    EXPECT_EQ(GetBE32(reply.data() + 4), reply.size() - 8);
    EXPECT_LE(reply.size() - 8, 4000u);
    served.insert(served.end(), reply.begin() + 8, reply.end());
  }
  EXPECT_TRUE(served == *recording);
  EXPECT_EQ(GetBE32(Exchange(fd, 2, "PKVD").data() + 4), 0u);  // nothing more
  EXPECT_EQ(Exchange(fd, 2, "CLOS"), (std::vector<uint8_t>{'C', 'L', 'O', 'S'}));
  ::close(fd);

  const int live = ConnectTo(camera.LivePort());
  camera.live.mode = 1;
  EXPECT_EQ(Exchange(live, 4, "OPEN")[8], 1);
  const std::vector<uint8_t> image = Exchange(live, 4, "DREQ");
  ASSERT_GE(image.size(), 64u);
  EXPECT_EQ(std::memcmp(image.data(), "DREP", 4), 0);
  EXPECT_EQ(64 + GetBE32(image.data() + 56) + GetBE32(image.data() + 60), image.size());
  ::close(live);
}

// Each live picture carries the moving mark of its number over the still picture, in the YC
// words and in the bitmap alike, so that two pictures in a row differ; without the mark every
// picture is the same.
TEST(V6Camera, LivePicturesCarryTheMarkOfTheirNumber) {
  V6Camera camera;
  camera.live.width = 96;
  camera.live.height = 64;
  ASSERT_TRUE(camera.Start()) << camera.Error();
  const int w = camera.live.width, h = camera.live.height;
  const int live = ConnectTo(camera.LivePort());
  for (const int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    camera.live.mode = mode;
    ASSERT_EQ(Exchange(live, 4, "OPEN")[8], mode);
    // The pixels of the next picture, as grey levels (YC) or blue, green and red (bitmap).
    auto next = [&](uint32_t& number) {
      number = static_cast<uint32_t>(camera.live.images.load());
      const std::vector<uint8_t> reply = Exchange(live, 4, "DREQ");
      EXPECT_GE(reply.size(), 64u);
      const size_t headerPart = reply.size() >= 64 ? GetBE32(reply.data() + 56) : 0;
      return std::vector<uint8_t>(reply.begin() + static_cast<long>(std::min(reply.size(), 64 + headerPart)), reply.end());
    };
    auto expectPicture = [&](const std::vector<uint8_t>& pixels, uint32_t number, bool marked) {
      int wrong = 0;
      const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
      ASSERT_EQ(pixels.size(), mode == 0 ? size_t(w / 2) * h * 4 : stride * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (mode == 0) {
            const uint8_t level = marked ? MarkedLiveLevel(x, y, w, h, number) : LiveLevel(x, y);
            wrong += pixels[(size_t(y) * (w / 2) + x / 2) * 4 + (x & 1)] != level;
          } else {
            const LiveColour c = marked ? MarkedLivePixel(x, y, w, h, number) : LivePixel(x, y);
            const uint8_t* p = pixels.data() + stride * size_t(h - 1 - y) + 3 * size_t(x);
            wrong += p[0] != c.blue || p[1] != c.green || p[2] != c.red;
          }
        }
      EXPECT_EQ(wrong, 0) << "picture " << number;
    };
    uint32_t first = 0, second = 0;
    const std::vector<uint8_t> one = next(first), two = next(second);
    EXPECT_EQ(second, first + 1);
    expectPicture(one, first, true);
    expectPicture(two, second, true);
    EXPECT_NE(one, two);
    camera.live.mark = false;
    const std::vector<uint8_t> still = next(first);
    expectPicture(still, first, false);
    EXPECT_EQ(still, next(second));
    camera.live.mark = true;
  }
  ::close(live);
}

// With a recording in memory in READY the live picture is the recorded frame the camera stands
// at (P_CURFN): its number in the cells, the same picture as long as the camera stays there, the
// next frame's once it moves; without a recording the pictures count as before.
TEST(V6Camera, ALivePictureOfARecordedFrameIsThatFrame) {
  Options options;
  options.ttdbFolder = TVX_TTDB_DIR;
  V6Camera camera(options);
  camera.live.width = 96;
  camera.live.height = 64;
  ASSERT_TRUE(camera.Start()) << camera.Error();
  const int w = camera.live.width, h = camera.live.height;
  ASSERT_EQ(camera.tt.Value("L_MODE"), "READY");
  camera.tt.Record(8);
  const int live = ConnectTo(camera.LivePort());
  camera.live.mode = 1;
  ASSERT_EQ(Exchange(live, 4, "OPEN")[8], 1);
  // The next picture's grey levels, seen from the top-left corner, and the frame its header names.
  auto next = [&](int& frame) {
    const std::vector<uint8_t> reply = Exchange(live, 4, "DREQ");
    EXPECT_GE(reply.size(), 64u);
    frame = reply.size() >= 64 ? static_cast<int>(GetBE32(reply.data() + 12)) : -1;
    const size_t headerPart = reply.size() >= 64 ? GetBE32(reply.data() + 56) : 0;
    const std::vector<uint8_t> pixels(reply.begin() + static_cast<long>(std::min(reply.size(), 64 + headerPart)), reply.end());
    const size_t stride = (size_t(w) * 3 + 3) / 4 * 4;
    EXPECT_EQ(pixels.size(), stride * h);
    return standin::testing::FrameSamples([pixels, stride, h](int x, int y) {
      const size_t at = stride * size_t(h - 1 - y) + 3 * size_t(x) + 1;
      return at < pixels.size() ? int{pixels[at]} : -1;
    });
  };
  for (const int at : {3, 5}) {
    SCOPED_TRACE(at);
    camera.tt.SetValue("P_CURFN", {"0", std::to_string(at)});
    int frame = -1;
    const standin::testing::FrameSamples first = next(frame), again = next(frame);
    EXPECT_EQ(frame, at);
    EXPECT_EQ(standin::testing::CountedNumber(first, w, h, 8), static_cast<uint32_t>(at));
    for (int y = 0; y < h; y += 7)
      for (int x = 0; x < w; x += 5) {
        EXPECT_EQ(first(x, y), standin::RecordedSample(static_cast<uint32_t>(at), x, y, w, h, 8, camera.tt.Recorder(0)))
            << x << "," << y;
        EXPECT_EQ(again(x, y), first(x, y)) << x << "," << y;
      }
  }
  camera.tt.Record(0);
  const uint32_t number = static_cast<uint32_t>(camera.live.images.load());
  int frame = -1;
  EXPECT_EQ(standin::testing::CountedNumber(next(frame), w, h, 8), number);
  ::close(live);
}

// A QV and a WK camera on one search port (as v5cam and v6cam both take 2200): the search is a
// broadcast, which both receive, and each answers its own family's search alone, with its own
// address.
// A recorded file of either family reads back, frame by frame through the file reader, as the
// picture of its frame: the frame's number in the cells along the top, the camera and head that
// recorded it in the cells below them, bars that step from one frame to the next over a ramp,
// every sample within the recording's bits (taken from the stored bit stream, each sample's
// highest bit first, in raster order).
TEST(V6Camera, RecordedFramesShowTheMarkOfTheirNumberAndRecorder) {
  const struct {
    const char* family;
    RecordingBuilder build;
    const char* deviceType;
    int width, height, bits;
    uint32_t recorder;
  } cases[] = {{"WK", BuildRecording, "wk1 ", 64, 48, 8, standin::RecorderNumber(7, 0)},
               {"WK 10-bit", BuildRecording, "wk1 ", 64, 48, 10, standin::RecorderNumber(4095, 0)},
               {"QV", v5cam::BuildQvFile, "qv5 ", 64, 48, 8, standin::RecorderNumber(6, 1)},
               {"QV wide", v5cam::BuildQvFile, "qv5 ", 320, 240, 8, standin::RecorderNumber(6, 5)}};
  const std::string path = ::testing::TempDir() + "/v6cam-marked.pkv";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    jd_pkvd_fc::testing::WriteFile(path, c.build(c.deviceType, 30, c.width, c.height, c.bits, RecordedBy{c.recorder, 0}));
    jd_pkvd_fc::JdIPKVD reader(path, true);
    ASSERT_TRUE(reader.IsOpen());
    ASSERT_EQ(reader.GetFrameBytes(), static_cast<uint32_t>(c.width * c.height * c.bits / 8));
    for (const int frame : {0, 7, 28}) {
      SCOPED_TRACE(frame);
      std::vector<std::vector<uint8_t>> bytes;
      for (const int f : {frame, frame + 1}) {
        const uint8_t* data = reader.ReadFrame(0, f);
        ASSERT_NE(data, nullptr);
        bytes.emplace_back(data, data + reader.GetFrameBytes());
      }
      const auto samples = [&](const std::vector<uint8_t>& data) {
        return [&data, c](int x, int y) {
          int value = 0;
          const size_t first = (static_cast<size_t>(y) * c.width + x) * c.bits;
          for (size_t bit = first; bit < first + c.bits; ++bit) value = value << 1 | ((data[bit / 8] >> (7 - bit % 8)) & 1);
          return value;
        };
      };
      standin::testing::ExpectMarkedFrames(samples(bytes[0]), samples(bytes[1]), static_cast<uint32_t>(frame), c.width,
                                           c.height, c.bits);
      EXPECT_EQ(standin::testing::RecorderSpelt(samples(bytes[0]), c.width, c.height, c.bits), c.recorder);
      const uint64_t recorderRow = static_cast<uint64_t>(standin::RecorderTop(c.height)) * c.width * c.bits / 8;
      for (const uint64_t at : {uint64_t{100}, recorderRow})
        EXPECT_EQ(bytes[0][at], c.family[0] == 'W' ? RecordedByte(frame, at, c.width, c.height, c.bits, c.recorder)
                                                   : v5cam::QvRecordedByte(frame, at, c.width, c.height, c.bits, c.recorder))
            << at;
    }
  }
  std::filesystem::remove(path);
}

TEST(V6Camera, AQvAndAWkCameraShareOneSearchPort) {
  Options qvOptions, wkOptions;
  qvOptions.family = Family::V5;
  qvOptions.deviceType = "qv5 ";
  qvOptions.address = 0x7F3D0002;
  wkOptions.address = 0x7F3D0003;
  V6Camera qv(qvOptions);
  ASSERT_TRUE(qv.Start()) << qv.Error();
  wkOptions.searchPort = qv.SearchPort();
  V6Camera wk(wkOptions);
  ASSERT_TRUE(wk.Start()) << wk.Error();
  for (const auto& [request, reply, address] : {std::tuple{"ADRS", "ADRR", 0x7F3D0002u}, std::tuple{"AD6S", "AD6R", 0x7F3D0003u}}) {
    SCOPED_TRACE(request);
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    ::setsockopt(udp, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    timeval tv{1, 0};
    ::setsockopt(udp, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(0x7FFFFFFF);  // the loopback network's broadcast, as the search sends it
    to.sin_port = htons(qv.SearchPort());
    ASSERT_EQ(::sendto(udp, request, 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 4);
    std::vector<std::vector<uint8_t>> replies;
    uint8_t bytes[64];
    for (ssize_t n; (n = ::recv(udp, bytes, sizeof bytes, 0)) > 0;) replies.emplace_back(bytes, bytes + n);
    ::close(udp);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(std::memcmp(replies[0].data(), reply, 4), 0);
    EXPECT_EQ(GetBE32(replies[0].data() + 16), address);
  }
  EXPECT_EQ(qv.searchRequests, 1);
  EXPECT_EQ(wk.searchRequests, 1);
}

// The program on an address of its own: its search, answered on any address, announces that
// address, where its connections are taken until it vanishes.
TEST(V6Camera, TheProgramListensOnItsAddressAndVanishesWhenTold) {
  const std::string address = "127.62." + std::to_string(1 + ::getpid() % 250) + "." + std::to_string(2 + ::getpid() % 200);
  standin::testing::RunningProgram program("v6cam", {"--address", address, "--search-port", "0", "--vanish-after", "2"});
  ASSERT_TRUE(program.Started());
  const std::string started = program.LineWith("search port", std::chrono::seconds(10));
  unsigned search = 0, command = 0;
  ASSERT_EQ(std::sscanf(started.substr(started.find("search port")).c_str(), "search port %u, command %u", &search, &command), 2)
      << started;
  EXPECT_NE(started.find(" at " + address + ";"), std::string::npos) << started;

  const std::vector<uint8_t> reply = SearchReply(static_cast<uint16_t>(search));
  ASSERT_EQ(reply.size(), 44u);
  in_addr announced{};
  ASSERT_EQ(inet_pton(AF_INET, address.c_str(), &announced), 1);
  EXPECT_EQ(GetBE32(reply.data() + 16), ntohl(announced.s_addr));
  standin::testing::ExpectVanishes(program, address, static_cast<uint16_t>(command), 2);
}

// A held save: the data up to the hold goes out, the reply that would pass it waits (the
// connection stays open) until the hold is lifted, and then the rest of the recording follows.
TEST(V6Camera, HoldsASaveHalfWayUntilReleased) {
  V6Camera camera;
  ASSERT_TRUE(camera.Start()) << camera.Error();
  camera.tt.Record(5);
  const auto recording = camera.tt.Recording();
  ASSERT_TRUE(recording);
  ASSERT_GT(recording->size(), 8000u);
  camera.data.chunkBytes = 4000;
  camera.data.holdAfter = 6000;
  const int fd = ConnectTo(camera.DataPort());
  ASSERT_EQ(Exchange(fd, 2, std::string("OPEN\x01\0\0\0", 8)).size(), 16u);
  std::vector<uint8_t> served;
  std::vector<uint8_t> first = Exchange(fd, 2, "PKVD");
  ASSERT_EQ(first.size(), 8u + 4000u);
  served.insert(served.end(), first.begin() + 8, first.end());
  // The second chunk would end at 8000, beyond the hold: it waits.
  auto second = std::async(std::launch::async, [&] { return Exchange(fd, 2, "PKVD"); });
  EXPECT_EQ(second.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_EQ(camera.data.heldReplies, 1);
  camera.data.holdAfter = -1;
  ASSERT_EQ(second.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  const std::vector<uint8_t> rest = second.get();
  ASSERT_EQ(rest.size(), 8u + 4000u);
  served.insert(served.end(), rest.begin() + 8, rest.end());
  for (int i = 0; i < 1000 && served.size() < recording->size(); ++i) {
    const std::vector<uint8_t> reply = Exchange(fd, 2, "PKVD");
    ASSERT_GE(reply.size(), 8u);
    served.insert(served.end(), reply.begin() + 8, reply.end());
  }
  EXPECT_TRUE(served == *recording);
  ::close(fd);

  // A camera that stops lets a held reply go instead of hanging its connection.
  camera.data.holdAfter = 0;
  const int held = ConnectTo(camera.DataPort());
  ASSERT_EQ(Exchange(held, 2, std::string("OPEN\x01\0\0\0", 8)).size(), 16u);
  const auto packet = EncodePacket(2, {'P', 'K', 'V', 'D'});
  ASSERT_EQ(::send(held, packet.data(), packet.size(), 0), static_cast<ssize_t>(packet.size()));
  for (int i = 0; i < 500 && camera.data.heldReplies < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(camera.data.heldReplies, 2);
  auto stopped = std::async(std::launch::async, [&] { camera.Stop(); });
  EXPECT_EQ(stopped.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  stopped.wait();
  ::close(held);
}

// A camera told to stop (READY, or L_STOP) while it serves a download ends that download: the
// reply held at the hold goes at once without data, and so does every later one; a download
// opened after the stop is served whole.
TEST(V6Camera, ADownloadEndsWhenTheCameraIsToldToStop) {
  for (const char* stop : {"0 'L' 'S' 9 5 \"L_MODE\" 1502 \"READY\"", "0 'L' 'S' 9 5 \"L_STOP\" 1557 \"1\""}) {
    SCOPED_TRACE(stop);
    Options options;
    options.ttdbFolder = TVX_TTDB_DIR;
    V6Camera camera(options);
    ASSERT_TRUE(camera.Start()) << camera.Error();
    camera.tt.Record(5);
    const auto recording = camera.tt.Recording();
    ASSERT_TRUE(recording);
    camera.data.chunkBytes = 4000;
    camera.data.holdAfter = 6000;
    const int fd = ConnectTo(camera.DataPort());
    ASSERT_EQ(Exchange(fd, 2, std::string("OPEN\x01\0\0\0", 8)).size(), 16u);
    ASSERT_EQ(Exchange(fd, 2, "PKVD").size(), 8u + 4000u);
    auto held = std::async(std::launch::async, [&] { return Exchange(fd, 2, "PKVD"); });
    for (int i = 0; i < 500 && camera.data.heldReplies < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(camera.data.heldReplies, 1);
    EXPECT_NE(camera.tt.Answer(stop, false).find(" 0 \"OK\""), std::string::npos);
    ASSERT_EQ(held.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const std::vector<uint8_t> cut = held.get();
    ASSERT_EQ(cut.size(), 8u);
    EXPECT_EQ(GetBE32(cut.data() + 4), 0u);
    EXPECT_EQ(GetBE32(Exchange(fd, 2, "PKVD").data() + 4), 0u);
    EXPECT_EQ(Exchange(fd, 2, "CLOS"), (std::vector<uint8_t>{'C', 'L', 'O', 'S'}));
    camera.data.holdAfter = -1;
    ASSERT_EQ(Exchange(fd, 2, std::string("OPEN\x01\0\0\0", 8)).size(), 16u);
    std::vector<uint8_t> served;
    for (int i = 0; i < 1000 && served.size() < recording->size(); ++i) {
      const std::vector<uint8_t> reply = Exchange(fd, 2, "PKVD");
      ASSERT_GT(reply.size(), 8u);
      served.insert(served.end(), reply.begin() + 8, reply.end());
    }
    EXPECT_TRUE(served == *recording);
    ::close(fd);
  }
}

// A command the camera is told to refuse gets the reply a camera gives to a command it cannot
// take now (category 'E' carrying the command's whole text); other commands are answered as before,
// and an empty name answers it normally again.
TEST(V6Camera, AnswersACommandWithItsErrorReplyWhenTold) {
  TtCamera tt;
  ASSERT_TRUE(tt.Load(TVX_TTDB_DIR)) << tt.Error();
  const std::string mode = "0 'L' 'I' 7 5 \"L_MODE\" 1028";
  const std::string devType = "0 'G' 'I' 8 5 \"G_DEVTYP\" 1015";
  ASSERT_EQ(tt.Answer(mode, false).find("'E'"), std::string::npos);
  tt.AnswerWithError("L_MODE");
  const std::string refused = tt.Answer(mode, false);
  // The whole failed command, its length token included, so that it reads back as a command.
  EXPECT_NE(refused.find(" 'E' 99 \"ERROR\" \"0 'L' 'I' 7 5 \\\"L_MODE\\\" 1028\""), std::string::npos) << refused;
  EXPECT_EQ(tt.Answer(devType, false).find("'E'"), std::string::npos);
  EXPECT_EQ(tt.ErrorReplies(), 1);
  tt.AnswerWithError("");
  EXPECT_EQ(tt.Answer(mode, false).find("'E'"), std::string::npos);
  EXPECT_EQ(tt.ErrorReplies(), 1);
}

// The lock commands move the lock state the camera answers; a text that is no lock command is
// refused and leaves it.
TEST(V6Camera, LockCommandsChangeTheLockState) {
  TtCamera tt;
  ASSERT_TRUE(tt.Load(TVX_TTDB_DIR)) << tt.Error();
  constexpr const char* kOk = " 0 \"OK\"";
  const struct { const char* before; const char* command; const char* after; const char* status; } cases[] = {
      {"NONE", "JPLK", "ZIVE", kOk}, {"PC", "JPLK", "BOTH", kOk},   {"BOTH", "PCULK", "ZIVE", kOk},
      {"BOTH", "JPULK", "PC", kOk},  {"ZIVE", "PCULK", "ZIVE", kOk}, {"PC", "LOCKALL", "PC", " 2 \"no such lock command\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " " + c.command);
    tt.SetValue("L_LOCK", {c.before});
    const std::string reply = tt.Answer(std::string("0 'L' 'S' 9 5 \"L_LOCK\" 1543 \"") + c.command + "\"", false);
    EXPECT_NE(reply.find(c.status), std::string::npos) << reply;
    EXPECT_EQ(tt.Value("L_LOCK"), c.after);
  }
}

// A QV camera of the heads given by slot kind, answering from the QV command tables.
Options QvCameraOptions(std::vector<uint8_t> headKinds) {
  Options options;
  options.family = Family::V5;
  options.deviceType = "qv5 ";
  options.headKinds = std::move(headKinds);
  options.ttdbFolder = std::string(TVX_TTDB_DIR) + "/v5";
  return options;
}

// The camera's command side as the server speaks to it: command texts, and the head chosen with
// L_CHP_CMD.
struct CommandSide {
  TtCamera& tt;
  std::string operator()(const std::string& text) const { return tt.Answer("0 " + text, false); }
  void Select(int head) const {
    EXPECT_NE((*this)("'L' 'S' 1 5 \"L_CHP_CMD\" 65 " + std::to_string(head)).find(" 0 \"OK\""), std::string::npos);
  }
};

// A QV camera of two heads: the head selected with L_CHP_CMD takes the recording and playback
// settings for itself, and the other head keeps its own; the camera's settings (its mode, the
// trigger position all heads record with) are one for both.
TEST(V6Camera, EachHeadOfATwoHeadCameraKeepsItsOwnSettings) {
  V6Camera camera(QvCameraOptions({2, 4}));
  ASSERT_TRUE(camera.Start()) << camera.Error();
  TtCamera& tt = camera.tt;
  const CommandSide command{tt};
  auto select = [&](int head) { command.Select(head); };
  const std::string shutter = "'R' 'S' 2 5 \"R_SHUTTER\" 2026 ";
  select(1);
  command(shutter + "2000");
  command("'P' 'S' 3 5 \"P_CURFN\" 3001 0 5");
  command("'R' 'S' 4 5 \"R_TSEL\" 2005 \"END\"");
  select(2);
  command(shutter + "4000");
  EXPECT_NE(command("'R' 'I' 5 5 \"R_SHUTTER\" 2026").find(" \"4000\"\r"), std::string::npos);
  command("'L' 'S' 6 5 \"L_MODE\" 1502 \"VIEW\"");
  EXPECT_EQ(tt.Value(1, "R_SHUTTER"), "2000");
  EXPECT_EQ(tt.Value(2, "R_SHUTTER"), "4000");
  EXPECT_EQ(tt.Value(1, "P_CURFN"), "0 5");
  EXPECT_EQ(tt.Value(2, "P_CURFN"), "0 0");
  for (int head : {1, 2}) {
    EXPECT_EQ(tt.Value(head, "R_TSEL"), "END") << head;
    EXPECT_EQ(tt.Value(head, "L_MODE"), "VIEW") << head;
  }
  // A recording is taken by every head with its own shutter.
  tt.Record(4);
  EXPECT_EQ(tt.Value(1, "P_SHUTTER"), "2000");
  EXPECT_EQ(tt.Value(2, "P_SHUTTER"), "4000");
  // A value given to the camera as a whole reaches both heads.
  tt.SetValue("R_GAIN", {"7"});
  EXPECT_EQ(tt.Value(1, "R_GAIN"), "7");
  EXPECT_EQ(tt.Value(2, "R_GAIN"), "7");
}

// A QV camera reports its heads by port in L_POINFO (an empty port as "NONE") and the head
// configuration it keeps in G_CAMINFO, entry by entry, each head numbered by its first port; a
// B1S4 head plugged across ports 4 and 5, which the camera does not work with, is not played.
TEST(V6Camera, AQvCameraReportsItsHeadsByPort) {
  const struct {
    std::vector<uint8_t> kinds;
    std::vector<int> heads;
    std::string ports, configuration;
  } cases[] = {
      {{2, 0, 0, 0, 4},
       {1, 5},
       "1 P1V1 101 0,2 NONE 0 0,3 NONE 0 0,4 NONE 0 0,5 B1S4 105 0,6 B1S4 105 0,7 B1S4 105 0,8 B1S4 105 0,",
       "1 1 P1V1 101 0,5 5 B1S4 105 0,5 6 B1S4 105 0,5 7 B1S4 105 0,5 8 B1S4 105 0,"},
      {{3, 2}, {1, 3}, "1 P2V2 101 0,2 P2V2 101 0,3 P1V1 103 0,", "1 1 P2V2 101 0,1 2 P2V2 101 0,3 3 P1V1 103 0,"},
      {{2, 4}, {1, 2}, "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ports);
    Options options;
    options.family = Family::V5;
    options.deviceType = "qv5 ";
    options.headKinds = c.kinds;
    options.ttdbFolder = std::string(TVX_TTDB_DIR) + "/v5";
    V6Camera camera(options);
    ASSERT_TRUE(camera.Start()) << camera.Error();
    EXPECT_EQ(camera.tt.attentionHeads, c.heads);
    const std::string ports = camera.tt.Answer("0 'L' 'I' 1 5 \"L_POINFO\" 1564", false);
    EXPECT_NE(ports.find(" \"" + c.ports + "\"\r"), std::string::npos) << ports;
    const std::string configuration = camera.tt.Answer("0 'G' 'I' 2 5 \"G_CAMINFO\" 1100", false);
    EXPECT_NE(configuration.find(" \"" + c.configuration + "\"\r"), std::string::npos) << configuration;
  }
}

// v5cam's own camera is one a DE-5 can be wired to: its search announces a P1V1 head in slot 1
// and a B1S4 head in slots 5 to 8 (heads 1 and 5), and it reports both heads by port in L_POINFO
// and G_CAMINFO, so that the configuration dialog lists them.
TEST(V6Camera, TheQvProgramsOwnCameraReportsBothOfItsHeads) {
  Options options;
  options.family = kV5Profile.family;
  options.deviceType = kV5Profile.deviceType;
  ASSERT_TRUE(ParseHeadKinds(kV5Profile.headKinds, options.headKinds));
  options.ttdbFolder = std::string(TVX_TTDB_DIR) + "/v5";
  const std::vector<uint8_t> search = EncodeSearchReply(options, 1, 2, 3);
  EXPECT_EQ(search[39], 8);
  EXPECT_EQ(std::vector<uint8_t>(search.begin() + 40, search.begin() + 44), (std::vector<uint8_t>{0, 4, 0, 2}));
  V6Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  EXPECT_EQ(camera.tt.attentionHeads, (std::vector<int>{1, 5}));
  const std::string ports = camera.tt.Answer("0 'L' 'I' 1 5 \"L_POINFO\" 1564", false);
  EXPECT_NE(ports.find("\"1 P1V1 101 0,2 NONE 0 0,3 NONE 0 0,4 NONE 0 0,5 B1S4 105 0,6 B1S4 105 0,7 B1S4 105 0,"
                       "8 B1S4 105 0,\"\r"),
            std::string::npos)
      << ports;
  const std::string configuration = camera.tt.Answer("0 'G' 'I' 2 5 \"G_CAMINFO\" 1100", false);
  EXPECT_NE(configuration.find("\"1 1 P1V1 101 0,5 5 B1S4 105 0,5 6 B1S4 105 0,5 7 B1S4 105 0,5 8 B1S4 105 0,\"\r"),
            std::string::npos)
      << configuration;
  // The heads of the recording in memory, as the program's record of them reads them: each head
  // with its kind, its ports and the recording's date and time.
  const std::string reply = camera.tt.Answer("0 'P' 'I' 3 5 \"P_CAMINFO\" 3073", false);
  const size_t open = reply.find(" \"", reply.find("\"P_CAMINFO\"") + 12);
  ASSERT_NE(open, std::string::npos) << reply;
  const std::string recorded = reply.substr(open + 2, reply.find('"', open + 2) - open - 2);
  std::vector<pelmora::CQV5CamParam> heads;
  pelmora::CPCamInfoParam(recorded).GetGroups(heads);
  ASSERT_EQ(heads.size(), 2u) << recorded;
  const struct { int port; const char* type; std::vector<int32_t> ports; } expected[] = {
      {1, "P1V1", {1}}, {5, "B1S4", {5, 6, 7, 8}}};
  for (size_t i = 0; i < heads.size(); ++i) {
    EXPECT_EQ(heads[i].port, expected[i].port) << recorded;
    EXPECT_EQ(heads[i].type, expected[i].type) << recorded;
    EXPECT_EQ(heads[i].ports, expected[i].ports) << recorded;
    EXPECT_EQ(heads[i].timeText, "24/01/02 03:04:05") << recorded;
  }
}

// A QV camera keeps a rotation (angle and mirroring) per head for recording (R_ROTATION) and
// with the recording in memory (P_ROTATION), which a recording takes from the recording one; it
// takes a mirroring word in either case and refuses an angle or mirroring it does not have.
TEST(V6Camera, EachHeadKeepsItsRotationAndARecordingTakesIt) {
  V6Camera camera(QvCameraOptions({2, 0, 0, 0, 4}));
  ASSERT_TRUE(camera.Start()) << camera.Error();
  TtCamera& tt = camera.tt;
  const CommandSide command{tt};
  auto select = [&](int head) { command.Select(head); };
  for (int head : {1, 5})
    for (const char* name : {"R_ROTATION", "P_ROTATION"}) EXPECT_EQ(tt.Value(head, name), "0 N") << head << name;
  select(5);
  EXPECT_NE(command("'R' 'I' 2 5 \"R_ROTATION\" 2072").find(" \"0\" \"N\"\r"), std::string::npos);
  select(1);
  EXPECT_NE(command("'R' 'S' 3 5 \"R_ROTATION\" 2072 90 v").find(" 0 \"OK\""), std::string::npos);
  const struct { const char* text; } refused[] = {{"45 N"}, {"90 X"}, {"90"}, {"-90 N"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    const std::string reply = command(std::string("'R' 'S' 4 5 \"R_ROTATION\" 2072 ") + c.text);
    EXPECT_EQ(reply.find(" 0 \"OK\""), std::string::npos) << reply;
    EXPECT_EQ(tt.Value(1, "R_ROTATION"), "90 V");
  }
  EXPECT_EQ(tt.Value(5, "R_ROTATION"), "0 N");
  tt.Record(4);
  EXPECT_EQ(tt.Value(1, "P_ROTATION"), "90 V");
  EXPECT_EQ(tt.Value(5, "P_ROTATION"), "0 N");
  select(5);
  EXPECT_NE(command("'P' 'S' 5 5 \"P_ROTATION\" 3072 \"270 B\"").find(" 0 \"OK\""), std::string::npos);
  EXPECT_EQ(tt.Value(5, "P_ROTATION"), "270 B");
  EXPECT_EQ(tt.Value(1, "P_ROTATION"), "90 V");
  // A WK camera answers its rotations the same way.
  TtCamera wk;
  ASSERT_TRUE(wk.Load(TVX_TTDB_DIR)) << wk.Error();
  for (const char* name : {"R_ROTATION", "P_ROTATION"}) EXPECT_EQ(wk.Value(name), "0 N") << name;
}

// The text of a command's reply after the command's name and number ("0 \"OK\"\r",
// "\"@ERR\" 15 ...").
std::string ReplyTail(const std::string& reply, const std::string& name) {
  const size_t at = reply.find("\"" + name + "\" ");
  const size_t number = at == std::string::npos ? at : reply.find(' ', at + name.size() + 3);
  return number == std::string::npos ? reply : reply.substr(number + 1);
}

// The USB drive: the drive's state in L_DLFREE and L_DOWNLOAD; a refresh of the drive
// information (L_UPDTDRV) raising its attention; a save that counts its frames
// down in L_DLFRM (with the attention that makes the server read it), names its file in
// L_SAVEFILE and leaves the whole recording in the drive's folder; a save held at a frame, which
// a stop ends at -1 with part of the file and a let-go runs to the end; a drive too small for
// the recording.
TEST(V6Camera, SavesItsRecordingOntoItsUsbDrive) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "v6cam-usb";
  fs::remove_all(folder);
  fs::create_directories(folder);
  TtCamera tt;
  ASSERT_TRUE(tt.Load(TVX_TTDB_DIR)) << tt.Error();
  const std::string free = "0 'L' 'I' 11 5 \"L_DLFREE\" 1539";
  const std::string start = "0 'L' 'S' 12 5 \"L_DOWNLOAD\" 1537";
  const std::string stop = "0 'L' 'S' 13 5 \"L_STOP\" 1557";
  tt.Record(30);
  const int64_t bytes = tt.RecordingBytes();
  const int64_t perFrame = (bytes + 29) / 30;

  const struct {
    const char* what;
    std::string folder;
    UsbDriveState state;
    int64_t capacity;
    std::string freeReply, startReply;
  } drives[] = {
      {"no drive", "", UsbDriveState::Ready, 1 << 30, "\"@ERR\" 15", "15 "},
      {"not detected", folder.string(), UsbDriveState::NotDetected, 1 << 30, "\"@ERR\" 15", "15 "},
      {"in use", folder.string(), UsbDriveState::InUse, 1 << 30, "\"@ERR\" 14", "14 "},
      {"too small", folder.string(), UsbDriveState::Ready, bytes - 1,
       "\"" + std::to_string(bytes - 1) + " " + std::to_string((bytes - 1) / perFrame) + "\"", "16 "},
  };
  for (const auto& d : drives) {
    SCOPED_TRACE(d.what);
    tt.SetUsbDrive({d.folder, d.capacity, d.state, 2, 1});
    EXPECT_EQ(ReplyTail(tt.Answer(free, false), "L_DLFREE").rfind(d.freeReply, 0), 0u) << tt.Answer(free, false);
    EXPECT_EQ(ReplyTail(tt.Answer(start, false), "L_DOWNLOAD").rfind(d.startReply, 0), 0u) << tt.Answer(start, false);
    EXPECT_FALSE(tt.UsbSaving());
  }
  EXPECT_TRUE(fs::is_empty(folder));

  // Told to refresh its drive information, the camera says so in its attention flags.
  EXPECT_EQ(tt.Attention() & kDriveInfoAttention, 0u);
  EXPECT_NE(tt.Answer("0 'L' 'S' 14 5 \"L_UPDTDRV\" 1562", false).find(" 0 \"OK\""), std::string::npos);
  EXPECT_NE(tt.Attention() & kDriveInfoAttention, 0u);

  // A save of every frame, two at a time.
  tt.SetUsbDrive({folder.string(), 1 << 30, UsbDriveState::Ready, 2, 5});
  EXPECT_NE(tt.Answer(free, false).find("\"" + std::to_string((1 << 30)) + " "), std::string::npos);
  EXPECT_EQ(ReplyTail(tt.Answer(start, false), "L_DOWNLOAD"), "0 \"OK\"\r");
  EXPECT_EQ(tt.Value("L_SAVEFILE"), "wk3_001.pkv");
  std::vector<long> seen;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((tt.UsbSaving() || seen.empty() || seen.back() != 0) && std::chrono::steady_clock::now() < limit) {
    const long remaining = std::atol(tt.Value("L_DLFRM").c_str());
    if (seen.empty() || seen.back() != remaining) seen.push_back(remaining);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 0);
  EXPECT_TRUE(std::is_sorted(seen.rbegin(), seen.rend())) << "the frames still to save only go down";
  EXPECT_EQ(tt.Value("L_DLFRM"), "0 30");
  EXPECT_NE(tt.Attention() & kDownloadFrameAttention, 0u);
  EXPECT_EQ(tt.UsbSavesFinished(), 1);
  {
    std::ifstream in(folder / "wk3_001.pkv", std::ios::binary);
    const std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(saved == *tt.Recording());
  }
  // The drive holds the file: its free space is less by that much.
  EXPECT_NE(tt.Answer(free, false).find("\"" + std::to_string((1 << 30) - bytes) + " "), std::string::npos);

  // A save held at frame 5 (four at a time: the hold is not passed over). A stop there ends it
  // at -1 and leaves what it wrote on the drive, cut short under the second file's name; let go,
  // the next save writes a third file and runs to its end.
  const auto untilHeld = [&] {
    while (!tt.UsbSaveHeld() && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return tt.UsbSaveHeld();
  };
  const auto untilEnded = [&] {
    while (tt.UsbSaving() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !tt.UsbSaving();
  };
  tt.SetUsbDrive({folder.string(), 1 << 30, UsbDriveState::Ready, 4, 1});
  tt.HoldUsbSave(5);
  ASSERT_EQ(ReplyTail(tt.Answer(start, false), "L_DOWNLOAD"), "0 \"OK\"\r");
  EXPECT_EQ(tt.Value("L_SAVEFILE"), "wk3_002.pkv");
  ASSERT_TRUE(untilHeld());
  EXPECT_EQ(tt.Value("L_DLFRM"), "25 30");
  EXPECT_NE(tt.Answer(stop, false).find(" 0 \"OK\""), std::string::npos);
  ASSERT_TRUE(untilEnded());
  EXPECT_FALSE(tt.UsbSaveHeld());
  EXPECT_EQ(tt.Value("L_DLFRM"), "-1 30");
  EXPECT_EQ(tt.UsbSavesFinished(), 1);
  {
    std::ifstream in(folder / "wk3_002.pkv", std::ios::binary);
    const std::vector<uint8_t> cut((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(cut.empty());
    ASSERT_LT(cut.size(), tt.Recording()->size());
    EXPECT_TRUE(std::equal(cut.begin(), cut.end(), tt.Recording()->begin())) << "the cut file is no start of the recording";
  }

  ASSERT_EQ(ReplyTail(tt.Answer(start, false), "L_DOWNLOAD"), "0 \"OK\"\r");
  EXPECT_EQ(tt.Value("L_SAVEFILE"), "wk3_003.pkv");
  ASSERT_TRUE(untilHeld());
  EXPECT_EQ(tt.Value("L_DLFRM"), "25 30");
  tt.HoldUsbSave(-1);
  ASSERT_TRUE(untilEnded());
  EXPECT_EQ(tt.Value("L_DLFRM"), "0 30");
  EXPECT_EQ(tt.UsbSavesFinished(), 2);
  EXPECT_EQ(fs::file_size(folder / "wk3_003.pkv"), static_cast<uintmax_t>(bytes));
  fs::remove_all(folder);
}

// The save range: a set of P_SAVEFRMRANGE is clamped into each block's recorded range, the
// blocks report it (P_BLOCK_INFO, the P_SAVEFRMRANGE inquiry) with the download's size
// (L_BDP_TTLSIZ), and a download, read back with the suite's reader, holds exactly the frames of
// the save ranges, each the recording's own frame, in WK and QV recordings of one and of several
// blocks. A text that is no range is refused and changes nothing.
TEST(V6Camera, ADownloadHoldsTheFramesOfTheSaveRanges) {
  namespace fs = std::filesystem;
  const auto command = [](const char* type, const char* name, int number, const std::string& params) {
    return std::string("0 'P' '") + type + "' 30 5 \"" + name + "\" " + std::to_string(number) + " " + params;
  };
  // Numbers as the camera's text pieces ("\"10\" \"29\"").
  const auto pieces = [](std::initializer_list<int32_t> numbers) {
    std::string text;
    for (int32_t n : numbers) text += (text.empty() ? "\"" : " \"") + std::to_string(n) + "\"";
    return text;
  };
  const auto multiBlock = [](TtCamera& tt) {
    WkRecordingOptions o;
    o.blockFrames = {10, 6};  // blocks -5..4 and 100..105
    tt.RecordWk(o);
  };
  const struct Case {
    const char* what;
    std::function<void(TtCamera&)> record;
    std::vector<std::string> sets;
    std::vector<FrameRange> save;
    bool refused = false;
  } cases[] = {
      {"WK, the end of the recording", [](TtCamera& tt) { tt.Record(30); }, {"0 10 29"}, {{10, 29}}},
      {"WK, a range reaching past both ends", [](TtCamera& tt) { tt.Record(30); }, {"0 -7 40"}, {{0, 29}}},
      {"QV, every block from before the start",
       [](TtCamera& tt) {
         tt.deviceType = "qv5 ";
         tt.recordingBuilder = v5cam::BuildQvFile;
         tt.Record(30);
       },
       {"-1 -5 4"}, {{0, 4}}},
      {"WK of two blocks, every block", multiBlock, {"-1 0 102"}, {{0, 4}, {100, 102}}},
      {"WK of two blocks, one missed", multiBlock, {"1 200 300", "0 -5 -3"}, {{-5, -3}, {0, -1}}},
      {"WK, as one text", [](TtCamera& tt) { tt.Record(30); }, {"\"0 5 9\""}, {{5, 9}}},
      {"WK, not a range", [](TtCamera& tt) { tt.Record(30); }, {"0 10"}, {{0, 29}}, true},
  };
  const fs::path folder = fs::path(::testing::TempDir()) / "v6cam-save-range";
  fs::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TtCamera tt;
    ASSERT_TRUE(tt.Load(TVX_TTDB_DIR)) << tt.Error();
    c.record(tt);
    for (const std::string& set : c.sets) {
      const std::string reply = tt.Answer(command("S", "P_SAVEFRMRANGE", 3047, set), false);
      EXPECT_NE(reply.find(c.refused ? " 2 \"" : " 0 \"OK\""), std::string::npos) << set << ": " << reply;
    }
    EXPECT_EQ(tt.SaveRanges(), c.save);
    const std::vector<FrameRange> recorded = tt.RecordedRanges();
    int64_t frames = 0;
    for (size_t b = 0; b < c.save.size(); ++b) {
      const std::string block = std::to_string(b);
      const std::string info = tt.Answer(command("I", "P_BLOCK_INFO", 3015, block), false);
      const std::string ranges =
          pieces({recorded[b].first, recorded[b].second, c.save[b].first, c.save[b].second}) + " \"COMP\"";
      EXPECT_NE(info.find(ranges), std::string::npos) << info;
      const std::string asked = tt.Answer(command("I", "P_SAVEFRMRANGE", 3047, block), false);
      EXPECT_NE(asked.find(pieces({static_cast<int32_t>(b), c.save[b].first, c.save[b].second})), std::string::npos)
          << asked;
      frames += RangeFrames(c.save[b]);
    }
    const auto download = tt.Download();
    ASSERT_TRUE(download);
    EXPECT_EQ(tt.DownloadFrames(), frames);
    EXPECT_EQ(tt.Value("L_BDP_TTLSIZ"), std::to_string(download->size()));
    if (c.save == recorded) {
      EXPECT_TRUE(*download == *tt.Recording());
    }

    const std::string whole = (folder / "whole.pkv").string(), part = (folder / "part.pkv").string();
    jd_pkvd_fc::testing::WriteFile(whole, *tt.Recording());
    jd_pkvd_fc::testing::WriteFile(part, *download);
    jd_pkvd_fc::JdIPKVD original(whole, true), saved(part, true);
    ASSERT_EQ(saved.GetPlay()->GetTotalFrames(), frames);
    for (size_t b = 0; b < c.save.size(); ++b) {
      const auto block = static_cast<int16_t>(b);
      EXPECT_EQ(saved.GetPlay()->GetRecFirstFrame(block), recorded[b].first);
      EXPECT_EQ(saved.GetPlay()->GetRecLastFrame(block), recorded[b].second);
      for (int32_t f = c.save[b].first; f <= c.save[b].second; ++f) {
        const std::vector<uint8_t> want(original.ReadFrame(block, f), original.ReadFrame(block, f) + original.GetFrameBytes());
        const uint8_t* got = saved.ReadFrame(block, f);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), got)) << "block " << b << " frame " << f;
      }
    }
  }
  fs::remove_all(folder);
}

// A download over the recording-data connection and a save onto the USB drive both give the
// save ranges' file.
TEST(V6Camera, DownloadsAndSavesOntoItsDriveTheSaveRangesOnly) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "v6cam-save-range-usb";
  fs::remove_all(folder);
  fs::create_directories(folder);
  V6Camera camera;
  ASSERT_TRUE(camera.Start()) << camera.Error();
  ASSERT_TRUE(camera.tt.Load(TVX_TTDB_DIR)) << camera.tt.Error();
  camera.tt.Record(30);
  ASSERT_NE(camera.tt.Answer("0 'P' 'S' 31 5 \"P_SAVEFRMRANGE\" 3047 0 10 19", false).find(" 0 \"OK\""), std::string::npos);
  const auto download = camera.tt.Download();
  ASSERT_TRUE(download);
  ASSERT_LT(download->size(), camera.tt.Recording()->size());

  camera.data.chunkBytes = 0;  // all in one reply
  const int fd = ConnectTo(camera.DataPort());
  const std::vector<uint8_t> open = Exchange(fd, 2, "OPEN");
  ASSERT_EQ(open.size(), 16u);
  EXPECT_EQ(GetBE32(open.data() + 12), download->size());
  const std::vector<uint8_t> reply = Exchange(fd, 2, "PKVD");
  ASSERT_GE(reply.size(), 8u);
  EXPECT_TRUE(std::vector<uint8_t>(reply.begin() + 8, reply.end()) == *download);
  ::close(fd);

  camera.tt.SetUsbDrive({folder.string(), 1 << 30, UsbDriveState::Ready, 8, 1});
  ASSERT_NE(camera.tt.Answer("0 'L' 'S' 32 5 \"L_DOWNLOAD\" 1537", false).find(" 0 \"OK\""), std::string::npos);
  EXPECT_EQ(camera.tt.Value("L_DLFRM"), "10 10");
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (camera.tt.UsbSavesFinished() == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(camera.tt.Value("L_DLFRM"), "0 10");
  std::ifstream in(folder / "wk3_001.pkv", std::ios::binary);
  EXPECT_TRUE(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) == *download);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace v6cam
