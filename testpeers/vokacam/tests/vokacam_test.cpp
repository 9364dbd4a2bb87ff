// The stand-in on its own, spoken to with hand-made bytes: registers over TCP, block sizes and
// frame heads, faults that change the bytes, UDP answers to the reply port, and the serial line.

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/serial/SerialPort.h"
#include "testpeers/shared/testing/RunningProgram.h"
#include "testpeers/shared/testing/VanishCheck.h"
#include "testpeers/shared/LiveMark.h"
#include "testpeers/vokacam/SavedFrames.h"
#include "testpeers/vokacam/VokaCamera.h"

namespace vokacam {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Request(char dir, uint16_t code, uint32_t value) {
  Bytes t = {0x02, 0x16, 0x00, static_cast<uint8_t>(dir), static_cast<uint8_t>(code),
             static_cast<uint8_t>(code >> 8), 4, 0, 0, 0, static_cast<uint8_t>(value),
             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
             static_cast<uint8_t>(value >> 24), 0x03};
  unsigned sum = 0;
  for (uint8_t b : t) sum += b;
  t.push_back(static_cast<uint8_t>(sum));
  return t;
}

// One exchange on a fresh connection: everything the camera sends until it stops sending for
// `quietMs` (or closes).
Bytes Exchange(const VokaCamera& cam, const Bytes& request, int quietMs = 300) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(cam.TcpPort());
  inet_pton(AF_INET, cam.Address().c_str(), &to.sin_addr);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  EXPECT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  Bytes got;
  std::vector<uint8_t> buffer(1 << 16);
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, quietMs) <= 0) break;
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    got.insert(got.end(), buffer.begin(), buffer.begin() + n);
  }
  close(fd);
  return got;
}

uint32_t Le32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

bool CheckByteRight(const Bytes& t) {
  unsigned sum = 0;
  for (size_t i = 0; i + 1 < t.size(); ++i) sum += t[i];
  return static_cast<uint8_t>(sum) == t.back();
}

TEST(VokaCam, KeepsRegistersAndAnswersBlocksOverTcp) {
  VokaCamera cam;
  std::string error;
  ASSERT_TRUE(cam.Start(&error)) << error;
  EXPECT_EQ(cam.TcpPort(), 63000);

  Bytes a = Exchange(cam, Request('W', Codes::kCameraMode, 1));
  ASSERT_EQ(a.size(), 16u);
  EXPECT_EQ(a[1], kAck);
  EXPECT_EQ(a[3], 'W');
  EXPECT_EQ(Le32(a, 10), 1u);
  EXPECT_TRUE(CheckByteRight(a));
  a = Exchange(cam, Request('R', Codes::kCameraMode, 0));
  ASSERT_EQ(a.size(), 16u);
  EXPECT_EQ(Le32(a, 10), 1u);
  EXPECT_EQ(cam.Register(Codes::kCameraMode), 1u);

  struct Block {
    uint16_t code;
    uint32_t size;
  } blocks[] = {{Codes::kLiveImage, kImageBytes},     {Codes::kFrameImage, kImageBytes},
                {Codes::kRawFrame, kFrameRecordBytes}, {Codes::kBlackFrame, kFrameRecordBytes},
                {Codes::kCinData, kCinBytes},          {Codes::kSetData, kSetBytes},
                {Codes::kDefData, kDefBytes}};
  for (const Block& b : blocks) {
    a = Exchange(cam, Request('R', b.code, 17));
    ASSERT_EQ(a.size(), b.size + 12) << b.code;
    EXPECT_EQ(Le32(a, 6), b.size);
    EXPECT_TRUE(CheckByteRight(a));
  }
  a = Exchange(cam, Request('R', Codes::kRawFrame, 17));
  EXPECT_EQ(a[10 + kWidthOffset] | a[11 + kWidthOffset] << 8, 360);
  EXPECT_EQ(a[10 + kHeightOffset] | a[11 + kHeightOffset] << 8, 412);
  EXPECT_EQ(Le32(a, 10 + kFrameOffset), 17u);
  const auto requests = cam.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().transport, "tcp");
  EXPECT_EQ(requests.front().dir, 'W');
  EXPECT_EQ(requests.front().value, 1u);
}

TEST(VokaCam, FaultsChangeTheAnswer) {
  VokaCamera cam;
  ASSERT_TRUE(cam.Start());
  Faults& f = cam.faults();

  f.nakCommand = Codes::kCameraMode;
  f.nakCode = -1005;
  Bytes a = Exchange(cam, Request('W', Codes::kCameraMode, 1));
  EXPECT_EQ(a[1], kNak);
  EXPECT_EQ(static_cast<int32_t>(Le32(a, 10)), -1005);
  EXPECT_EQ(Exchange(cam, Request('R', Codes::kSerialId, 0))[1], kAck);  // other commands pass
  f.Clear();

  f.wrongCode = true;
  EXPECT_EQ(Exchange(cam, Request('R', Codes::kSerialId, 0))[4], 0x01);
  f.Clear();
  f.wrongEtx = true;
  a = Exchange(cam, Request('R', Codes::kSerialId, 0));
  EXPECT_EQ(a[a.size() - 2], 0x04);
  EXPECT_TRUE(CheckByteRight(a));
  f.Clear();
  f.wrongBcc = true;
  EXPECT_FALSE(CheckByteRight(Exchange(cam, Request('R', Codes::kSerialId, 0))));
  f.Clear();
  f.oversized = true;
  EXPECT_EQ(Le32(Exchange(cam, Request('R', Codes::kSerialId, 0)), 6), kMaxAnswerData + 1);
  f.Clear();
  f.shortBlock = 100;
  EXPECT_EQ(Exchange(cam, Request('R', Codes::kRawFrame, 12)).size(), 112u);
  f.Clear();
  f.closeAfterBytes = 7;
  EXPECT_EQ(Exchange(cam, Request('R', Codes::kSerialId, 0)).size(), 7u);
  f.Clear();
  f.silent = true;
  EXPECT_TRUE(Exchange(cam, Request('R', Codes::kSerialId, 0), 200).empty());
  f.Clear();
  f.chunkBytes = 1;
  f.chunkDelayMs = 5;
  EXPECT_EQ(Exchange(cam, Request('R', Codes::kSerialId, 0)).size(), 16u);
}

TEST(VokaCam, AnswersDatagramsAndTheSerialLine) {
  // UDP: the answer goes to the sender's address at the reply port.
  const int reply = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.1", &any.sin_addr);
  ASSERT_EQ(bind(reply, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
  socklen_t length = sizeof any;
  getsockname(reply, reinterpret_cast<sockaddr*>(&any), &length);

  Options o;
  o.tcp = false;
  o.udp = true;
  o.udpReplyPort = ntohs(any.sin_port);
  o.serial = true;
  VokaCamera cam(o);
  std::string error;
  ASSERT_TRUE(cam.Start(&error)) << error;
  const int sender = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(o.udpPort);
  inet_pton(AF_INET, cam.Address().c_str(), &to.sin_addr);
  const Bytes request = Request('W', Codes::kTransferMode, 3);
  sendto(sender, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  pollfd p{reply, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 2000), 1);
  uint8_t buffer[64];
  sockaddr_in from{};
  length = sizeof from;
  EXPECT_EQ(recvfrom(reply, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length), 16);
  EXPECT_EQ(from.sin_addr.s_addr, to.sin_addr.s_addr);
  close(sender);
  close(reply);

  // Serial: the slave path is a line like any other.
  ASSERT_FALSE(cam.SerialPath().empty());
  platform::serial::SerialPort port;
  ASSERT_TRUE(port.Open(cam.SerialPath()));
  ASSERT_EQ(port.Configure({}), platform::serial::ConfigureResult::Ok);
  const Bytes read = Request('R', Codes::kTransferMode, 0);
  ASSERT_TRUE(port.Write(read.data(), read.size()));
  Bytes got;
  while (got.size() < 16) {
    const long n = port.Read(buffer, sizeof buffer, 2000);
    ASSERT_GT(n, 0);
    got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_EQ(Le32(got, 10), 3u);
}

// The camera model, spoken to through Answer with hand-made requests: the status word follows
// view, arm, trigger, play and balance commands after the switchable delay, a recording ends
// with the memory bit and its trigger frame, the play position moves while playing, and a
// refusal can start after a number of requests of its command.
uint32_t Value(VokaCamera& cam, uint16_t code) {
  Telegram t;
  t.dir = 'R';
  t.code = code;
  const Bytes a = cam.Answer(t);
  return Le32(a, 10);
}

void Command(VokaCamera& cam, uint16_t code, uint32_t value) {
  Telegram t;
  t.dir = 'W';
  t.code = code;
  t.data = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), 0, 0};
  cam.Answer(t);
}

TEST(VokaCam, TheStatusWordFollowsTheCommands) {
  VokaCamera cam;
  CameraModel& m = cam.model();
  m.switches().recordMs = 60;
  m.switches().recordFrames = 6;
  using namespace StatusBits;
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying);
  Command(cam, Codes::kTrigger, 1);  // not armed: nothing happens
  Command(cam, Codes::kCameraMode, 1);
  Command(cam, Codes::kRecMode, 1);
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying | kView | kArmed);
  Command(cam, Codes::kTrigger, 1);
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying | kView | kArmed | kRecording);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying | kMemory);
  EXPECT_EQ(m.TriggerFrame(), 114);  // six frames recorded after the trigger

  m.switches().statusDelayMs = 200;
  m.switches().balanceMs = 400;
  Command(cam, Codes::kPlayMode, 0);
  Command(cam, Codes::kWhiteBalance, 0);
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying | kMemory);  // not yet
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Value(cam, Codes::kCameraState), kMemory | kBalance);
  EXPECT_EQ(Value(cam, Codes::kBusy), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_EQ(Value(cam, Codes::kCameraState), kMemory);

  // Playing: the position runs round the play range.
  Command(cam, Codes::kStartFrame, 20);
  Command(cam, Codes::kEndFrame, 22);
  const uint32_t positions[] = {Value(cam, Codes::kPlayPosition), Value(cam, Codes::kPlayPosition),
                                Value(cam, Codes::kPlayPosition), Value(cam, Codes::kPlayPosition)};
  EXPECT_EQ(positions[0], 20u);
  EXPECT_EQ(positions[1], 21u);
  EXPECT_EQ(positions[2], 22u);
  EXPECT_EQ(positions[3], 20u);

  // A refused command changes nothing.
  cam.faults().nakCommand = Codes::kCameraMode;
  m.switches().statusDelayMs = 0;
  Command(cam, Codes::kCameraMode, 1);
  EXPECT_EQ(Value(cam, Codes::kCameraState) & kView, 0u);
}

TEST(VokaCam, ABitCanTakeItsOwnTimeAndThePlayPositionCanStay) {
  VokaCamera cam;
  CameraModel& m = cam.model();
  using namespace StatusBits;
  m.switches().viewDelayMs = 150;  // the view bit alone is slow; the armed bit follows at once
  Command(cam, Codes::kCameraMode, 1);
  Command(cam, Codes::kRecMode, 1);
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying | kArmed);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Value(cam, Codes::kCameraState), kNotPlaying | kArmed | kView);

  m.switches().recordingDelayMs = 150;
  m.switches().recordMs = 1000;
  Command(cam, Codes::kTrigger, 1);
  EXPECT_EQ(Value(cam, Codes::kCameraState) & kRecording, 0u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Value(cam, Codes::kCameraState) & kRecording, kRecording);

  m.switches().playPositionMoves = false;
  Command(cam, Codes::kPlayPosition, 30);
  Command(cam, Codes::kPlayMode, 0);
  EXPECT_EQ(Value(cam, Codes::kPlayPosition), 30u);
  EXPECT_EQ(Value(cam, Codes::kPlayPosition), 30u);
  m.switches().playPositionMoves = true;
  EXPECT_NE(Value(cam, Codes::kPlayPosition), 30u);
}

TEST(VokaCam, RecordsAndBlocksOfTheModel) {
  VokaCamera cam;
  CameraModel& m = cam.model();
  m.SetMac({1, 2, 3, 4, 5, 6});
  m.SetGains(166, 128, 202, 64);
  m.SetDefects(1, -2, 3, {{10, 20}, {4096, 1}}, 200);
  Telegram t;
  t.dir = 'R';
  t.code = Codes::kCinData;
  Bytes a = cam.Answer(t);
  EXPECT_EQ(Bytes(a.begin() + 10 + 44, a.begin() + 10 + 50), (Bytes{1, 2, 3, 4, 5, 6}));
  t.code = Codes::kSetData;
  a = cam.Answer(t);
  EXPECT_EQ(a[10 + 26] | a[10 + 27] << 8, 166);
  EXPECT_EQ(a[10 + 46] | a[10 + 47] << 8, 64);
  const CameraModel::CurveRow c = m.Curve(2, 7);
  const size_t row = 10 + 88 + 2 * 260 + 4 + 7 * 32;
  EXPECT_EQ(a[10 + 88 + 2 * 260], 2);
  EXPECT_EQ(a[row], 7);
  EXPECT_EQ(a[row + 2] | a[row + 3] << 8, c.gain[0]);
  t.code = Codes::kDefData;
  a = cam.Answer(t);
  EXPECT_EQ(a[10 + 24] | a[10 + 25] << 8, 200);
  EXPECT_EQ(static_cast<int16_t>(a[10 + 28] | a[10 + 29] << 8), -2);
  EXPECT_EQ(a[10 + 40] | a[10 + 41] << 8, 10);
  EXPECT_EQ(a[10 + 44] | a[10 + 45] << 8, 4096);

  // Raw and black records hold the samples the model computes for the frame asked for.
  m.switches().frameWidth = 362;
  t.code = Codes::kRawFrame;
  t.data = {12 + 7, 0, 0, 0};
  a = cam.Answer(t);
  EXPECT_EQ(a[10 + kWidthOffset] | a[10 + kWidthOffset + 1] << 8, 362);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{361, 0}, std::pair{5, 411}}) {
    const size_t at = 10 + kPixelOffset + 2 * (size_t(y) * 362 + size_t(x));
    EXPECT_EQ(a[at] | a[at + 1] << 8, CameraModel::RawSample(7, x, y));
  }
  t.code = Codes::kBlackFrame;
  a = cam.Answer(t);
  const size_t at = 10 + kPixelOffset + 2 * (size_t(3) * 362 + 4);
  EXPECT_EQ(static_cast<int16_t>(a[at] | a[at + 1] << 8), CameraModel::BlackSample(7, 4, 3));
  EXPECT_EQ(a[10 + 62] | a[10 + 63] << 8, 60 + 12);  // the trigger frame, camera numbering

  // A refusal that starts after two requests of its command.
  VokaCamera counted;
  ASSERT_TRUE(counted.Start());
  counted.faults().nakCommand = Codes::kRawFrame;
  counted.faults().faultAfter = 2;
  const Bytes raw = Request('R', Codes::kRawFrame, 12);
  EXPECT_EQ(Exchange(counted, raw)[1], kAck);
  EXPECT_EQ(Exchange(counted, raw)[1], kAck);
  EXPECT_EQ(Exchange(counted, raw)[1], kNak);
}

// Live images read one after the other differ however many a second are read: images 16
// apart (where the bars come back) still differ in their blue.
TEST(VokaCam, LiveImagesAFewSecondsApartDiffer) {
  for (const uint32_t gap : {1u, 8u, 16u, 32u, 64u, 128u}) {
    int differing = 0;
    for (int x = 0; x < 64; ++x) differing += CameraModel::ImagePixel(100, x, 7, 360, 412) != CameraModel::ImagePixel(100 + gap, x, 7, 360, 412);
    EXPECT_GT(differing, 0) << gap;
  }
}

// A saved recording shows a picture, not noise: above the black level the sensor's records hold
// the frame's number in cells along the top and bars that step from frame to frame, and what a
// save keeps of them stays within the recorded file's 10-bit samples and keeps the ramp smooth.
TEST(VokaCam, ARecordingIsAPictureWhoseMarkCountsTheFrames) {
  const CameraModel model(360, 412);
  const int cell = CameraModel::kSensorWidth / standin::kCells;
  for (const int frame : {0, 1, 37, 119}) {
    SCOPED_TRACE(frame);
    uint32_t counted = 0;
    for (int bit = 0; bit < standin::kCells; ++bit) {
      const int x = bit * CameraModel::kSensorWidth / standin::kCells + cell / 2;
      const int level = CameraModel::RawSample(frame, x, 3) - CameraModel::BlackSample(frame, x, 3);
      counted = counted << 1 | (level > 400 ? 1u : 0u);
    }
    EXPECT_EQ(counted, static_cast<uint32_t>(frame));
    int moved = 0, highest = 0;
    for (int x = 0; x < CameraModel::kSensorWidth; ++x) {
      const int row = standin::CounterRows(CameraModel::kSensorHeight) + 40;
      moved += CameraModel::RawSample(frame, x, row) - CameraModel::BlackSample(frame, x, row) !=
               CameraModel::RawSample(frame + 1, x, row) - CameraModel::BlackSample(frame + 1, x, row);
    }
    EXPECT_GT(moved, 0);
    for (int row = 0; row < 412; row += 7)
      for (int column = 0; column < 360; column += 3) highest = std::max<int>(highest, SavedSample(model, frame, row, column));
    EXPECT_LT(highest, 1024);
    // The correction curves even out the columns' sensitivities: the ramp saves without steps.
    int steps = 0;
    for (int column = 0; column + 1 < 360; ++column) {
      const int row = 200;
      if (std::abs(CameraModel::PictureLevel(frame, column + 1, row) - CameraModel::PictureLevel(frame, column, row)) > 1) continue;
      steps += std::abs(SavedSample(model, frame, row, column + 1) - SavedSample(model, frame, row, column)) > 2;
    }
    EXPECT_EQ(steps, 0);
  }
}

// The program takes connections on its address until the moment it was told to vanish at.
TEST(VokaCam, TheProgramVanishesWhenTold) {
  const std::string address = "127.64." + std::to_string(1 + ::getpid() % 250) + ".9";
  standin::testing::RunningProgram program("vokacam", {"--address", address, "--vanish-after", "2"});
  ASSERT_TRUE(program.Started());
  const std::string started = program.LineWith("tcp ", std::chrono::seconds(10));
  EXPECT_EQ(started, "tcp " + address + ":63000");
  standin::testing::ExpectVanishes(program, address, 63000, 2);
}

}  // namespace
}  // namespace vokacam
