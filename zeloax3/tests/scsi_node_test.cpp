// SCSI and iSCSI nodes against the V3 camera stand-in attached as an in-process SCSI target: the
// device search past a port that may not be opened and over the target ids, the control
// dialogue in vendor commands, packet lists, a download and live images, the reservation, the
// bounded retries of recoverable conditions, answers too long for their buffer, and the iSCSI
// log-in through the v3cam-iscsiadm stand-in with its failures.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <arpa/inet.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scsi/ScsiTargetRegistry.h"
#include "testpeers/v3cam/scsi/ScsiCamera.h"
#include "v3link/BigEndian.h"
#include "v3link/CtlRecords.h"
#include "v3link/PacketList.h"
#include "zeloax3/SCC/Isc.h"
#include "zeloax3/SCC/Scc.h"
#include "zeloax3/SCC/SccSupport.h"
#include "zeloax3/Threads/ChannelStub.h"
#include "zeloax3/Threads/ZeloBdpParam.h"
#include "zeloax3/tests/TestRig.h"

namespace zeloax3::testing {
namespace {

namespace fs = std::filesystem;

const std::string kFirst = "0014000c3   R_MODE ?";
const std::string kSecond = "001e000c3   L_BDP_TTLSIZ ?    ";

// A device on the port that is not the camera: it answers INQUIRY with another type.
class OtherDevice : public platform::scsi::ScsiTarget {
 public:
  int Execute(platform::scsi::ScsiRequest& request) override {
    if (request.cdb[0] != 0x12) return EIO;
    std::uint8_t data[96] = {};
    std::memcpy(data + 45, "disk0000", 8);
    const std::size_t n = std::min<std::size_t>(sizeof data, request.transferLength);
    std::memcpy(request.data, data, n);
    request.transferred = static_cast<std::uint32_t>(n);
    return 0;
  }
};

template <class Manager>
struct ScsiRig {
  ScsiRig() : host(TestEnv::Get().Folder("logs")) {
    // No system ports: the search meets only the ports attached here.
    ::setenv("TORMAVEX_SYSFS_ROOT", TestEnv::Get().Folder("sysfs").c_str(), 1);
  }
  ~ScsiRig() {
    if (node) node->StopThreads();
    node.reset();
    ports.clear();
    target.reset();
    if (camera) camera->Stop();
  }

  // The camera on port 1, target id 1, behind port 0 that may not be opened.
  // `shortLastOctet`: an address whose last number is below 25, so that the same text with a
  // digit more is an address too.
  bool StartCamera(bool shortLastOctet = false) {
    std::random_device random;
    for (int attempt = 0; attempt < 50 && !camera; ++attempt) {
      v3cam::Options options;
      options.address = 0x7F390000u | (random() % 0xFFFE + 1);  // 127.57.x.y
      if (shortLastOctet) options.address = (options.address & ~0xFFu) | (random() % 24 + 1);
      options.serial = 1234;
      camera = std::make_unique<v3cam::V3Camera>(options);
      if (!camera->Start()) camera.reset();
    }
    if (!camera) return false;
    in_addr a{};
    a.s_addr = htonl(camera->Settings().address);
    char text[INET_ADDRSTRLEN];
    inet_ntop(AF_INET, &a, text, sizeof text);
    address = text;
    target = std::make_shared<v3cam::ScsiCamera>(*camera);
    const std::shared_ptr<platform::scsi::ScsiTarget> seen =
        front ? front(target) : std::static_pointer_cast<platform::scsi::ScsiTarget>(target);
    ports.push_back(std::make_unique<platform::scsi::ScsiPortAttachment>(
        std::map<std::uint8_t, std::shared_ptr<platform::scsi::ScsiTarget>>{{0, seen}}, EACCES));
    ports.push_back(std::make_unique<platform::scsi::ScsiPortAttachment>(
        std::map<std::uint8_t, std::shared_ptr<platform::scsi::ScsiTarget>>{
            {0, std::make_shared<OtherDevice>()}, {1, seen}}));
    return true;
  }

  bool StartNode(int number = 1) {
    const CZeloConnectionNode record("camera", camera->Settings().deviceType,
                                     std::to_string(camera->Settings().serial), address);
    node = std::make_unique<Manager>(&host, number, record, nullptr);
    const std::pair<const char*, Recorder*> stubs[] = {
        {"API", &api}, {"RMC", &rmc}, {"IMC", &imc}, {"YC", &yc}, {"DATAP", &datap}};
    for (const auto& [name, recorder] : stubs) {
      CVeyTTThread* channel = node->FindChannel(name);
      if (channel == nullptr) return false;
      auto record = [recorder = recorder](const ulvo::CMsgObject& m) { recorder->Add(m); };
      if (auto* stub = dynamic_cast<CChannelStub*>(channel))
        stub->SetObserver(record);
      else
        channel->handler->Watch(record);
    }
    node->StartThreads();
    return true;
  }

  bool Connect(std::chrono::milliseconds timeout = 10s) {
    const int before = datap.Count(1002);
    node->Request("CONNECT");
    return datap.WaitFor(1002, timeout, nullptr, before + 1);
  }
  bool Disconnect(std::chrono::milliseconds timeout = 10s) {
    const int before = datap.Count(1004);
    node->Request("DISCONNECT");
    return datap.WaitFor(1004, timeout, nullptr, before + 1) && WaitState("API", "Idle", timeout);
  }
  bool WaitState(const std::string& channel, const std::string& state, std::chrono::milliseconds timeout = 10s) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (node->StateName(channel) == state) return true;
      std::this_thread::sleep_for(5ms);
    }
    return node->StateName(channel) == state;
  }
  // The first filed error whose message holds `text`.
  bool WaitError(const std::string& text, std::chrono::milliseconds timeout, ulvoException* out = nullptr) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    do {
      for (const ulvoException& e : node->RecentErrors())
        if (e.message.find(text) != std::string::npos) {
          if (out) *out = e;
          return true;
        }
      std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
  }
  void Post(const std::string& channel, const char* sender, std::int32_t id, void* data) {
    node->GetChannelQueue(channel)->Post(ulvo::CMsgObject(sender, id, 0, data), 5, true, false);
  }
  CScc& Scc() { return *dynamic_cast<CScc*>(node->FindChannel("SIO")); }

  // What the control sees of the camera (set before StartCamera): the camera itself by default.
  std::function<std::shared_ptr<platform::scsi::ScsiTarget>(std::shared_ptr<v3cam::ScsiCamera>)> front;
  TestHost host;
  std::unique_ptr<v3cam::V3Camera> camera;
  std::shared_ptr<v3cam::ScsiCamera> target;
  std::vector<std::unique_ptr<platform::scsi::ScsiPortAttachment>> ports;
  std::unique_ptr<Manager> node;
  Recorder api, rmc, imc, yc, datap;
  std::string address;
};

// A packet list of two packets, sent and answered (the camera echoes it).
void ExchangeList(ScsiRig<CZeloScsiThreadManager>& rig, int count) {
  v3link::CPacketList list(1024, 16);
  const std::string block = "02000a001e" + kFirst + kSecond;
  ASSERT_TRUE(list.Deserialize(block.data(), block.size()));
  const std::string sent(list.Text());
  rig.Post("SIO", "DATAP", 1042, &list);
  Recorder::Entry answered;
  ASSERT_TRUE(rig.datap.WaitFor(1043, 5s, &answered, count));
  EXPECT_EQ(answered.data, &list);
  EXPECT_EQ(list.Positions(), (std::vector<std::uint32_t>{0, 20}));
  EXPECT_EQ(std::string(list.Text()), sent);
}

TEST(ScsiNode, FindsTheCameraAndCarriesEveryKindOfToken) {
  ScsiRig<CZeloScsiThreadManager> rig;
  ASSERT_TRUE(rig.StartCamera());
  ASSERT_TRUE(rig.StartNode());
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  // The Started state's entry is what reports the start to the transport channel, and a
  // state becomes current once its entry is done: the name can still read "Start" here.
  EXPECT_TRUE(rig.WaitState("CTLP", "Started"));
  EXPECT_TRUE(rig.camera->started);
  CScc& scc = rig.Scc();
  EXPECT_TRUE(scc.DeviceControl().IsOpen());
  EXPECT_EQ(scc.DeviceControl().targetId, 1);  // past the other device on target id 0
  EXPECT_NE(rig.target->Holder(), 0u);
  // The dialogue: get, set (status bit 0 only, watchdog on), ready, start.
  const std::vector<std::uint8_t> written = rig.camera->WrittenRecord();
  ASSERT_GE(written.size(), 96u);
  EXPECT_EQ(written[51], 0);
  EXPECT_EQ(written[54] << 8 | written[55], 1);
  const std::vector<std::uint8_t> ops = rig.target->Operations();
  const std::vector<std::uint8_t> dialogue = {0x12, 0x16, 0xE5, 0xE7, 0xE5, 0xE7};
  ASSERT_GE(ops.size(), dialogue.size());
  EXPECT_EQ(std::vector<std::uint8_t>(ops.begin(), ops.begin() + 6), dialogue);

  ExchangeList(rig, 1);

  // A download: two blocks equal the camera's recording.
  rig.camera->downloading = true;
  const std::vector<std::uint8_t>& recording = rig.camera->Recording();
  std::vector<std::uint8_t> buffer(4096, 0xEE);
  ZeloBdpParam request(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  for (int block = 0; block < 2; ++block) {
    rig.Post("SIO", "IMC", 1013, &request);
    Recorder::Entry got;
    ASSERT_TRUE(rig.imc.WaitFor(1053, 5s, &got, block + 1));
    EXPECT_EQ(got.data, &request);
    ASSERT_EQ(request.received, 4096u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), recording.begin() + 4096 * block));
  }
  // Live: the TIFF header frame, then image data.
  rig.camera->liveOn = true;
  std::vector<std::uint8_t> live(64 * 48 * 2 + 64);
  ZeloBdpParam liveRequest(live.data(), static_cast<std::uint32_t>(live.size()));
  rig.Post("SIO", "YC", 1027, &liveRequest);
  ASSERT_TRUE(rig.yc.WaitFor(1053, 5s));
  EXPECT_EQ(liveRequest.kind, 1);
  EXPECT_EQ(std::memcmp(live.data(), "II*", 4), 0);
  rig.Post("SIO", "YC", 1027, &liveRequest);
  ASSERT_TRUE(rig.yc.WaitFor(1053, 5s, nullptr, 2));
  EXPECT_EQ(liveRequest.kind, 2);
  EXPECT_EQ(liveRequest.received, 64u * 48 * 2);

  // Disconnect: stopped, released and closed; and once more.
  ASSERT_TRUE(rig.Disconnect());
  EXPECT_TRUE(rig.WaitState("SIO", "Idle", 2s));
  EXPECT_TRUE(rig.WaitState("CTLP", "Idle", 2s));
  EXPECT_FALSE(rig.camera->started);
  EXPECT_FALSE(scc.DeviceControl().IsOpen());
  EXPECT_EQ(rig.target->Holder(), 0u);
  EXPECT_TRUE(rig.node->RecentErrors().empty());
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  ExchangeList(rig, 2);
  ASSERT_TRUE(rig.Disconnect());
}

TEST(ScsiNode, ASecondControlCannotReserveTheCamera) {
  ScsiRig<CZeloScsiThreadManager> first;
  ASSERT_TRUE(first.StartCamera());
  ASSERT_TRUE(first.StartNode());
  ASSERT_TRUE(first.Connect());
  ScsiRig<CZeloScsiThreadManager> second;  // another control: its own host and port handle
  second.camera.reset();
  second.address = first.address;
  {
    const CZeloConnectionNode record("camera", "jdt4", "1234", first.address);
    second.node = std::make_unique<CZeloScsiThreadManager>(&second.host, 2, record, nullptr);
    CVeyTTThread* datap = second.node->FindChannel("DATAP");
    static_cast<CChannelStub*>(datap)->SetObserver([&](const ulvo::CMsgObject& m) { second.datap.Add(m); });
    second.node->StartThreads();
  }
  second.node->Request("CONNECT");
  ulvoException error("", 0, 0, 0, "");
  ASSERT_TRUE(second.WaitError("CCtlpScsiThread() Failed Reserve.", 5s, &error));
  EXPECT_EQ(error.code, 0x18);  // RESERVATION CONFLICT, no sense data
  EXPECT_TRUE(second.datap.WaitFor(1005, 5s));
  EXPECT_TRUE(first.WaitState("SIO", "Ready", 1s));  // the holder goes on
  ExchangeList(first, 1);
  ASSERT_TRUE(first.Disconnect());
}

// The camera behind a target whose first INQUIRY answers unit attention (as after a reset).
class UnitAttentionOnInquiry : public platform::scsi::ScsiTarget {
 public:
  explicit UnitAttentionOnInquiry(std::shared_ptr<v3cam::ScsiCamera> camera) : camera_(std::move(camera)) {}
  int Execute(platform::scsi::ScsiRequest& request) override {
    if (request.cdb[0] == 0x12 && pending_.exchange(false)) {
      request.status = platform::scsi::kStatusCheckCondition;
      request.sense.fill(0);
      request.sense[0] = 0x70;
      request.sense[2] = 6;
      request.sense[12] = 0x29;
      request.senseLength = 18;
      request.transferred = 0;
      return 0;
    }
    return camera_->Execute(request);
  }

 private:
  std::shared_ptr<v3cam::ScsiCamera> camera_;
  std::atomic<bool> pending_{true};
};

TEST(ScsiNode, RecoverableConditionsAreRetriedWithinTheirBound) {
  ScsiRig<CZeloScsiThreadManager> rig;
  rig.front = [](std::shared_ptr<v3cam::ScsiCamera> camera) {
    return std::make_shared<UnitAttentionOnInquiry>(std::move(camera));
  };
  ASSERT_TRUE(rig.StartCamera());
  ASSERT_TRUE(rig.StartNode());
  rig.target->faults.unitAttention = 2;  // the reserve and the dialogue; the first INQUIRY too
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  // A few of each condition pass; the command goes through.
  struct Case {
    const char* what;
    std::atomic<int> v3cam::ScsiFaults::*fault;
  } cases[] = {{"unit attention", &v3cam::ScsiFaults::unitAttention},
               {"sense key 9, E4", &v3cam::ScsiFaults::vendorE4},
               {"sense key 9, E5", &v3cam::ScsiFaults::vendorE5},
               {"time-out", &v3cam::ScsiFaults::timeouts}};
  int lists = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig.target->faults.*c.fault = 3;
    ExchangeList(rig, ++lists);
    EXPECT_EQ((rig.target->faults.*c.fault).load(), 0);
  }
  // One that never ends: the command fails after its last try, well within the time the tries
  // may take, and the connection ends.
  rig.target->faults.endless = true;
  rig.target->faults.unitAttention = 1;
  const auto start = std::chrono::steady_clock::now();
  v3link::CPacketList list(1024, 16);
  const std::string block = "01000a" + kFirst;
  ASSERT_TRUE(list.Deserialize(block.data(), block.size()));
  rig.Post("SIO", "DATAP", 1042, &list);
  ulvoException error("", 0, 0, 0, "");
  ASSERT_TRUE(rig.WaitError("Token Status Error", 10s, &error));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(static_cast<std::uint32_t>(error.code), 0x02062900u);
  EXPECT_TRUE(rig.WaitState("SIO", "Idle", 5s) || rig.WaitState("SIO", "Error", 1s));
  rig.target->faults.endless = false;
  rig.target->faults.unitAttention = 0;
}

TEST(ScsiNode, AnAnswerLongerThanItsBufferIsALengthError) {
  // A live image padded to the whole transfer length (the pair's largest token), and a
  // recorded-data block whose size is no multiple of the alignment (read through the staging
  // buffer, the camera sends the rounded length): neither lands past its buffer.
  struct Case {
    const char* what;
    bool live;
    const char* text;
  } cases[] = {{"live image", true, "YC Read Token length Error"},
               {"recorded data", false, "PKVD Read Token length Error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScsiRig<CZeloScsiThreadManager> rig;
    ASSERT_TRUE(rig.StartCamera());
    ASSERT_TRUE(rig.StartNode());
    ASSERT_TRUE(rig.Connect());
    ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
    rig.camera->liveOn = true;
    rig.camera->downloading = true;
    if (c.live) rig.target->faults.paddedReads = 1;
    std::vector<std::uint8_t> buffer(1001 + 64, 0x11);
    ZeloBdpParam request(buffer.data(), c.live ? 256 : 1001);
    rig.Post("SIO", c.live ? "YC" : "IMC", c.live ? 1027 : 1013, &request);
    ulvoException error("", 0, 0, 0, "");
    ASSERT_TRUE(rig.WaitError(c.text, 5s, &error));
    EXPECT_EQ(error.code, 803);
    EXPECT_EQ(request.received, 0u);
    EXPECT_TRUE(std::all_of(buffer.begin() + request.capacity, buffer.end(), [](std::uint8_t b) { return b == 0x11; }));
    EXPECT_TRUE(rig.WaitState("SIO", "Idle", 5s));  // the failed transfer ended the connection
  }
}

// The camera behind a target that keeps every command block and edits the configuration record
// on its way to the control: extension words on all three pairs, and a live-image token larger
// than the host's transfer limit.
class EditingFront : public platform::scsi::ScsiTarget {
 public:
  static constexpr std::uint32_t kLargeToken = 2097152;
  static constexpr std::uint8_t kCommandAlign = 64;
  explicit EditingFront(std::shared_ptr<v3cam::ScsiCamera> camera) : camera_(std::move(camera)) {}
  int Execute(platform::scsi::ScsiRequest& request) override {
    if (request.cdb[0] == 0xEF && request.data != nullptr) {
      std::lock_guard guard(lock_);
      const auto* data = static_cast<const std::uint8_t*>(request.data);
      lastWrite_.assign(data, data + request.transferLength);
    }
    const int result = camera_->Execute(request);
    {
      std::lock_guard guard(lock_);
      blocks_.emplace_back(request.cdb.begin(), request.cdb.begin() + request.cdbLength);
    }
    const std::uint32_t head = v3link::kTokenHeadSize;
    if (result == 0 && request.status == 0 && request.cdb[0] == 0xE5 && request.cdb[1] == 2 &&
        request.transferred > head) {
      std::uint8_t* record = static_cast<std::uint8_t*>(request.data) + head;
      const std::size_t size = request.transferred - head;
      v3link::CCtlCpp configuration(record, size);
      for (v3link::CCtlTkp& pair : configuration.tkps) {
        if (pair.Type() == v3link::kTkpCommand) {
          v3link::WriteBe32(pair.bytes + 24, 1);
          pair.bytes[11] = kCommandAlign;
        }
        if (pair.Type() == v3link::kTkpPkvd) v3link::WriteBe32(pair.bytes + 16, 1);
        if (pair.Type() == v3link::kTkpLive) {
          v3link::WriteBe32(pair.bytes + 20, 1);
          pair.SetMaxTokenSize(kLargeToken);
        }
      }
      configuration.Serialize(record, size);
    }
    return result;
  }
  std::vector<std::vector<std::uint8_t>> Blocks(std::uint8_t code) const {
    std::lock_guard guard(lock_);
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& b : blocks_)
      if (b[0] == code) out.push_back(b);
    return out;
  }
  // The data of the last extended command write.
  std::vector<std::uint8_t> LastWrite() const {
    std::lock_guard guard(lock_);
    return lastWrite_;
  }

 private:
  std::shared_ptr<v3cam::ScsiCamera> camera_;
  mutable std::mutex lock_;
  std::vector<std::vector<std::uint8_t>> blocks_;
  std::vector<std::uint8_t> lastWrite_;
};

TEST(ScsiNode, ExtendedTransfersAndTheTransferLimit) {
  ScsiRig<CZeloScsiThreadManager> rig;
  std::shared_ptr<EditingFront> front;
  rig.front = [&](std::shared_ptr<v3cam::ScsiCamera> camera) {
    front = std::make_shared<EditingFront>(std::move(camera));
    return front;
  };
  ASSERT_TRUE(rig.StartCamera());
  ASSERT_TRUE(rig.StartNode());
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  CScc& scc = rig.Scc();

  // The live-image token is lowered to the transfer limit in the record kept, written back and
  // handed on; the other pairs keep theirs.
  const std::uint32_t limit = 163840;
  ASSERT_NE(scc.Record(), nullptr);
  ASSERT_NE(scc.Record()->FindTkp(v3link::kTkpLive), nullptr);
  EXPECT_EQ(scc.Record()->FindTkp(v3link::kTkpLive)->MaxTokenSize(), limit);
  const std::vector<std::uint8_t> written = rig.camera->WrittenRecord();
  const v3link::CCtlCpp writtenRecord(written.data(), written.size());
  ASSERT_NE(writtenRecord.FindTkp(v3link::kTkpLive), nullptr);
  EXPECT_EQ(writtenRecord.FindTkp(v3link::kTkpLive)->MaxTokenSize(), limit);
  EXPECT_EQ(writtenRecord.FindTkp(v3link::kTkpPkvd)->MaxTokenSize(), 65536u);

  // Commands go out and come back in the extended forms; the first read acknowledges FFFF, the
  // next the byte count of the first.
  ExchangeList(rig, 1);
  ExchangeList(rig, 2);
  const auto writes = front->Blocks(0xEF);
  const auto reads = front->Blocks(0xED);
  ASSERT_EQ(writes.size(), 2u);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(writes[0][3] << 8 | writes[0][4], 0);
  EXPECT_EQ(reads[0][3] << 8 | reads[0][4], 0xFFFF);
  // The same list both times: the same answer, so the same count.
  EXPECT_GT(scc.CommandAcknowledge(), v3link::kTokenHeadSize);
  EXPECT_EQ(static_cast<std::uint32_t>(reads[1][3] << 8 | reads[1][4]), scc.CommandAcknowledge());
  EXPECT_EQ(front->Blocks(0xEE).size(), 0u);
  // The write is padded with zeros to the command pair's alignment; its head carries the padded
  // length, as does the command block.
  const std::vector<std::uint8_t> write = front->LastWrite();
  const std::string text = "02000a001e" + kFirst + kSecond;
  ASSERT_EQ(write.size() % EditingFront::kCommandAlign, 0u);
  ASSERT_GT(write.size(), v3link::kTokenHeadSize + text.size());
  EXPECT_EQ(v3link::ReadBe32(write.data()), write.size());
  EXPECT_EQ(static_cast<std::size_t>(writes[1][7] << 8 | writes[1][8]), write.size());
  EXPECT_EQ(std::string(write.begin() + v3link::kTokenHeadSize, write.begin() + v3link::kTokenHeadSize + text.size()), text);
  EXPECT_TRUE(std::all_of(write.begin() + v3link::kTokenHeadSize + text.size(), write.end(),
                          [](std::uint8_t b) { return b == 0; }));

  // Recorded data: extended bulk reads of stream 0 (byte 2: 02), each acknowledging the count of
  // the one before.
  rig.Post("SIO", "IMC", 1064, nullptr);
  rig.camera->downloading = true;
  std::vector<std::uint8_t> buffer(4096, 0xEE);
  ZeloBdpParam request(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  for (int block = 0; block < 2; ++block) {
    rig.Post("SIO", "IMC", 1013, &request);
    ASSERT_TRUE(rig.imc.WaitFor(1053, 5s, nullptr, block + 1));
    ASSERT_EQ(request.received, 4096u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), rig.camera->Recording().begin() + 4096 * block));
  }
  const auto bulk = front->Blocks(0xE9);
  ASSERT_EQ(bulk.size(), 2u);
  for (const auto& b : bulk) {
    EXPECT_EQ(b[2], 0x02);
    EXPECT_EQ(v3link::ReadBe32(b.data() + 5), 4096u);
  }
  EXPECT_EQ(v3link::ReadBe32(bulk[0].data() + 12), 0u);
  EXPECT_EQ(v3link::ReadBe32(bulk[1].data() + 12), 4096u);

  // Live images: extended reads of stream 1 asking for the lowered token; one cut shorter than a
  // head hands nothing over.
  rig.camera->liveOn = true;
  std::vector<std::uint8_t> live(64 * 48 * 2 + 64);
  ZeloBdpParam liveRequest(live.data(), static_cast<std::uint32_t>(live.size()));
  rig.Post("SIO", "YC", 1027, &liveRequest);
  ASSERT_TRUE(rig.yc.WaitFor(1053, 5s));
  EXPECT_EQ(liveRequest.kind, 1);
  rig.target->faults.shortReads = 1;
  rig.Post("SIO", "YC", 1027, &liveRequest);
  ASSERT_TRUE(rig.yc.WaitFor(1053, 5s, nullptr, 2));
  EXPECT_EQ(liveRequest.received, 0u);
  const auto images = front->Blocks(0xE9);
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[2][2], 0x12);
  EXPECT_EQ(v3link::ReadBe32(images[2].data() + 5), limit);
  ASSERT_TRUE(rig.Disconnect());
}

TEST(ScsiNode, AChannelThatCannotBeBuiltIsNamedInTheFailure) {
  // An empty camera address: the iSCSI channel runs no initiator tool.
  ::setenv("TORMAVEX_ISCSIADM", "/nonexistent/iscsiadm", 1);
  TestHost host(TestEnv::Get().Folder("logs"));
  const CZeloConnectionNode record("camera", "jdt4", "1234", "");
  struct Case {
    const char* failing;
    bool iscsi;
    int code;
    const char* text;
  } cases[] = {
      {"SIO", false, 10, "Can't create SCC. "},
      {"CTLP", false, 11, "Can't create CTLP. "},
      {"SIO", true, 8, "Can't create iSCSI. "},
      {"CTLP", true, 11, "Can't create CTLP. "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    host.channels = [&c](const std::string& name, CZeloThreadManager*) -> std::unique_ptr<CVeyTTThread> {
      if (name == c.failing) throw std::bad_alloc();
      return nullptr;
    };
    try {
      if (c.iscsi)
        CZeloIScsiThreadManager node(&host, 1, record, nullptr);
      else
        CZeloScsiThreadManager node(&host, 1, record, nullptr);
      ADD_FAILURE() << "built";
    } catch (const ulvoException& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(e.message, c.text);
    }
  }
  ::unsetenv("TORMAVEX_ISCSIADM");
}

TEST(ScsiSettings, TransferLimitsAndDefaults) {
  const std::string key = "SOFTWARE\\VEY\\ZELO_V3\\SCC";
  struct Case {
    const char* what;
    bool keyPresent;
    std::int64_t maximumSgList;  // -1: absent
    std::int64_t maxSgSize;      // -1: absent
    std::uint32_t scsi;
    std::uint32_t iscsi;
  } cases[] = {
      {"no key", false, -1, -1, 163840, 163840},
      {"key without values", true, -1, -1, 163840, 1044480},
      {"zeros", true, 0, 0, 163840, 4096},
      {"set", true, 65536, 10, 65536, 40960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEnv::DeleteKey(key);
    if (c.keyPresent) TestEnv::SetDword(key, "IOTimeout", 30);
    if (c.maximumSgList >= 0) TestEnv::SetDword(key, "MaximumSGList", static_cast<std::uint32_t>(c.maximumSgList));
    if (c.maxSgSize >= 0) TestEnv::SetDword(key, "MaxSGSize", static_cast<std::uint32_t>(c.maxSgSize));
    EXPECT_EQ(SccScsiTransferLimit(), c.scsi);
    EXPECT_EQ(SccIScsiTransferLimit(), c.iscsi);
    EXPECT_EQ(SccIoTimeout(), 30u);
    EXPECT_EQ(SccReadMaxDevices(), 16u);
  }
  TestEnv::DeleteKey(key);
}

// ---- iSCSI ----

class IScsiNode : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = TestEnv::Get().Folder(std::string("iscsi-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    state = folder + "/state";
    std::ofstream(folder + "/initiatorname.iscsi") << "InitiatorName=iqn.1993-08.org.debian:01:workstation\n";
    ::setenv("TORMAVEX_ISCSI_INITIATOR_FILE", (folder + "/initiatorname.iscsi").c_str(), 1);
    ::setenv("TORMAVEX_ISCSIADM", V3CAM_ISCSIADM, 1);
    ::setenv("V3CAM_ISCSI_STATE", state.c_str(), 1);
    TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3\\SCC", "IScsiRunTimeout", 2000);
  }
  void TearDown() override {
    ::unsetenv("TORMAVEX_ISCSIADM");
    ::unsetenv("V3CAM_ISCSI_STATE");
    ::unsetenv("TORMAVEX_ISCSI_INITIATOR_FILE");
    TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3\\SCC", "IScsiRunTimeout");
  }
  // The portals: the camera's and one whose address only begins with it, discovered before.
  void WriteState(const std::string& address, const std::string& extra = {}) {
    std::ofstream(state) << "portal " << address << "9 iqn.2020-01.jp.tormavex:decoy\n"
                         << "portal " << address << " iqn.2020-01.jp.tormavex:camera\n"
                         << "discovered " << address << "9\n"
                         << extra;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string folder, state;
};

TEST_F(IScsiNode, LogsInToTheCamerasTargetConnectsAndLogsOut) {
  ScsiRig<CZeloIScsiThreadManager> rig;
  ASSERT_TRUE(rig.StartCamera(true));
  WriteState(rig.address);
  // The node logs in before it builds its channels, and pauses after the log-in for the device
  // to appear.
  TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3\\SCC", "ISCSI_REG_DELAY", 1000);
  bool sessionBeforeChannels = false;
  rig.host.channels = [&](const std::string& name, CZeloThreadManager*) -> std::unique_ptr<CVeyTTThread> {
    if (name == "API") sessionBeforeChannels = Read(state).find("session 1 ") != std::string::npos;
    return nullptr;
  };
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(rig.StartNode());
  EXPECT_TRUE(sessionBeforeChannels);
  EXPECT_EQ(rig.node->loginDelayMs, 1000u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
  TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3\\SCC", "ISCSI_REG_DELAY");
  auto* isc = dynamic_cast<CIsc*>(rig.node->FindChannel("SIO"));
  ASSERT_NE(isc, nullptr);
  EXPECT_TRUE(isc->LoggedIn()) << isc->LoginFailure();
  const std::string a = rig.address;
  EXPECT_NE(Read(state).find("session 1 " + a + " iqn.2020-01.jp.tormavex:camera\n"), std::string::npos);
  ASSERT_TRUE(rig.Connect());
  ASSERT_TRUE(rig.WaitState("SIO", "Ready"));
  rig.camera->downloading = true;
  std::vector<std::uint8_t> buffer(8192);
  ZeloBdpParam request(buffer.data(), static_cast<std::uint32_t>(buffer.size()));
  rig.Post("SIO", "IMC", 1013, &request);
  ASSERT_TRUE(rig.imc.WaitFor(1053, 5s));
  ASSERT_EQ(request.received, 8192u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), rig.camera->Recording().begin()));
  ASSERT_TRUE(rig.Disconnect());
  rig.node->StopThreads();
  rig.node.reset();  // the session ends with the node
  EXPECT_EQ(Read(state).find("session "), std::string::npos);
  EXPECT_EQ(Read(state + ".calls"),
            "-m discovery -t sendtargets -p " + a + ":3260\n"
            "-m node\n"
            "-m node -T iqn.2020-01.jp.tormavex:camera -p " + a + ":3260 --login\n"
            "-m session\n"
            "-m session -r 1 -u\n"
            "-m discoverydb -t sendtargets -p " + a + ":3260 -o delete\n");
}

TEST_F(IScsiNode, WithoutACameraAddressNoLogInNoDelayNoLogOut) {
  TestEnv::SetDword("SOFTWARE\\VEY\\ZELO_V3\\SCC", "ISCSI_REG_DELAY", 2000);
  TestHost host(TestEnv::Get().Folder("logs"));
  const auto start = std::chrono::steady_clock::now();
  {
    const CZeloIScsiThreadManager node(&host, 1, CZeloConnectionNode("camera", "jdt4", "1234", ""), nullptr);
    EXPECT_FALSE(node.LoggedIn());
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_FALSE(fs::exists(state + ".calls"));  // the initiator tool never ran
  TestEnv::DeleteValue("SOFTWARE\\VEY\\ZELO_V3\\SCC", "ISCSI_REG_DELAY");
}

TEST_F(IScsiNode, AFailedLogInFailsTheConnection) {
  struct Case {
    const char* what;
    std::string extra;
    bool absent;
    const char* text;
  } cases[] = {
      {"program absent", "", true, "TargetPotalの登録に失敗しました"},
      {"discovery fails", "fail discovery\n", false, "TargetPotalの登録に失敗しました"},
      {"discovery hangs", "hang discovery\n", false, "TargetPotalの登録に失敗しました"},
      {"log-in fails", "fail login\n", false, "TargetへのLoginに失敗しました"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScsiRig<CZeloIScsiThreadManager> rig;
    ASSERT_TRUE(rig.StartCamera(true));
    WriteState(rig.address, c.extra);
    if (c.absent) ::setenv("TORMAVEX_ISCSIADM", (folder + "/absent").c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(rig.StartNode());
    rig.node->Request("CONNECT");
    ulvoException error("", 0, 0, 0, "");
    ASSERT_TRUE(rig.WaitError(c.text, 15s, &error));
    EXPECT_EQ(error.code, kSccIScsiLoginError);
    EXPECT_TRUE(rig.datap.WaitFor(1005, 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 12s);
    EXPECT_FALSE(rig.camera->started);
    ::setenv("TORMAVEX_ISCSIADM", V3CAM_ISCSIADM, 1);
  }
}

}  // namespace
}  // namespace zeloax3::testing
