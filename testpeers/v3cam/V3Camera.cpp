#include "testpeers/v3cam/V3Camera.h"

#include <cstdlib>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "jd_pkvd_fc/pkvd/testing/PkvdFixture.h"
#include "jd_pkvd_fc/testing/JdRecordingBuilder.h"
#include "testpeers/shared/FrameDamage.h"
#include "testpeers/shared/LiveMark.h"

namespace v3cam {

namespace {

constexpr std::size_t kMaxRequestPayload = 1 << 20;  // a longer request ends the connection
constexpr int kAnswerConnectionWaitMs = 2000;  // for the answer connection of a pair
constexpr std::uint32_t kOversizedLiveSide = 4096;  // a header announcing 4096 x 4096
constexpr int kPaceSlicesPerSecond = 50;

// SubCodes of the control connection.
enum : std::uint8_t { kGetConf = 2, kSetConf = 3, kCheckReady = 4, kStart = 5, kStop = 6 };

int OpenListener(std::uint32_t address, std::uint16_t port, std::uint16_t& bound,
                 std::string& error) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(address);
  a.sin_port = htons(port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
    error = "port " + std::to_string(port) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  socklen_t n = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
  bound = ntohs(a.sin_port);
  return fd;
}

// Waits until `fd` is readable or the stop pipe fires: true when readable.
bool WaitReadable(int fd, int stop, int timeoutMs = -1) {
  pollfd p[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    const int r = ::poll(p, 2, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p[1].revents & POLLIN)) return false;
    if (p[0].revents) return true;
  }
}

bool ReadAll(int fd, int stop, std::uint8_t* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    if (!WaitReadable(fd, stop)) return false;
    const ssize_t n = ::recv(fd, buffer + got, size - got, 0);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One request off a connection: its head and payload. False when the connection ended or
// broke the format (it is closed then).
bool ReadRequest(int fd, int stop, TokenHead& head, std::vector<std::uint8_t>& payload,
                 bool& keepAlive) {
  std::uint8_t bytes[kHeadSize];
  if (!ReadAll(fd, stop, bytes, sizeof bytes)) return false;
  head = DecodeHead(bytes);
  if (std::memcmp(head.tag.data(), "TknH", 4) != 0) return false;
  // The empty keep-alive token: Length 0.
  keepAlive = head.length == 0 && head.validLen == kHeadSize;
  if (keepAlive) {
    payload.clear();
    return true;
  }
  if (head.length < kHeadSize || head.length - kHeadSize > kMaxRequestPayload) return false;
  payload.resize(head.length - kHeadSize);
  return payload.empty() || ReadAll(fd, stop, payload.data(), payload.size());
}

// The device group of a device-type code, as the recording of the group reads.
jd_pkvd_fc::testing::JdDeviceGroup GroupOf(const std::string& code) {
  using G = jd_pkvd_fc::testing::JdDeviceGroup;
  const std::string c = code.substr(0, code.find(' '));
  if (c == "jdt4" || c == "jdt5") return G::T4;
  if (c == "jd6" || c == "jdr6" || c == "jhr6") return G::Jd6000;
  if (c == "jdp5" || c == "jhp5") return G::Pen;
  if (c == "jdq5" || c == "jhq5") return G::QN3;
  return G::T3;
}

// The frame-size section's record size announced as `bytes` (the section's common header
// names it; its record-size word is at 96).
void AnnounceRecordBytes(std::vector<std::uint8_t>& file, std::uint32_t bytes) {
  static constexpr std::uint8_t kCommon[] = {'C', 'm', 'n', 'H'};
  for (std::size_t at = 0; at + 100 <= file.size(); ++at) {
    if (!std::equal(std::begin(kCommon), std::end(kCommon), file.begin() + static_cast<std::ptrdiff_t>(at)) ||
        std::memcmp(file.data() + at + 16, "FSZP", 4) != 0)
      continue;
    for (int i = 0; i < 4; ++i) file[at + 96 + i] = static_cast<std::uint8_t>(bytes >> (24 - 8 * i));
    return;
  }
}

}  // namespace

namespace {

// The frames of block i of the options' recording.
int BlockFrames(const Options& options, int i) {
  if (i < static_cast<int>(options.jdBlockFrames.size())) return std::max(1, options.jdBlockFrames[i]);
  return std::max(1, options.jdFramesPerBlock);
}

int TotalFrames(const Options& options) {
  int total = 0;
  for (int i = 0; i < std::max(1, options.jdBlocks); ++i) total += BlockFrames(options, i);
  return total;
}

// The blocks of a recording of several blocks, each of its own length (relative: each block's
// frames counted from its own trigger, half of them before it).
std::vector<jd_pkvd_fc::testing::JdFixtureBlock> BlocksOf(const Options& options, bool relative) {
  const int blocks = std::max(1, options.jdBlocks);
  std::vector<jd_pkvd_fc::testing::JdFixtureBlock> list = jd_pkvd_fc::testing::EvenBlocks(blocks, 1, relative);
  int32_t next = 0;
  for (int i = 0; i < blocks; ++i) {
    const int frames = BlockFrames(options, i);
    auto& b = list[i];
    b.firstRecorded = relative ? -frames / 2 : next;
    b.lastRecorded = b.firstRecorded + frames - 1;
    b.firstTransferred = b.firstRecorded;
    b.lastTransferred = b.lastRecorded;
    next += frames;
  }
  return list;
}

// The recording's description: its device type's group, frame size, mode and blocks.
jd_pkvd_fc::testing::JdFixtureOptions JdRecordingOptions(const Options& options) {
  namespace jt = jd_pkvd_fc::testing;
  jt::JdFixtureOptions o = jt::OptionsForGroup(GroupOf(options.deviceType));
  o.deviceType = options.deviceType;
  o.width = options.jdWidth;
  o.height = options.jdHeight;
  o.sensorWidth = o.width + 8;
  o.sensorHeight = o.height + 4;
  const int blocks = std::max(1, options.jdBlocks);
  const int frames = std::max(1, options.jdFramesPerBlock);
  JdMode mode = options.jdMode;
  if (mode == JdMode::kAuto) mode = blocks > 1 ? JdMode::kMultiTrigger : JdMode::kNormal;
  switch (mode) {
    case JdMode::kEvent:
      o.mode = jt::JdRecordingMode::Event;
      // The recording's one block and two event marks inside it.
      o.blocks = jt::EvenBlocks(1, TotalFrames(options), false);
      for (int mark = 1; mark <= 2; ++mark) {
        jt::JdFixtureBlock b = o.blocks[0];
        b.firstRecorded = b.lastRecorded = b.firstTransferred = b.lastTransferred = mark * frames / 2;
        o.blocks.push_back(b);
      }
      break;
    case JdMode::kBurst:
      o.mode = jt::JdRecordingMode::Burst;
      o.blocks = BlocksOf(options, true);
      break;
    case JdMode::kMultiTrigger:
      o.mode = jt::JdRecordingMode::MultiTrigger;
      o.blocks = BlocksOf(options, false);
      break;
    default:
      // One block with its trigger's date and time.
      o.mode = jt::JdRecordingMode::Normal;
      o.blocks = jt::EvenBlocks(1, TotalFrames(options), false);
      break;
  }
  return o;
}

}  // namespace

namespace {

// Frame f of the recording (counted over all its blocks): the ramp with the moving mark of
// picture f, in the recording's ten bits a sample.
std::vector<std::uint16_t> JdFrameSamples(const jd_pkvd_fc::testing::JdFixtureOptions& o, int f) {
  std::vector<std::uint16_t> samples(static_cast<std::size_t>(o.width) * o.height);
  for (int y = 0; y < o.height; ++y)
    standin::RecordedRow(static_cast<std::uint32_t>(f), y, o.width, o.height, 10, 0,
                         samples.data() + static_cast<std::size_t>(y) * o.width);
  return samples;
}

// The blocks of the options' recording that are blocks (an event recording's marks are not).
std::size_t JdBlockCount(const jd_pkvd_fc::testing::JdFixtureOptions& o) {
  return o.mode == jd_pkvd_fc::testing::JdRecordingMode::Event ? std::min<std::size_t>(1, o.blocks.size())
                                                                : o.blocks.size();
}

std::vector<std::uint8_t> BuildJd(const Options& options, jd_pkvd_fc::testing::JdFixtureOptions& o) {
  std::vector<std::uint8_t> file = jd_pkvd_fc::testing::JdRecordingBuilder(o).Bytes();
  if (options.jdRecordBytes != 0) {
    AnnounceRecordBytes(file, options.jdRecordBytes);
    jd_pkvd_fc::testing::ResealChecksums(file);  // the camera's file carries the checksums of what it holds
  }
  return file;
}

}  // namespace

// A JD recording of the options' blocks, frames, mode and frame size, 8064-packed, of the
// device type's group. Frame f of the recording holds a ramp shifted by f.
std::vector<std::uint8_t> JdRecording(const Options& options) {
  jd_pkvd_fc::testing::JdFixtureOptions o = JdRecordingOptions(options);
  for (int f = 0; f < TotalFrames(options); ++f) o.frames.push_back(JdFrameSamples(o, f));
  return BuildJd(options, o);
}

std::vector<std::uint8_t> JdRecording(const Options& options, const std::vector<std::pair<int, int>>& play) {
  jd_pkvd_fc::testing::JdFixtureOptions o = JdRecordingOptions(options);
  int base = 0;  // the recording's first frame of the block
  for (std::size_t i = 0; i < JdBlockCount(o); ++i) {
    jd_pkvd_fc::testing::JdFixtureBlock& b = o.blocks[i];
    const int first = b.firstRecorded, last = b.lastRecorded;
    // The camera sends only frames it holds: the play range clamped into the recorded one.
    int from = 0, to = -1;
    if (i < play.size() && play[i].first <= play[i].second && play[i].first <= last && play[i].second >= first) {
      from = std::max(play[i].first, first);
      to = std::min(play[i].second, last);
    }
    b.firstTransferred = from;
    b.lastTransferred = to;
    for (int frame = from; frame <= to; ++frame) o.frames.push_back(JdFrameSamples(o, base + frame - first));
    base += last - first + 1;
  }
  return BuildJd(options, o);
}

std::vector<TtCamera::Block> JdRecordingBlocks(const Options& options) {
  const jd_pkvd_fc::testing::JdFixtureOptions o = JdRecordingOptions(options);
  // An event recording's marks are frames of its one block, not blocks of their own.
  const std::size_t count = o.mode == jd_pkvd_fc::testing::JdRecordingMode::Event ? 1 : o.blocks.size();
  std::vector<TtCamera::Block> list;
  for (std::size_t i = 0; i < count && i < o.blocks.size(); ++i) {
    const auto& b = o.blocks[i];
    char time[16];
    std::snprintf(time, sizeof time, "%02u:%02u:%02u", 3u, static_cast<unsigned>(b.stamp.minute),
                  static_cast<unsigned>(b.stamp.second));
    list.push_back({static_cast<int>(i), b.firstRecorded, b.lastRecorded, b.firstTransferred, b.lastTransferred,
                    "2024/01/02", time, "COMP"});
  }
  return list;
}

namespace {

// The TIFF header of a live picture: a little-endian file of one strip of one grey byte whose
// width and length tags give the picture's size.
std::vector<std::uint8_t> TiffHeader(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
  const auto put16 = [&](std::uint16_t v) {
    t.push_back(static_cast<std::uint8_t>(v));
    t.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const auto put32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) t.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  struct Entry {
    std::uint16_t tag, type;
    std::uint32_t value;
  };
  const Entry entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8}, {259, 3, 1},
                           {262, 3, 1},     {273, 4, 0},      {277, 3, 1}, {278, 4, 1},
                           {279, 4, 1}};
  const std::uint32_t count = sizeof entries / sizeof entries[0];
  const std::uint32_t strip = 8 + 2 + count * 12 + 4;
  put16(static_cast<std::uint16_t>(count));
  for (const Entry& e : entries) {
    put16(e.tag);
    put16(e.type);
    put32(1);
    const std::uint32_t value = e.tag == 273 ? strip : e.value;
    if (e.type == 3) {
      put16(static_cast<std::uint16_t>(value));
      put16(0);
    } else {
      put32(value);
    }
  }
  put32(0);
  t.push_back(0x80);  // the strip: one grey pixel
  return t;
}

// A recorded file of `size` bytes (at least its two header areas) whose one frame section holds
// the synthetic pattern, the trailer right behind it.
std::vector<std::uint8_t> SyntheticRecording(std::size_t size) {
  constexpr std::size_t kHeadAndTrailer = 512;
  const std::size_t frames = size > kHeadAndTrailer ? size - kHeadAndTrailer : 0;
  std::vector<std::uint8_t> bytes(frames);
  for (std::size_t k = 0; k < frames; ++k) {
    const std::size_t i = k + kHeadAndTrailer / 2;  // the pattern of the byte's place in the file
    bytes[k] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
  }
  jd_pkvd_fc::testing::PkvdFileBuilder file;
  file.NoEndFill().Add("FRAM", 0, std::move(bytes));
  return file.Build();
}

}  // namespace

bool ParseLinks(const std::string& text, std::uint32_t& mask) {
  mask = 0;
  std::stringstream in(text);
  std::string word;
  while (std::getline(in, word, ',')) {
    if (word == "control") mask |= kControl;
    else if (word == "command") mask |= kCommand;
    else if (word == "recorded") mask |= kRecorded;
    else if (word == "live") mask |= kLive;
    else if (word == "all") mask |= kAllLinks;
    else if (word == "none") mask |= 0;
    else return false;
  }
  return true;
}

V3Camera::V3Camera(Options options) : options_(std::move(options)), tt_(options_.deviceType) {}

V3Camera::~V3Camera() { Stop(); }

bool V3Camera::Start() {
  if (running_) return true;
  if (!options_.recordingFile.empty()) {
    std::ifstream in(options_.recordingFile, std::ios::binary);
    if (!in) {
      error_ = "cannot read " + options_.recordingFile;
      return false;
    }
    recording_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else if (options_.jdBlocks > 0) {
    recording_ = JdRecording(options_);
  } else {
    recording_ = SyntheticRecording(options_.syntheticBytes);
  }
  if (!options_.ttdbFolder.empty() && !tt_.Loaded() && !tt_.Load(options_.ttdbFolder)) {
    error_ = tt_.Error();
    return false;
  }
  served_ = recording_.size();
  tt_.SetValue("L_BDP_TTLSIZ", 0, std::to_string(recording_.size()));
  // The camera's ID (its CID) is the serial number of its CPU board, the number it announces.
  tt_.SetValue("G_CPUBSN", 0, std::to_string(options_.serial));
  if (options_.memoryMiB > 0) tt_.SetValue("G_MEMTOTAL", 0, std::to_string(options_.memoryMiB));
  if (options_.memorySegments > 0) tt_.SetValue("G_SEGCNT2", 0, std::to_string(options_.memorySegments));
  if (!options_.hubWiring.empty()) tt_.SetValue("G_KHUB_INFO", 0, options_.hubWiring);
  // The blocks the camera reports are those of the JD recording it serves, also after it
  // records again.
  if (options_.recordingFile.empty() && options_.jdBlocks > 0) {
    tt_.SetBlocks(JdRecordingBlocks(options_));
    tt_.SetRecordedBlocks(JdRecordingBlocks(options_));
    if (options_.segmentFramesStep > 0 && options_.memorySegments > 1) {
      std::vector<std::vector<TtCamera::Block>> segmentBlocks;
      Options segment = options_;
      for (int n = 0; n < options_.memorySegments; ++n) {
        segment.jdFramesPerBlock = options_.jdFramesPerBlock + n * options_.segmentFramesStep;
        segmentRecordings_.push_back(JdRecording(segment));
        segmentBlocks.push_back(JdRecordingBlocks(segment));
      }
      tt_.SetSegmentBlocks(std::move(segmentBlocks));
      served_ = segmentRecordings_.front().size();
      tt_.SetValue("L_BDP_TTLSIZ", 0, std::to_string(served_.load()));
    }
  }
  if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
    error_ = std::strerror(errno);
    return false;
  }
  for (int i = 0; i < 7; ++i) {
    const std::uint16_t port = i == 0 ? options_.controlPort : options_.dataPorts[i - 1];
    listeners_[i] = OpenListener(options_.address, port, ports_[i], error_);
    if (listeners_[i] < 0) {
      Stop();
      return false;
    }
  }
  running_ = true;
  for (int i = 0; i < 7; ++i) threads_.emplace_back(&V3Camera::AcceptLoop, this, i);
  return true;
}

void V3Camera::Stop() {
  if (stopPipe_[1] >= 0) {
    const char x = 'x';
    [[maybe_unused]] const ssize_t n = ::write(stopPipe_[1], &x, 1);
  }
  {
    std::lock_guard guard(clientLock_);
    for (int fd : clients_) ::shutdown(fd, SHUT_RDWR);
  }
  for (std::thread& t : threads_) t.join();
  threads_.clear();
  for (int& fd : listeners_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  for (int& fd : stopPipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  running_ = false;
}

std::vector<std::uint8_t> V3Camera::WrittenRecord() const {
  std::lock_guard guard(recordLock_);
  return written_;
}

void V3Camera::AcceptLoop(int index) {
  while (WaitReadable(listeners_[index], stopPipe_[0])) {
    const int client = ::accept4(listeners_[index], nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    {
      std::lock_guard guard(clientLock_);
      clients_.push_back(client);
    }
    if (index == 0) {
      ++controlConnections;
      ServeControl(client);
    } else {
      ++dataConnections;
      const int pair = (index - 1) / 2;
      if ((index - 1) % 2 == 0)
        ServeRequests(pair, client);
      else
        HoldAnswers(pair, client);
    }
    {
      std::lock_guard guard(clientLock_);
      std::erase(clients_, client);
    }
    ::close(client);
  }
}

std::vector<std::uint8_t> V3Camera::Record(std::uint16_t ctlpStatus) const {
  RecordFields f;
  f.deviceType = options_.deviceType;
  f.serial = static_cast<std::uint16_t>(options_.serial + (faults.otherCamera ? 1 : 0));
  f.headStatus = options_.headStatus;
  f.ctlpStatus = ctlpStatus;
  f.numToken = options_.numToken;
  f.address = options_.address;
  f.countsBeyondPayload = faults.badRecordCounts;
  const std::uint8_t types[3] = {3, 4, 5};
  for (int i = 0; i < 3; ++i) {
    PairEntry p;
    p.type = types[i];
    p.maxTokenSize = options_.maxTokenSize[i];
    p.numToken = options_.numToken;
    p.tokenAlign = options_.tokenAlign;
    p.port0 = ports_[1 + 2 * i];
    p.port1 = ports_[2 + 2 * i];
    p.packetSize = options_.maxTokenSize[i];
    p.numPackets = i == 0 ? options_.numPackets : 0;
    f.pairs.push_back(p);
  }
  return BuildRecord(f);
}

void V3Camera::ServeControl(int socket) {
  int notReady = faults.notReadyCount;
  int notValid = faults.notValidCount;
  TokenHead head;
  std::vector<std::uint8_t> payload;
  bool keepAlive = false;
  while (ReadRequest(socket, stopPipe_[0], head, payload, keepAlive)) {
    bool go = true;
    if (keepAlive) {
      go = Answer(socket, kControl, AnswerHead(255, 0, 0), nullptr, 0, 0, -1);
    } else {
      if (head.subCode < 7) ++controlRequests[head.subCode];
      switch (head.subCode) {
        case kGetConf: {
          const bool valid = notValid <= 0;
          if (!valid) --notValid;
          const std::vector<std::uint8_t> record = Record(valid ? 0x0001 : 0x0003);
          go = Answer(socket, kControl, AnswerHead(7, kGetConf, record.size()), record.data(),
                      record.size(), head.dataSize, -1);
          break;
        }
        case kSetConf:
          {
            std::lock_guard guard(recordLock_);
            written_ = payload;
          }
          go = Answer(socket, kControl, AnswerHead(6, kSetConf, 0), nullptr, 0, 0, -1);
          break;
        case kCheckReady: {
          bool ready = !faults.neverReady && notReady <= 0;
          if (!ready && notReady > 0) --notReady;
          const std::uint8_t status[4] = {static_cast<std::uint8_t>(ready ? 1 : 0), 0, 0, 0};
          go = Answer(socket, kControl, AnswerHead(7, kCheckReady, 4), status, 4, head.dataSize,
                      -1);
          break;
        }
        case kStart:
          started = true;
          go = Answer(socket, kControl, AnswerHead(6, kStart, 0), nullptr, 0, 0, -1);
          break;
        case kStop:
          started = false;
          go = Answer(socket, kControl, AnswerHead(6, kStop, 0), nullptr, 0, 0, -1);
          break;
        default:
          break;
      }
    }
    if (!go) return;
  }
}

void V3Camera::HoldAnswers(int pair, int socket) {
  {
    std::lock_guard guard(pairs_[pair].lock);
    pairs_[pair].answers = socket;
  }
  std::uint8_t scratch[256];
  while (WaitReadable(socket, stopPipe_[0])) {
    if (::recv(socket, scratch, sizeof scratch, 0) <= 0) break;
  }
  std::lock_guard guard(pairs_[pair].lock);
  if (pairs_[pair].answers == socket) pairs_[pair].answers = -1;
}

void V3Camera::ClosePair(int pair) {
  std::lock_guard guard(pairs_[pair].lock);
  if (pairs_[pair].answers >= 0) ::shutdown(pairs_[pair].answers, SHUT_RDWR);
}

std::string V3Camera::TakeAnswers(std::deque<std::string>& pending) const {
  // As many answers as the list holds: its block within the largest token (and a terminating
  // zero), at most the list's packet count.
  std::vector<std::string> taken;
  std::size_t size = 2;
  while (!pending.empty() && taken.size() < std::min<std::size_t>(options_.numPackets, 255) &&
         size + 4 + pending.front().size() < options_.maxTokenSize[0]) {
    size += 4 + pending.front().size();
    taken.push_back(std::move(pending.front()));
    pending.pop_front();
  }
  return JoinBlock(taken);
}

void V3Camera::ServeRequests(int pair, int socket) {
  std::deque<std::string> pending;  // tt answers still to send
  std::vector<std::string> late;    // answers that go with the next list
  bool header = true;      // the live pair's next frame
  TokenHead head;
  std::vector<std::uint8_t> payload;
  bool keepAlive = false;
  while (ReadRequest(socket, stopPipe_[0], head, payload, keepAlive)) {
    if (keepAlive) continue;
    // The answer connection of the pair may still be on its way.
    for (int waited = 0; waited < kAnswerConnectionWaitMs; waited += 10) {
      {
        std::lock_guard guard(pairs_[pair].lock);
        if (pairs_[pair].answers >= 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    int answers;
    {
      std::lock_guard guard(pairs_[pair].lock);
      answers = pairs_[pair].answers;
    }
    if (answers < 0) return;
    bool go = true;
    if (pair == 0) {
      ++packetLists;
      std::vector<std::string> packets;
      if (!SplitBlock(std::string(payload.begin(), payload.end()), packets)) return;
      std::string block;
      if (tt_.Loaded()) {
        // Answers held back from the list before, then the notices queued meanwhile.
        for (std::string& answer : late) pending.push_back(std::move(answer));
        late.clear();
        {
          std::lock_guard guard(ttLock_);
          for (std::string& notice : notices_) pending.push_back(MakePacket(notice));
          notices_.clear();
        }
        for (const std::string& notice : tt_.TakeNotices()) pending.push_back(MakePacket(notice));
        for (const std::string& packet : packets) {
          const std::string text = PacketText(packet);
          TtHandling handling = TtHandling::kAnswer;
          {
            std::lock_guard guard(ttLock_);
            const std::size_t blank = text.find(' ');
            received_.push_back(blank == std::string::npos ? text : text.substr(blank + 1));
            const std::size_t open = text.find('"');
            const std::size_t close = open == std::string::npos ? open : text.find('"', open + 1);
            if (close != std::string::npos)
              handling = faults.ttHandling.Get(text.substr(open + 1, close - open - 1));
          }
          if (handling == TtHandling::kSilent) continue;
          tt_.SetHoldMode(faults.holdMode);
          if (handling == TtHandling::kAnswer && !Intercept(text)) handling = TtHandling::kRefuse;
          std::string answer = MakePacket(tt_.Answer(
              text, handling == TtHandling::kRefuse ? int{kTtErrResult} : faults.ttRefusal.load()));
          // What the debug console printed for the command goes out ahead of its answer.
          for (const std::string& notice : tt_.TakeConsoleNotices(faults.debugChunk.load()))
            pending.push_back(MakePacket(notice));
          if (handling == TtHandling::kLate) {
            late.push_back(std::move(answer));
            continue;
          }
          // A multi-head camera: after a target selection it names the head the following
          // answers belong to.
          if (text.find("\"L_TARGET_CHP_SI\"") != std::string::npos && text.find("'S'") != std::string::npos) {
            const std::size_t last = text.find_last_of(' ');
            const std::string head = last == std::string::npos ? "0" : text.substr(last + 1);
            const std::string notice = "'L' 'N' 0 5 \"L_TARGET_CHP_N\" 137 " +
                                       std::to_string(std::atoi(head.c_str())) + "\n";
            pending.push_back(std::move(answer));
            answer = MakePacket(std::to_string(notice.size()) + " " + notice);
          }
          if (2 + 4 + answer.size() >= options_.maxTokenSize[0]) {  // could never be sent
            const std::string tooLong = "'E' 95 \"LONG\" 0 5 0\n";
            answer = MakePacket(std::to_string(tooLong.size()) + " " + tooLong);
          }
          pending.push_back(std::move(answer));
        }
        block = TakeAnswers(pending);
      } else {
        block = JoinBlock(packets);
      }
      go = Answer(answers, kCommand, AnswerHead(0, 0, block.size()),
                  reinterpret_cast<const std::uint8_t*>(block.data()), block.size(),
                  options_.maxTokenSize[0], pair);
    } else if (pair == 1) {
      ++recordedRequests;
      // Requests that came in behind this one and wait to be read.
      int queued = 0;
      if (::ioctl(socket, FIONREAD, &queued) == 0) {
        const int waiting = queued / static_cast<int>(kHeadSize);
        int most = mostRecordedWaiting.load();
        while (waiting > most && !mostRecordedWaiting.compare_exchange_weak(most, waiting)) {
        }
      }
      // Outside a download (before L_BDP_START, after the last byte or an abort) a request is
      // answered empty.
      std::size_t n = 0;
      std::size_t at = 0;
      if (downloading) {
        at = recordedOffset_;
        n = std::min<std::size_t>({head.dataSize, options_.maxTokenSize[1], served_ - at});
        recordedOffset_ = at + n;
      }
      if (const std::uint64_t cut = faults.closeRecordedAt; cut != 0 && n > 0 && at + n > cut)
        faults.closeMidReply |= kRecorded;
      const int overtaken = faults.lastBlockAfterStopMs;
      if (overtaken > 0 && n > 0 && downloading && recordedOffset_ >= served_) {
        // The end notice overtakes the last block.
        downloading = false;
        QueueNotice(tt_.Notification("L_BDP_STOP"));
        tt_.EnterMode("READY");
        std::this_thread::sleep_for(std::chrono::milliseconds(overtaken));
      }
      const std::uint8_t* data = ServedRecording().data() + at;
      // Bytes damaged on the way go from a copy; the recording stays as recorded.
      std::vector<std::uint8_t> damaged;
      if (const int flips = faults.damageFrameBytes, head = faults.damageHeadBytes; (flips > 0 || head > 0) && n > 0) {
        const std::vector<std::uint64_t> positions =
            standin::LinkDamagePositions(ServedRecording().data(), ServedRecording().size(), head, flips);
        if (standin::PieceIsDamaged(at, n, positions)) {
          damaged.assign(data, data + n);
          standin::DamagePiece(damaged.data(), at, n, positions);
          data = damaged.data();
        }
      }
      go = Answer(answers, kRecorded, AnswerHead(3, 0, n), data, n, head.dataSize, pair);
      if (go && downloading && recordedOffset_ >= served_) {
        // The last byte is out: the camera reports the end and returns to READY.
        downloading = false;
        QueueNotice(tt_.Notification("L_BDP_STOP"));
        tt_.EnterMode("READY");
      }
    } else {
      ++liveRequests;
      // A header frame first, then the picture's words in pieces of at most the request's size.
      std::vector<std::uint8_t> frame;
      std::uint8_t subCode = 0;
      if (liveOn) {
        // Every live start (L_BDP_YCSTART) begins the stream with its header.
        if (liveStarted_.exchange(false)) header = true;
        if (header) {
          frame = LiveHeader();
          subCode = 1;
          // A camera whose header was too large sends headers until it has a fitting one.
          header = faults.oversizedLiveHeader;
          liveServed_ = 0;
        } else {
          // The words run on from one picture into the next; each picture has a number of its
          // own, which its first piece takes.
          if (liveServed_ == 0) ++livePictures;
          const std::vector<std::uint8_t> picture = LivePicture();
          const std::size_t at = liveServed_ % picture.size();
          const std::size_t n = std::min<std::size_t>(
              {head.dataSize, options_.maxTokenSize[2], picture.size() - at});
          frame.assign(picture.begin() + static_cast<std::ptrdiff_t>(at),
                       picture.begin() + static_cast<std::ptrdiff_t>(at + n));
          liveServed_ = (at + n) % picture.size();
          subCode = 2;
        }
      } else {
        header = true;
      }
      frame.resize(std::min<std::size_t>(frame.size(), head.dataSize));
      go = Answer(answers, kLive, AnswerHead(5, subCode, frame.size()), frame.data(),
                  frame.size(), head.dataSize, pair);
    }
    if (!go) return;
  }
}

bool V3Camera::Answer(int socket, Link link, TokenHead head, const std::uint8_t* payload,
                      std::size_t size, std::uint32_t allowed, int pair) {
  if (faults.silent & link) return true;
  if (const int ms = faults.slowMs; ms > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  if (faults.statusLinks & link) head.status = faults.status;
  if (faults.badTag & link) head.tag = {'T', 'k', 'n', 'X'};
  if (faults.badType & link) head.type = 8;
  if (faults.shortValidLen & link) head.validLen = 16;
  if (faults.overLength & link) {
    head.length = static_cast<std::uint32_t>(kHeadSize + allowed + 1);
    head.validLen = head.length;
  }
  std::vector<std::uint8_t> bytes;
  const auto encoded = EncodeHead(head);
  bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  if (size != 0) bytes.insert(bytes.end(), payload, payload + size);
  if (faults.closeMidReply & link) {
    WriteAll(socket, bytes.data(), std::max<std::size_t>(1, bytes.size() / 2));
    if (pair >= 0) ClosePair(pair);
    ::shutdown(socket, SHUT_RDWR);
    return false;
  }
  return WritePaced(socket, bytes.data(), bytes.size());
}

bool V3Camera::WritePaced(int socket, const std::uint8_t* data, std::size_t size) {
  const std::uint32_t rate = faults.bytesPerSecond;
  if (rate == 0) return WriteAll(socket, data, size);
  const std::size_t slice = std::max<std::size_t>(1, rate / kPaceSlicesPerSecond);
  const auto begin = std::chrono::steady_clock::now();
  for (std::size_t sent = 0; sent < size;) {
    const std::size_t n = std::min(slice, size - sent);
    if (!WriteAll(socket, data + sent, n)) return false;
    sent += n;
    const auto due = begin + std::chrono::microseconds(sent * 1000000ull / rate);
    std::this_thread::sleep_until(due);
  }
  return true;
}

}  // namespace v3cam

namespace v3cam {

void V3Camera::QueueNotice(const std::string& text) {
  std::lock_guard guard(ttLock_);
  notices_.push_back(text);
}

std::vector<std::string> V3Camera::ReceivedCommands() const {
  std::lock_guard guard(ttLock_);
  return received_;
}

std::vector<std::string> V3Camera::ReceivedTexts(const std::string& name) const {
  const std::string quotedName = "\"" + name + "\"";
  std::vector<std::string> texts;
  for (const std::string& line : ReceivedCommands()) {
    const std::size_t at = line.find(quotedName);
    if (at == std::string::npos) continue;
    const std::size_t open = line.find('"', at + quotedName.size());
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos) texts.push_back(line.substr(open + 1, close - open - 1));
  }
  return texts;
}

}  // namespace v3cam

namespace v3cam {

void V3Camera::ChooseSegmentRecording() {
  if (segmentRecordings_.empty()) return;
  const std::vector<std::string> current = tt_.Values("G_CURSEG");
  const int segment = current.empty() ? 1 : std::atoi(current[0].c_str());
  servedSegment_ = static_cast<std::size_t>(std::clamp(segment, 1, static_cast<int>(segmentRecordings_.size())) - 1);
}

const std::vector<std::uint8_t>* V3Camera::CutToPlayRanges() {
  if (!options_.recordingFile.empty() || !tt_.Loaded()) return nullptr;
  if (options_.jdBlocks <= 0) {
    // The synthetic pattern: a file only as large as the frames of the play ranges set.
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(recording_.size(), tt_.PlayRangeBytes()));
    if (size == recording_.size()) return nullptr;
    std::lock_guard guard(cutLock_);
    for (const Cut& c : cuts_)
      if (c.play.empty() && c.bytes->size() == size) return c.bytes.get();
    cuts_.push_back({0, {}, std::make_unique<const std::vector<std::uint8_t>>(SyntheticRecording(size))});
    return cuts_.back().bytes.get();
  }
  Options recorded = options_;
  if (!segmentRecordings_.empty())
    recorded.jdFramesPerBlock += static_cast<int>(servedSegment_.load()) * options_.segmentFramesStep;
  const std::vector<TtCamera::Block> held = JdRecordingBlocks(recorded), now = tt_.BlocksNow();
  std::vector<std::pair<int, int>> play;
  bool whole = true;
  for (const TtCamera::Block& b : held) {
    const auto it = std::find_if(now.begin(), now.end(), [&](const TtCamera::Block& n) { return n.number == b.number; });
    const std::pair<int, int> range = it == now.end() ? std::pair{b.playStart, b.playEnd} : std::pair{it->playStart, it->playEnd};
    whole = whole && range == std::pair{b.playStart, b.playEnd};
    play.push_back(range);
  }
  if (whole) return nullptr;
  std::lock_guard guard(cutLock_);
  const std::size_t segment = segmentRecordings_.empty() ? 0 : servedSegment_.load();
  for (const Cut& c : cuts_)
    if (c.segment == segment && c.play == play) return c.bytes.get();
  cuts_.push_back({segment, play, std::make_unique<const std::vector<std::uint8_t>>(JdRecording(recorded, play))});
  return cuts_.back().bytes.get();
}

std::size_t V3Camera::ServedSize(const std::vector<std::uint8_t>* cut) const {
  if (cut) return cut->size();
  if (!segmentRecordings_.empty()) return segmentRecordings_[servedSegment_].size();
  return recording_.size();
}

bool V3Camera::Intercept(const std::string& text) {
  const auto names = [&](const char* name) { return text.find(std::string("\"") + name + "\"") != std::string::npos; };
  const bool set = text.find("'S'") != std::string::npos || text.find("'X'") != std::string::npos;
  if (names("L_BDP_TTLSIZ")) {
    // The size of what a download gives now; what the last download served stays chosen.
    if (!downloading) ChooseSegmentRecording();
    const std::vector<std::uint8_t>* cut = downloading ? servedCut_.load() : CutToPlayRanges();
    const std::int64_t reported = faults.reportedTotal;
    const std::size_t size = ServedSize(cut);
    if (!downloading) served_ = size;
    // A size damaged on the way arrives smaller than the camera sent it.
    const std::uint64_t sent = reported >= 0 ? static_cast<std::uint64_t>(reported) : size;
    tt_.SetValue("L_BDP_TTLSIZ", 0, std::to_string(sent - std::min<std::uint64_t>(sent, faults.damageSizeBytes)));
    return true;
  }
  if (!set) return true;
  if (names("L_MODE") && text.find("SAVE") != std::string::npos && faults.refuseSaveMode) return false;
  if (names("L_BDP_START")) {
    ChooseSegmentRecording();
    servedCut_ = CutToPlayRanges();
    served_ = ServedSize(servedCut_.load());
    recordedOffset_ = 0;
    downloading = true;
    if (const int rise = faults.retriesPerDownload; rise != 0) {
      const std::vector<std::string> counter = tt_.Values("L_FCCRCNTR");
      if (!counter.empty())
        tt_.SetValue("L_FCCRCNTR", 0, std::to_string(std::atoi(counter[0].c_str()) + rise));
    }
  } else if (names("L_BDP_ABORT")) {
    if (downloading.exchange(false)) {
      QueueNotice(tt_.Notification("L_BDP_STOP"));
      tt_.EnterMode("READY");
    }
  } else if (names("L_BDP_YCSTART")) {
    liveStarted_ = true;
    liveOn = true;
  } else if (names("L_BDP_YCABORT")) {
    liveOn = false;
  }
  return true;
}

std::vector<std::uint8_t> V3Camera::LiveHeader() const {
  if (faults.oversizedLiveHeader) return TiffHeader(kOversizedLiveSide, kOversizedLiveSide);
  return TiffHeader(options_.liveWidth, options_.liveHeight);
}

std::vector<std::uint8_t> V3Camera::LivePicture(std::uint32_t number) const {
  // Horizontal luminance ramp, colour differences changing down the picture; the mark in
  // luminance, its colour differences those of the picture.
  const std::size_t w = options_.liveWidth, h = options_.liveHeight;
  auto luminance = [&](std::size_t x, std::size_t y) {
    const auto ramp = static_cast<std::uint8_t>(16 + x * 200 / w);
    if (!options_.liveMark) return ramp;
    return standin::MarkAt(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h), number)
        .value_or(ramp);
  };
  std::vector<std::uint8_t> words;
  words.reserve(w * h * 2);
  for (std::size_t y = 0; y < h; ++y)
    for (std::size_t x = 0; x < w; x += 2) {
      words.push_back(luminance(x, y));
      words.push_back(luminance(x + 1, y));
      words.push_back(static_cast<std::uint8_t>(128 + (y * 64 / h) - 32));
      words.push_back(static_cast<std::uint8_t>(128 - (y * 64 / h) + 32));
    }
  return words;
}

}  // namespace v3cam
