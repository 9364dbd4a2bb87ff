// The stand-in on its own, spoken to with plain sockets: its record, its echo, its recording,
// its live frames and the command-line words of its faults.
#include "testpeers/v3cam/V3Camera.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "testpeers/shared/LiveMark.h"
#include "testpeers/shared/testing/RecordedMarkCheck.h"
#include "testpeers/shared/testing/RunningProgram.h"
#include "testpeers/shared/testing/VanishCheck.h"
#include "testpeers/v3cam/Options.h"
#include "testpeers/v3cam/TtCamera.h"
#include "testpeers/v3cam/Wire.h"

namespace v3cam {
namespace {

// An address of 127/8 of this test's own (the control port is the camera's fixed one).
std::string OwnAddress(int third) {
  return "127.63." + std::to_string(third) + "." + std::to_string(2 + ::getpid() % 250);
}

// The live pair spoken to as the control does: a request of the largest size, the answer's
// head and payload. The first answer after live starts is the picture's header, then the
// picture's words follow, one picture after the other.
TEST(V3CamLive, EveryPictureCarriesTheMarkOfItsNumber) {
  Options options;
  in_addr a{};
  ASSERT_EQ(inet_pton(AF_INET, OwnAddress(1).c_str(), &a), 1);
  options.address = ntohl(a.s_addr);
  options.controlPort = 0;
  options.liveWidth = 96;
  options.liveHeight = 64;
  V3Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  const int answers = standin::testing::ConnectTcp(OwnAddress(1), camera.DataPort(2, true));
  const int requests = standin::testing::ConnectTcp(OwnAddress(1), camera.DataPort(2, false));
  ASSERT_GE(answers, 0);
  ASSERT_GE(requests, 0);
  camera.liveOn = true;
  auto exchange = [&](std::uint8_t& subCode) {
    TokenHead request;
    request.type = 5;
    request.dataSize = 65536;
    const auto head = EncodeHead(request);
    EXPECT_EQ(::send(requests, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    std::uint8_t bytes[kHeadSize];
    EXPECT_EQ(::recv(answers, bytes, sizeof bytes, MSG_WAITALL), static_cast<ssize_t>(kHeadSize));
    const TokenHead answer = DecodeHead(bytes);
    subCode = answer.subCode;
    std::vector<std::uint8_t> payload(answer.length - kHeadSize);
    if (!payload.empty()) {
      EXPECT_EQ(::recv(answers, payload.data(), payload.size(), MSG_WAITALL), static_cast<ssize_t>(payload.size()));
    }
    return payload;
  };
  std::uint8_t subCode = 0;
  exchange(subCode);
  EXPECT_EQ(subCode, 1);  // the header
  const std::vector<std::uint8_t> one = exchange(subCode), two = exchange(subCode);
  EXPECT_EQ(subCode, 2);
  EXPECT_EQ(one, camera.LivePicture(1));
  EXPECT_EQ(two, camera.LivePicture(2));
  EXPECT_NE(one, two);
  // The mark in the luminance: the counter's cells of picture 2 along the top row, the ramp
  // below them away from the bar.
  const int w = options.liveWidth, h = options.liveHeight;
  int wrong = 0;
  for (int x = 0; x < w; ++x) {
    const auto mark = standin::MarkAt(x, 0, w, h, 2);
    ASSERT_TRUE(mark.has_value());
    wrong += two[size_t(x / 2) * 4 + (x & 1)] != *mark;
  }
  EXPECT_EQ(wrong, 0);
  ::close(requests);
  ::close(answers);
  camera.Stop();

  // Without the mark every picture is the same.
  options.liveMark = false;
  V3Camera still(options);
  EXPECT_EQ(still.LivePicture(1), still.LivePicture(2));
}

// The program on an address of its own takes connections on its control port until the moment
// it was told to vanish at.
TEST(V3CamProgram, VanishesWhenTold) {
  const std::string address = OwnAddress(2);
  standin::testing::RunningProgram program("v3cam", {"--address", address, "--vanish-after", "2"});
  ASSERT_TRUE(program.Started());
  const std::string started = program.LineWith("on control port", std::chrono::seconds(10));
  unsigned port = 0;
  ASSERT_EQ(std::sscanf(started.substr(started.find("control port")).c_str(), "control port %u", &port), 1) << started;
  standin::testing::ExpectVanishes(program, address, static_cast<std::uint16_t>(port), 2);
}

TEST(V3CamWire, BlocksSplitAndJoin) {
  const std::string one = "0014000c3   R_MODE ?";
  const std::string two = "001e000c3   L_BDP_TTLSIZ ?    ";
  EXPECT_EQ(JoinBlock({one, two}), "02000a001e" + one + two);
  std::vector<std::string> packets;
  ASSERT_TRUE(SplitBlock("02000a001e" + one + two, packets));
  EXPECT_EQ(packets, (std::vector<std::string>{one, two}));
  EXPECT_TRUE(SplitBlock("", packets));
  EXPECT_TRUE(packets.empty());
  EXPECT_FALSE(SplitBlock("02001e000a" + one + two, packets));
}

TEST(V3CamOptions, FaultsFromWords) {
  Options options;
  Faults faults;
  const std::vector<std::string> words = {"--silent", "command,live", "--status", "ffffffff",
                                          "recorded", "--refuse", "never-ready",
                                          "--serial", "1234", "--tt-refuse", "error",
                                          "--ttdb", "tables"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string error;
    ASSERT_TRUE(ApplyOption(words, i, &options, faults, error)) << error;
  }
  EXPECT_EQ(faults.silent, kCommand | kLive);
  EXPECT_EQ(faults.status, 0xFFFFFFFFu);
  EXPECT_EQ(faults.statusLinks, kRecorded);
  EXPECT_TRUE(faults.neverReady);
  EXPECT_EQ(options.serial, 1234);
  EXPECT_EQ(faults.ttRefusal, kTtErrorReply);
  EXPECT_EQ(options.ttdbFolder, "tables");
  std::size_t i = 0;
  std::string error;
  EXPECT_FALSE(ApplyOption({"--silent", "sideways"}, i, &options, faults, error));
  i = 0;
  EXPECT_FALSE(ApplyOption({"--serial", "7"}, i, nullptr, faults, error));  // not while running
  i = 0;
  EXPECT_FALSE(ApplyOption({"--tt-refuse", "sometimes"}, i, &options, faults, error));

  // The JD recording's settings; frames must be whole groups of 32 pixels.
  const std::vector<std::string> jd = {"--jd-mode", "burst", "--jd-size", "1024x1024", "--jd-frames", "3",
                                       "--jd-record-bytes", "2000000", "--close-recorded-at", "5000",
                                       "--memory", "32768", "--segments", "4", "--segment-frames", "10",
                                       "--hub-wiring", "M.0002/F.C"};
  for (i = 0; i < jd.size(); ++i) ASSERT_TRUE(ApplyOption(jd, i, &options, faults, error)) << error;
  EXPECT_EQ(options.jdMode, JdMode::kBurst);
  EXPECT_EQ(options.jdWidth, 1024);
  EXPECT_EQ(options.jdHeight, 1024);
  EXPECT_EQ(options.jdFramesPerBlock, 3);
  EXPECT_EQ(options.jdRecordBytes, 2000000u);
  EXPECT_EQ(faults.closeRecordedAt, 5000u);
  EXPECT_EQ(options.memoryMiB, 32768u);
  EXPECT_EQ(options.memorySegments, 4);
  EXPECT_EQ(options.segmentFramesStep, 10);
  EXPECT_EQ(options.hubWiring, "M.0002/F.C");
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--jd-size", "33x3"},
                                              std::vector<std::string>{"--jd-mode", "loop"},
                                              std::vector<std::string>{"--jd-frames", "0"},
                                              std::vector<std::string>{"--segments", "0"},
                                              std::vector<std::string>{"--segments", "129"},
                                              std::vector<std::string>{"--hub-wiring", "M.0002 F.C"}}) {
    i = 0;
    EXPECT_FALSE(ApplyOption(bad, i, &options, faults, error)) << bad[1];
  }

  // The live picture: its size, and still pictures without the mark.
  const std::vector<std::string> live = {"--live-size", "320x240", "--still-live"};
  for (i = 0; i < live.size(); ++i) ASSERT_TRUE(ApplyOption(live, i, &options, faults, error)) << error;
  EXPECT_EQ(options.liveWidth, 320);
  EXPECT_EQ(options.liveHeight, 240);
  EXPECT_FALSE(options.liveMark);
  i = 0;
  EXPECT_FALSE(ApplyOption({"--live-size", "321x240"}, i, &options, faults, error));

  // Handling of chosen command names, also while the camera runs.
  const std::vector<std::string> names = {"--tt-silent", "L_MODE", "--tt-late", "G_DTIME",
                                          "--tt-refuse-name", "R_GAIN", "--tt-answer", "L_MODE"};
  for (i = 0; i < names.size(); ++i) ASSERT_TRUE(ApplyOption(names, i, nullptr, faults, error)) << error;
  EXPECT_EQ(faults.ttHandling.Get("L_MODE"), TtHandling::kAnswer);
  EXPECT_EQ(faults.ttHandling.Get("G_DTIME"), TtHandling::kLate);
  EXPECT_EQ(faults.ttHandling.Get("R_GAIN"), TtHandling::kRefuse);
  i = 0;
  EXPECT_FALSE(ApplyOption({"--tt-silent"}, i, nullptr, faults, error));
  i = 0;
  ASSERT_TRUE(ApplyOption({"--hold-mode", "on"}, i, nullptr, faults, error)) << error;
  EXPECT_TRUE(faults.holdMode);
  i = 0;
  EXPECT_FALSE(ApplyOption({"--hold-mode", "maybe"}, i, nullptr, faults, error));
}

// A mode change on the command side: its notices, a play's positions, a camera that holds its
// mode, and what a segment change reports: the change (L_SEGCHG), READY again, and the blocks
// of the recording the segment holds.
TEST(V3CamModes, NoticesPlayPositionsAndHeldMode) {
  TtCamera tt;
  ASSERT_TRUE(tt.Load(TVX_V3_TTDB_SOURCE)) << tt.Error();
  const auto mode = [&](const std::string& word) {
    const std::string text = "'L' 'S' 7 1 \"L_MODE\" 24 \"" + word + "\"\n";
    return tt.Answer(std::to_string(text.size()) + " " + text);
  };
  const auto count = [](const std::vector<std::string>& notices, const std::string& word) {
    int n = 0;
    for (const std::string& notice : notices) n += notice.find(word) != std::string::npos;
    return n;
  };
  EXPECT_NE(mode("VIEW").find("\"OK\""), std::string::npos);
  EXPECT_EQ(tt.Mode(), "VIEW");
  EXPECT_EQ(count(tt.TakeNotices(), "\"VIEW\""), 1);
  mode("PLAY");
  const std::vector<std::string> play = tt.TakeNotices();
  EXPECT_EQ(count(play, "\"P_CURFN\""), 3);  // first, middle and last frame of the play
  EXPECT_EQ(count(play, "\"PLAY_END\""), 1);
  EXPECT_NE(play.back().find("\"READY\""), std::string::npos);  // the mode it is left in
  tt.SetHoldMode(true);
  EXPECT_NE(mode("ARM").find("\"OK\""), std::string::npos);  // answered as done ...
  EXPECT_EQ(tt.Mode(), "READY");                              // ... but the mode stays
  EXPECT_TRUE(tt.TakeNotices().empty());
  tt.SetHoldMode(false);
  mode("ARM");
  EXPECT_EQ(tt.Mode(), "ARM");

  // A READY camera moved to another memory segment reports the change and READY again, and
  // reports the blocks of that segment's recording; a recording there leaves them.
  mode("READY");
  tt.TakeNotices();
  const TtCamera::Block first{0, 0, 19, 0, 19, "2024/01/02", "03:00:00", "COMP"};
  const TtCamera::Block second{0, 0, 29, 0, 29, "2024/01/02", "03:00:00", "COMP"};
  tt.SetSegmentBlocks({{first}, {second}});
  ASSERT_EQ(tt.Blocks().size(), 1u);
  EXPECT_EQ(tt.Blocks()[0].recordedEnd, 19);
  const auto toSegment = [&](int n) {
    const std::string text = "'G' 'S' 8 1 \"G_CURSEG\" 48 " + std::to_string(n) + "\n";
    return tt.Answer(std::to_string(text.size()) + " " + text);
  };
  EXPECT_NE(toSegment(2).find("\"OK\""), std::string::npos);
  EXPECT_EQ(tt.Values("G_CURSEG"), std::vector<std::string>{"2"});
  const std::vector<std::string> moved = tt.TakeNotices();
  EXPECT_EQ(count(moved, "\"L_SEGCHG\""), 1);
  EXPECT_EQ(count(moved, "\"READY\""), 1);
  ASSERT_EQ(tt.Blocks().size(), 1u);
  EXPECT_EQ(tt.Blocks()[0].recordedEnd, 29);
  mode("REC");
  ASSERT_EQ(tt.Blocks().size(), 1u);
  EXPECT_EQ(tt.Blocks()[0].recordedEnd, 29);
  toSegment(1);
  ASSERT_EQ(tt.Blocks().size(), 1u);
  EXPECT_EQ(tt.Blocks()[0].recordedEnd, 19);
}

// The play range a block holds: an inquiry without a block number answers the block the last
// play range set named (else the selected block, else the first), a set changes only the block
// it names, and a new recording is answered from its own blocks.
TEST(V3CamPlayRange, AnswersTheBlockASetNamed) {
  TtCamera tt;
  ASSERT_TRUE(tt.Load(TVX_V3_TTDB_SOURCE)) << tt.Error();
  const auto send = [&](char type, const std::string& name, const std::string& args) {
    const std::string text = "'P' '" + std::string(1, type) + "' 3 1 \"" + name + "\" 0" + args + "\n";
    return tt.Answer(std::to_string(text.size()) + " " + text);
  };
  // What an answer carries after its name and code.
  const auto range = [&](const std::string& args = "") {
    const std::string answer = send('I', "P_PLAYFRMRANGE", args);
    const std::size_t name = answer.find("\"P_PLAYFRMRANGE\" ");
    if (name == std::string::npos) return answer;
    const std::size_t values = answer.find(' ', name + 17);
    return answer.substr(values + 1, answer.size() - values - 2);
  };
  EXPECT_EQ(range(), "0 0 99");
  send('S', "P_SEGMENT_INFO", " 1");
  EXPECT_EQ(range(), "1 200 299");
  EXPECT_NE(send('S', "P_PLAYFRMRANGE", " 0 10 50").find("\"OK\""), std::string::npos);
  EXPECT_EQ(range(), "0 10 50");
  EXPECT_EQ(range(" 1"), "1 200 299");
  EXPECT_EQ(tt.Blocks()[0].playEnd, 50);
  send('S', "P_PLAYFRMRANGE", " 1");
  EXPECT_EQ(range(), "1 200 299");
  EXPECT_NE(send('S', "P_PLAYFRMRANGE", " 5 1 2").find("no such block"), std::string::npos);
  EXPECT_NE(range(" 5").find("@ERR"), std::string::npos);
  EXPECT_EQ(range(), "1 200 299");

  tt.SetRecordedBlocks({{0, 0, 19, 0, 19, "2024/01/02", "03:30:00", "COMP"}});
  send('S', "P_SEGMENT_INFO", " 0");
  send('S', "L_MODE", " \"REC\"");
  EXPECT_EQ(range(), "0 0 19");
}

// A JD download of play ranges: each block keeps its recorded range and holds, as its
// transferred frames, only the frames of its play range clamped into the recorded one, each the
// recording's own frame (read back with the suite's reader); a block whose range misses it holds
// none.
// The frames a JD recording holds show the picture of their frame over all its blocks: the
// frame's number in the cells along the top, bars stepping from frame to frame over a ramp,
// within the recording's ten bits a sample.
TEST(V3CamJdRecording, FramesShowTheMarkOfTheirNumber) {
  for (const auto& size : {std::pair{64, 48}, std::pair{320, 256}}) {
    const int width = size.first, height = size.second;
    SCOPED_TRACE(width);
    for (const int frame : {0, 5, 19}) {
      const auto at = [&](int f) { return [=](int x, int y) { return int{JdRecordedSample(f, x, y, width, height)}; }; };
      standin::testing::ExpectMarkedFrames(at(frame), at(frame + 1), static_cast<uint32_t>(frame), width, height, 10);
    }
  }
}

TEST(V3CamJdRecording, ADownloadHoldsTheFramesOfThePlayRanges) {
  namespace fs = std::filesystem;
  Options options;
  options.deviceType = "jdt4";
  options.jdBlocks = 3;
  options.jdFramesPerBlock = 4;  // blocks 0..3, 4..7 and 8..11
  const std::vector<TtCamera::Block> blocks = JdRecordingBlocks(options);
  ASSERT_EQ(blocks.size(), 3u);
  const std::vector<std::pair<int, int>> play = {{1, 2}, {2, 30}, {20, 30}};
  const std::vector<std::pair<int, int>> held = {{1, 2}, {4, 7}, {0, -1}};
  const fs::path folder = fs::path(::testing::TempDir()) / "v3cam-play-range";
  fs::create_directories(folder);
  jd_pkvd_fc::testing::WriteFile((folder / "whole.pkv").string(), JdRecording(options));
  jd_pkvd_fc::testing::WriteFile((folder / "part.pkv").string(), JdRecording(options, play));
  jd_pkvd_fc::JdIPKVD whole((folder / "whole.pkv").string(), true), part((folder / "part.pkv").string(), true);
  EXPECT_EQ(part.GetPlay()->GetTotalFrames(), 6);
  for (size_t b = 0; b < blocks.size(); ++b) {
    SCOPED_TRACE("block " + std::to_string(b));
    const auto block = static_cast<int16_t>(b);
    EXPECT_EQ(part.GetPlay()->GetRecFirstFrame(block), blocks[b].recordedStart);
    EXPECT_EQ(part.GetPlay()->GetRecLastFrame(block), blocks[b].recordedEnd);
    EXPECT_EQ(part.GetPlay()->GetFirstFrame(block), held[b].first);
    EXPECT_EQ(part.GetPlay()->GetLastFrame(block), held[b].second);
    for (int f = held[b].first; f <= held[b].second; ++f) {
      const std::vector<uint8_t> want(whole.ReadFrame(block, f), whole.ReadFrame(block, f) + whole.GetFrameBytes());
      EXPECT_TRUE(std::equal(want.begin(), want.end(), part.ReadFrame(block, f))) << "frame " << f;
    }
  }
  fs::remove_all(folder);
}

// The debug console: a command line set with L_RDBG_SEND prints its answer and the prompt as
// L_RDBG_RECV notifications, cut into pieces of the chosen size; a refused set prints nothing.
TEST(V3CamConsole, PrintsTheAnswerAndPromptInPieces) {
  TtCamera tt;
  ASSERT_TRUE(tt.Load(TVX_V3_TTDB_SOURCE)) << tt.Error();
  const auto send = [&](const std::string& line, int refusal = kTtAnswer) {
    const std::string text = "'L' 'S' 9 1 \"L_RDBG_SEND\" 6 \"" + line + "\"\n";
    return tt.Answer(std::to_string(text.size()) + " " + text, refusal);
  };
  // The text a notice carries, as the workstation's reader takes it (escapes resolved).
  const auto printed = [](const std::vector<std::string>& notices) {
    std::string all;
    for (const std::string& notice : notices) {
      EXPECT_NE(notice.find("'N'"), std::string::npos);
      EXPECT_NE(notice.find("\"L_RDBG_RECV\""), std::string::npos);
      const std::size_t open = notice.find('"', notice.find("L_RDBG_RECV") + 13);
      for (std::size_t i = open + 1; i < notice.size() && notice[i] != '"'; ++i) {
        if (notice[i] == '\\') ++i;
        all += notice[i];
      }
    }
    return all;
  };
  EXPECT_NE(send("ver").find("\"OK\""), std::string::npos);
  EXPECT_EQ(printed(tt.TakeConsoleNotices()), "jdt4 1.00\n> ");
  EXPECT_TRUE(tt.TakeConsoleNotices().empty());
  send("echo say hi");
  const std::vector<std::string> pieces = tt.TakeConsoleNotices(4);
  EXPECT_EQ(pieces.size(), 3u);
  EXPECT_EQ(printed(pieces), "say hi\n> ");
  send("mode");
  send("halt now");
  send("");
  EXPECT_EQ(printed(tt.TakeConsoleNotices()), "READY\n> unknown command: halt\n> > ");
  EXPECT_NE(send("ver", kTtErrResult).find("@ERR"), std::string::npos);
  EXPECT_TRUE(tt.TakeConsoleNotices().empty());

  Faults faults;
  std::size_t i = 0;
  std::string error;
  ASSERT_TRUE(ApplyOption({"--debug-chunk", "7"}, i, nullptr, faults, error)) << error;
  EXPECT_EQ(faults.debugChunk, 7u);
  i = 0;
  EXPECT_FALSE(ApplyOption({"--debug-chunk", "100000"}, i, nullptr, faults, error));
}

// A connection of the camera's, as the workstation opens it (loopback, the camera's address).
class Connection {
 public:
  Connection(std::uint32_t address, std::uint16_t port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(address);
    a.sin_port = htons(port);
    timeval bound{5, 0};  // no read waits longer
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Connection() { ::close(fd_); }
  bool Connected() const { return connected_; }
  bool Send(TokenHead head, const std::string& payload = {}) {
    head.length = head.validLen = static_cast<std::uint32_t>(kHeadSize + payload.size());
    const auto bytes = EncodeHead(head);
    std::string all(bytes.begin(), bytes.end());
    all += payload;
    return ::send(fd_, all.data(), all.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(all.size());
  }
  // One answer: its head, and its payload in `payload`; a head of type 0xFF when none came.
  TokenHead Receive(std::string& payload) {
    std::uint8_t bytes[kHeadSize];
    TokenHead none;
    none.type = 0xFF;
    if (!Read(bytes, sizeof bytes)) return none;
    const TokenHead head = DecodeHead(bytes);
    payload.assign(head.length - kHeadSize, '\0');
    if (!Read(reinterpret_cast<std::uint8_t*>(payload.data()), payload.size())) return none;
    return head;
  }

 private:
  bool Read(std::uint8_t* to, std::size_t size) {
    for (std::size_t got = 0; got < size;) {
      const ssize_t n = ::recv(fd_, to + got, size - got, 0);
      if (n <= 0) return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }
  int fd_;
  bool connected_ = false;
};

// Live on the camera's own connections: every live start (L_BDP_YCSTART) sends the header
// first and the picture's data after it, also when live was stopped (L_BDP_YCABORT) without a
// live request in between, as while a download runs.
TEST(V3CamLive, EveryLiveStartBeginsWithTheHeader) {
  Options options;
  options.ttdbFolder = TVX_V3_TTDB_SOURCE;
  options.controlPort = 0;  // a free port: nothing else on the machine is met
  V3Camera camera(options);
  ASSERT_TRUE(camera.Start()) << camera.Error();
  const std::uint32_t address = camera.Settings().address;
  Connection commands(address, camera.DataPort(0, false)), commandAnswers(address, camera.DataPort(0, true));
  Connection live(address, camera.DataPort(2, false)), liveAnswers(address, camera.DataPort(2, true));
  ASSERT_TRUE(commands.Connected() && commandAnswers.Connected() && live.Connected() && liveAnswers.Connected());
  std::uint32_t sequence = 1;
  const auto command = [&](const std::string& name, int code) {
    const std::string text = "'L' 'S' " + std::to_string(sequence++) + " 5 \"" + name + "\" " + std::to_string(code) + "\n";
    TokenHead head;
    head.type = 3;
    head.dataSize = 1024;
    ASSERT_TRUE(commands.Send(head, JoinBlock({MakePacket(std::to_string(text.size()) + " " + text)})));
    std::string block;
    ASSERT_EQ(commandAnswers.Receive(block).type, 0) << name;
    EXPECT_NE(block.find("\"" + name + "\""), std::string::npos) << block;
  };
  // The SubCode of the answer to one live request (0xFF: no answer).
  const auto request = [&] {
    TokenHead head;
    head.type = 5;
    head.dataSize = 65536;
    std::string frame;
    return live.Send(head) ? liveAnswers.Receive(frame).subCode : std::uint8_t{0xFF};
  };
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    command("L_BDP_YCSTART", 16);
    EXPECT_EQ(request(), 1);  // the header
    EXPECT_EQ(request(), 2);  // the picture
    command("L_BDP_YCABORT", 17);
  }
  camera.Stop();
}

}  // namespace
}  // namespace v3cam
