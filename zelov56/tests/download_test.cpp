// Downloads of a recording from the camera stand-in: into a file (every chunk size the camera
// may choose, continued reads included) and into the container's buffers; the file opens
// through the recorded-file reader. Refusal, an empty recording, a camera that closes half-way,
// a full disk and a failing write end the save without a file under its name; a stop keeps the
// part that came down.

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "jd_pkvd_fc/pkvd/JdIPKVD.h"
#include "testpeers/v6cam/Recording.h"
#include "zelov56/IF2TT/DrpParam.h"
#include "zelov56/IMC/ConverterChoice.h"
#include "zelov56/IMC/Imc.h"
#include "zelov56/RMC/Rmc.h"
#include "zelov56/ServerConfig.h"
#include "zelov56/tests/ConnectedControl.h"
#include "zelov56/tests/NullTarget.h"
#include "zelov56/tests/RecorderThread.h"

namespace zelov56 {
namespace {

namespace fs = std::filesystem;
using namespace platform::com;

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ZeloDownload : public testing::ConnectedControl {
 protected:
  // Large replies on a busy machine.
  ZeloDownload() { sockReadTimeout = 30000; }
  void SetUp() override {
    testing::ConnectedControl::SetUp();
    folder = testing::ZeloTestEnv::Get().Folder("download-" + std::to_string(++counter));
  }
  // Records `frames` frames of width × height and returns the file the camera will serve.
  std::vector<uint8_t> Record(int frames, int width = 64, int height = 48) {
    camera->tt.frameWidth = width;
    camera->tt.frameHeight = height;
    camera->tt.Record(frames);
    return camera->tt.Recording() ? *camera->tt.Recording() : std::vector<uint8_t>{};
  }
  // Starts a save into `name` and waits for its end; the index of SaveEnd() or -1.
  int SaveAndWait(const std::string& path, size_t& mark) {
    mark = log.Size();
    int32_t status = -1;
    EXPECT_EQ(control->Save(path, &status), S_OK);
    EXPECT_EQ(status, 0);
    return log.WaitFor("SaveEnd()", mark, std::chrono::seconds(60));
  }
  std::vector<std::string> Since(size_t mark) {
    const auto events = log.Events();
    return {events.begin() + static_cast<long>(mark), events.end()};
  }
  // The statuses of the save request's CommandEnd (one per request) and the DrpErrors that came
  // before the SaveEnd of the download since `mark`.
  std::vector<int> SaveStatuses(size_t mark) {
    std::vector<int> statuses;
    for (const std::string& e : Since(mark)) {
      if (e == "SaveEnd()") break;
      if (e.rfind("CommandEnd(5004,", 0) == 0) statuses.push_back(std::stoi(e.substr(16)));
    }
    return statuses;
  }
  std::vector<std::string> ErrorsBeforeEnd(size_t mark) {
    std::vector<std::string> errors;
    for (const std::string& e : Since(mark)) {
      if (e == "SaveEnd()") break;
      if (e.rfind("DrpError(", 0) == 0) errors.push_back(e);
    }
    return errors;
  }
  // Files of the folder (a failed download leaves neither its file nor a temporary one).
  std::vector<std::string> Files() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
    return names;
  }
  // After a fault the link's end may answer the save before the recording channel has removed
  // the unfinished file (under its temporary name); it goes within moments.
  bool FolderEmptiesSoon() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!Files().empty() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return Files().empty();
  }
  static bool Has(const std::vector<std::string>& events, const std::string& prefix) {
    for (const auto& e : events)
      if (e.rfind(prefix, 0) == 0) return true;
    return false;
  }

  std::string folder;
  static inline int counter = 0;
};

TEST_F(ZeloDownload, ADownloadIsTheServedFileAndOpensWithItsFrames) {
  const std::vector<uint8_t> served = Record(30);
  size_t mark = 0;
  const std::string path = folder + "/scene.pkv";
  ASSERT_GE(SaveAndWait(path, mark), 0);
  const auto events = Since(mark);
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
  EXPECT_TRUE(ErrorsBeforeEnd(mark).empty());
  EXPECT_TRUE(Has(events, "SaveStarted(" + std::to_string(served.size()) + ")"));
  EXPECT_TRUE(Has(events, "Saving(" + std::to_string(served.size()) + ")"));  // the last progress
  ASSERT_EQ(ReadAll(path), served);
  EXPECT_EQ(Files(), std::vector<std::string>{"scene.pkv"});

  jd_pkvd_fc::JdIPKVD reader(path, true);
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::Wk);
  ASSERT_EQ(reader.GetFrameBytes(), 64u * 48u);
  for (int frame : {0, 17, 29}) {
    const uint8_t* data = reader.ReadFrame(0, frame);
    ASSERT_NE(data, nullptr) << frame;
    for (uint64_t i : {uint64_t{0}, uint64_t{1000}, uint64_t{64 * 48 - 1}})
      EXPECT_EQ(data[i], v6cam::RecordedByte(frame, i, 64, 48, 8)) << frame << "/" << i;
  }
  // The OPEN request names the save head when it has one.
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1805, "3", &seq), S_OK);
  EXPECT_EQ(Status(seq), 0);
  ASSERT_GE(SaveAndWait(folder + "/head3.pkv", mark), 0);
  EXPECT_EQ(camera->data.lastOpenHead, 3);

  if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT")) {
    fs::create_directories(out);
    fs::copy_file(path, fs::path(out) / "downloaded.pkv", fs::copy_options::overwrite_existing);
  }
}

TEST_F(ZeloDownload, EveryChunkSizeGivesTheSameBytes) {
  // A recording of two and a bit slots: replies that fill a slot exactly with their head, that
  // are larger than a slot (read on in pieces) and that carry all of it at once.
  const std::vector<uint8_t> served = Record(31, 1024, 1024);
  ASSERT_GT(served.size(), 2u * CImc::kSlotBytes);
  const uint32_t sizes[] = {CImc::kSlotBytes - 8, 20000000, 0, 1000003};
  for (uint32_t chunk : sizes) {
    SCOPED_TRACE(chunk);
    camera->data.chunkBytes = chunk;
    size_t mark = 0;
    const std::string path = folder + "/chunk" + std::to_string(chunk) + ".pkv";
    ASSERT_GE(SaveAndWait(path, mark), 0);
    EXPECT_TRUE(Has(Since(mark), "CommandEnd(5004,0,"));
    EXPECT_TRUE(ReadAll(path) == served);
    fs::remove(path);
  }
}

// Requests travel ahead of their replies so that one reply follows the other: never more than
// the stream's window, never more replies than the three slots would hold (replies of 20 MB:
// two), and none beyond the recording while the replies keep their size.
TEST_F(ZeloDownload, RequestsGoAheadNoFurtherThanTheSlotsAllow) {
  const struct Case {
    uint32_t chunk;
    int frames, side;
    int leastWaiting, mostWaiting;
  } cases[] = {{65536, 40, 256, 2, static_cast<int>(CImc::kStreamRequestsOut)}, {20000000, 61, 1024, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    const std::vector<uint8_t> served = Record(c.frames, c.side, c.side);
    camera->data.chunkBytes = c.chunk;
    camera->data.mostRequestsWaiting = 0;
    camera->data.emptyReplies = 0;
    size_t mark = 0;
    const std::string path = folder + "/ahead.pkv";
    ASSERT_GE(SaveAndWait(path, mark), 0);
    EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
    EXPECT_TRUE(ReadAll(path) == served);
    EXPECT_GE(camera->data.mostRequestsWaiting, c.leastWaiting);
    EXPECT_LE(camera->data.mostRequestsWaiting, c.mostWaiting);
    EXPECT_EQ(camera->data.emptyReplies, 0);
    fs::remove(path);
  }
}

// A camera whose replies grow after the first: the requests sent ahead at the first reply's size
// ask beyond a recording of four of the later replies; their empty replies are read and dropped,
// the file is whole and the connection stays in step for the next save.
TEST_F(ZeloDownload, RequestsBeyondTheEndAreAnsweredAndDropped) {
  const std::vector<uint8_t> served = Record(4, 256, 256);
  camera->data.firstChunkBytes = 1000;
  camera->data.emptyReplies = 0;
  size_t mark = 0;
  ASSERT_GE(SaveAndWait(folder + "/grown.pkv", mark), 0);
  camera->data.firstChunkBytes = 0;
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
  EXPECT_TRUE(ErrorsBeforeEnd(mark).empty()) << ::testing::PrintToString(Since(mark));
  EXPECT_GT(camera->data.emptyReplies, 0);
  EXPECT_TRUE(ReadAll(folder + "/grown.pkv") == served);
  ASSERT_GE(SaveAndWait(folder + "/next.pkv", mark), 0);
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
  EXPECT_TRUE(ReadAll(folder + "/next.pkv") == served);
}

TEST_F(ZeloDownload, IntoTheContainersBuffers) {
  const std::vector<uint8_t> served = Record(30);
  ASSERT_EQ(control->put_SaveMethod(1), S_OK);
  // No buffers: the save fails at once.
  size_t mark = 0;
  ASSERT_GE(SaveAndWait("", mark), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(5004,12,"));
  EXPECT_TRUE(Has(Since(mark), "DrpError("));

  // Replies of 8 + 8192 bytes: the small buffer takes them in two reads.
  camera->data.chunkBytes = 8192;
  std::vector<int32_t> small(5000 / 4), large(20000 / 4);
  ASSERT_EQ(control->AddSaveBuffer(small.data(), 5000), S_OK);
  ASSERT_EQ(control->AddSaveBuffer(large.data(), 20000), S_OK);
  ASSERT_GE(SaveAndWait("", mark), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(5004,0,"));
  EXPECT_TRUE(Has(Since(mark), "Transfered(0,4992)"));  // the head the save works on: none set
  std::lock_guard g(sink->dataLock);
  EXPECT_TRUE(sink->transferred == served);
}

// A piece of the recording whose reply announces fewer bytes than its packet carries is damaged:
// the lengths are the protocol's only check. Into a file (the streamed read) and into the
// container's buffers, the download fails, tells it and keeps none of it; the next one is whole.
TEST_F(ZeloDownload, ADamagedPieceIsNeverTakenAsData) {
  const std::vector<uint8_t> served = Record(30);
  camera->data.chunkBytes = 8192;
  for (int16_t method : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(method);
    ASSERT_EQ(control->put_SaveMethod(method), S_OK);
    std::vector<int32_t> buffer(40000 / 4);
    if (method == 1) ASSERT_EQ(control->AddSaveBuffer(buffer.data(), 40000), S_OK);
    {
      std::lock_guard g(sink->dataLock);
      sink->transferred.clear();
    }
    camera->data.damageAt = 30000;
    size_t mark = 0;
    ASSERT_GE(SaveAndWait(method == 1 ? "" : folder + "/damaged.pkv", mark), 0);
    EXPECT_EQ(camera->data.damageAt, -1);  // the damage was sent
    EXPECT_FALSE(ErrorsBeforeEnd(mark).empty()) << ::testing::PrintToString(Since(mark));
    EXPECT_TRUE(FolderEmptiesSoon());
    {
      std::lock_guard g(sink->dataLock);
      EXPECT_LT(sink->transferred.size(), 30000u);  // nothing of the damaged piece or after it
    }
    // The fault met the link: a new connection for the next save, which is whole.
    size_t again = log.Size();
    ASSERT_EQ(control->Disconnect(), S_OK);
    ASSERT_GE(log.WaitFor("Disconnected(", again), 0);
    again = log.Size();
    ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)", again), 0);
    {
      std::lock_guard g(sink->dataLock);
      sink->transferred.clear();
    }
    // The new connection is a new node: the control's buffers are given again.
    if (method == 1) ASSERT_EQ(control->AddSaveBuffer(buffer.data(), 40000), S_OK);
    ASSERT_GE(SaveAndWait(method == 1 ? "" : folder + "/whole.pkv", mark), 0);
    if (method == 0) {
      EXPECT_TRUE(ReadAll(folder + "/whole.pkv") == served);
      fs::remove(folder + "/whole.pkv");
    } else {
      std::lock_guard g(sink->dataLock);
      EXPECT_TRUE(sink->transferred == served);
      ASSERT_EQ(control->ClearAllSaveBuffer(), S_OK);
    }
  }
  ASSERT_EQ(control->put_SaveMethod(0), S_OK);
}

TEST_F(ZeloDownload, ARefusalAndAnEmptyRecordingEndTheSaveWithoutAFile) {
  Record(30);
  camera->data.refuseOpen = true;
  size_t mark = 0;
  ASSERT_GE(SaveAndWait(folder + "/refused.pkv", mark), 0);
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{100});
  EXPECT_FALSE(Has(Since(mark), "SaveStarted("));
  // The connection was closed in order: the next save opens it again.
  camera->data.refuseOpen = false;
  ASSERT_GE(SaveAndWait(folder + "/after.pkv", mark), 0);
  EXPECT_TRUE(Has(Since(mark), "CommandEnd(5004,0,"));
  EXPECT_EQ(Files(), std::vector<std::string>{"after.pkv"});

  Record(0);  // nothing recorded: the camera announces 0 bytes
  ASSERT_GE(SaveAndWait(folder + "/empty.pkv", mark), 0);
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{25});
  EXPECT_EQ(Files(), std::vector<std::string>{"after.pkv"});
}

TEST_F(ZeloDownload, ACameraThatClosesHalfWayLeavesNoFile) {
  Record(30);
  camera->data.chunkBytes = 16384;
  camera->data.closeAfter = 40000;
  size_t mark = 0;
  ASSERT_GE(SaveAndWait(folder + "/cut.pkv", mark), 0);
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
  EXPECT_EQ(ErrorsBeforeEnd(mark).size(), 1u) << ::testing::PrintToString(Since(mark));
  EXPECT_TRUE(Files().empty());
  // The next download is whole again.
  camera->data.closeAfter = -1;
  ASSERT_GE(SaveAndWait(folder + "/whole.pkv", mark), 0);
  EXPECT_EQ(ReadAll(folder + "/whole.pkv"), *camera->tt.Recording());
}

// A stop asked for while the recording comes down: the server's own stop (5006), or the camera
// told L_STOP, which ends the data it serves. The save ends without an error and the
// file keeps, under its name, the part that came down before the stop.
TEST_F(ZeloDownload, AStopKeepsThePartThatCameDown) {
  const struct {
    const char* name;
    std::function<HRESULT(int32_t*)> stop;
  } stops[] = {
      {"server stop", [this](int32_t* seq) { return control->Set(5006, "READY", seq); }},
      {"camera L_STOP", [this](int32_t* seq) { return control->Set(1557, "", seq); }},
  };
  for (const auto& row : stops) {
    SCOPED_TRACE(row.name);
    const std::vector<uint8_t> served = Record(30);
    camera->data.chunkBytes = 2048;
    camera->faults.slowMs = 40;
    const size_t mark = log.Size();
    const std::string path = folder + "/stopped-" + std::to_string(&row - stops) + ".pkv";
    int32_t status = -1, seq = 0;
    ASSERT_EQ(control->Save(path, &status), S_OK);
    ASSERT_GE(log.WaitFor("Saving(", mark), 0);
    ASSERT_EQ(row.stop(&seq), S_OK);
    ASSERT_GE(log.WaitFor("SaveEnd()", mark, std::chrono::seconds(60)), 0);
    camera->faults.slowMs = 0;
    EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
    EXPECT_TRUE(ErrorsBeforeEnd(mark).empty()) << ::testing::PrintToString(Since(mark));  // a stop asked for is no failure
    const std::vector<uint8_t> kept = ReadAll(path);
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), served.size());
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), served.begin())) << "the recording's first bytes";
  }
}

// A camera that announces more than it sends: the download ends early without any error of the
// link; the end tells that it failed and why (17, an empty data reply), and leaves no file.
TEST_F(ZeloDownload, ARecordingShorterThanAnnouncedEndsWithItsStatus) {
  Record(30);
  camera->data.announceExtra = 100000;
  size_t mark = 0;
  ASSERT_GE(SaveAndWait(folder + "/short.pkv", mark), 0);
  camera->data.announceExtra = 0;
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
  EXPECT_EQ(ErrorsBeforeEnd(mark), std::vector<std::string>{"DrpError(1,17)"}) << ::testing::PrintToString(Since(mark));
  EXPECT_TRUE(Files().empty());
}

// Faults that begin half-way through a download (and meet the command connection's polls as
// well); a silent camera is given up after 3.5 s.
class ZeloDownloadFaults : public ZeloDownload {
 protected:
  ZeloDownloadFaults() { sockReadTimeout = 3500; }
};

TEST_F(ZeloDownloadFaults, AFaultHalfWayEndsTheSaveWithoutAFileAndTheNextOneIsWhole) {
  const std::vector<uint8_t> served = Record(30);
  camera->data.chunkBytes = 2048;
  const std::pair<const char*, std::atomic<bool> v6cam::Faults::*> faults[] = {
      {"silent", &v6cam::Faults::silent},          {"bad tag", &v6cam::Faults::badTag},
      {"bad type", &v6cam::Faults::badType},       {"short length", &v6cam::Faults::shortLength},
      {"oversized", &v6cam::Faults::oversized},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    camera->faults.slowMs = 20;
    const size_t mark = log.Size();
    int32_t status = -1;
    ASSERT_EQ(control->Save(folder + "/faulty.pkv", &status), S_OK);
    ASSERT_GE(log.WaitFor("Saving(", mark), 0);
    camera->faults.*fault = true;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_GE(log.WaitFor("SaveEnd()", mark, std::chrono::seconds(30)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
    EXPECT_FALSE(ErrorsBeforeEnd(mark).empty());
    EXPECT_TRUE(FolderEmptiesSoon());
    camera->faults.*fault = false;
    camera->faults.slowMs = 0;
    // The fault met the command connection's polls too: a new connection for the next save.
    size_t again = log.Size();
    ASSERT_EQ(control->Disconnect(), S_OK);
    ASSERT_GE(log.WaitFor("Disconnected(", again), 0);
    again = log.Size();
    ASSERT_EQ(control->Connect("wk3 ", 1), S_OK);
    ASSERT_GE(log.WaitFor("Connected(0)", again), 0);
    ASSERT_GE(SaveAndWait(folder + "/whole.pkv", again), 0);
    EXPECT_TRUE(ReadAll(folder + "/whole.pkv") == served);
    fs::remove(folder + "/whole.pkv");
  }
}

TEST_F(ZeloDownload, TooLittleFreeSpaceEndsTheSaveBeforeItStarts) {
  Record(30);
  control->ThreadManager()->Imc()->freeSpace = [](const std::string&, uint64_t& bytes) {
    bytes = 1000;
    return true;
  };
  size_t mark = 0;
  ASSERT_GE(SaveAndWait(folder + "/full.pkv", mark), 0);
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{20});
  EXPECT_TRUE(Has(Since(mark), "DrpError(2," + std::to_string(ENOSPC) + ")"));
  EXPECT_TRUE(Files().empty());
}

TEST_F(ZeloDownload, AWriteThatFailsEndsTheSaveWithoutAFile) {
  // The folder takes 60000 bytes of a file: the first chunk of 65536 bytes cannot be written.
  Record(30);
  const sighandler_t previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 60000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  size_t mark = 0;
  const int end = SaveAndWait(folder + "/limited.pkv", mark);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  ASSERT_GE(end, 0);
  EXPECT_TRUE(Has(Since(mark), "DrpError(2,27)"));  // EFBIG
  EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
  EXPECT_EQ(ErrorsBeforeEnd(mark).size(), 1u);  // told once
  EXPECT_TRUE(Files().empty());
}

// Damage on the way of a download, as the stand-in's switches make it: bytes of the frames or
// of the head (the "PKVD" tag first) flipped after the camera took their checksums, an OPEN reply
// that announces less than the recording holds: one reply's worth (the download ends after it,
// the file cut inside its frames), or all but the trailer's end (the last reply then brings the
// whole file, more than announced). Every byte announced comes, and still none of these is a
// whole recording as announced.
constexpr uint32_t kReplyBytes = 65536;  // the stand-in's data replies

struct LinkDamage {
  const char* name;
  int frames = 0, head = 0;
  bool oneReply = false;  // the OPEN reply announces kReplyBytes
  uint32_t fewer = 0;     // ... or this many bytes less than the recording
  size_t flipped = 0;     // bytes of the kept file that differ from the recording's
  bool refused = false;   // a reader with checking on refuses the kept file
};
const LinkDamage kLinkDamage[] = {
    {"frames", 3, 0, false, 0, 3, true},
    {"tag", 0, 1, false, 0, 1, true},
    {"head", 0, 48, false, 0, 48, true},
    {"size of one reply", 0, 0, true, 0, 0, false},
    {"size without the trailer's end", 0, 0, false, 100, 0, false},
};

void Arm(v6cam::V6Camera& camera, const LinkDamage& d, size_t recording) {
  camera.data.damageFrameBytes = d.frames;
  camera.data.damageHeadBytes = d.head;
  camera.data.damageSizeBytes = d.oneReply ? static_cast<uint32_t>(recording - kReplyBytes) : d.fewer;
}

// What a damaged download keeps under the damaged name: the bytes as they came.
void ExpectKeptAsCame(const std::string& kept, const std::vector<uint8_t>& served, const LinkDamage& d) {
  const std::vector<uint8_t> bytes = ReadAll(kept);
  ASSERT_GT(served.size(), kReplyBytes);
  ASSERT_EQ(bytes.size(), d.oneReply ? kReplyBytes : served.size());
  size_t differ = 0;
  for (size_t i = 0; i < bytes.size(); ++i) differ += bytes[i] != served[i];
  EXPECT_EQ(differ, d.flipped);
  if (d.refused) EXPECT_THROW(jd_pkvd_fc::JdIPKVD(kept, true), ulvoException);
}

// Every byte announced came, so the save ends as usual, but it is told as failed once
// (EBADMSG), and the file is kept under the damaged name, beside a file already under its own
// name, which keeps its bytes.
TEST_F(ZeloDownload, DamageOnTheWayIsTheSavesFailureAndKeptBesideItsName) {
  const std::vector<uint8_t> served = Record(30);
  const std::string path = folder + "/scene.pkv";
  for (const LinkDamage& d : kLinkDamage) {
    SCOPED_TRACE(d.name);
    fs::remove(folder + "/scene-damaged.pkv");
    { std::ofstream(path) << "an earlier recording"; }
    Arm(*camera, d, served.size());
    size_t mark = 0;
    ASSERT_GE(SaveAndWait(path, mark), 0);
    Arm(*camera, {}, served.size());
    EXPECT_EQ(SaveStatuses(mark), std::vector<int>{0});
    EXPECT_EQ(ErrorsBeforeEnd(mark), std::vector<std::string>{"DrpError(2,74)"}) << ::testing::PrintToString(Since(mark));
    std::vector<std::string> files = Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"scene-damaged.pkv", "scene.pkv"}));
    const std::vector<uint8_t> earlier = ReadAll(path);
    EXPECT_TRUE(std::string(earlier.begin(), earlier.end()) == "an earlier recording");
    ExpectKeptAsCame(folder + "/scene-damaged.pkv", served, d);
  }
  EXPECT_TRUE(jd_pkvd_fc::JdIPKVD(folder + "/scene-damaged.pkv", false).IsOpen());

  // The next download is whole and takes the name.
  size_t mark = 0;
  ASSERT_GE(SaveAndWait(path, mark), 0);
  EXPECT_TRUE(ErrorsBeforeEnd(mark).empty());
  EXPECT_TRUE(ReadAll(path) == served);
}

// The V5 server's download of a QV recording from the QV stand-in: the same bytes in chunks of the QV chunk limit
// (a reply that fills a chunk with its head, and one that takes three), buffers that cannot take
// anything, and too little free space.
class ZeloV5Download : public testing::ConnectedControlOf<CZeloV5Ctrl> {
 protected:
  ZeloV5Download() { sockReadTimeout = 30000; }
  int SaveAndWait(const std::string& path, size_t& mark) {
    mark = log.Size();
    int32_t status = -1;
    EXPECT_EQ(control->Save(path, &status), S_OK);
    EXPECT_EQ(status, 0);
    return log.WaitFor("SaveEnd()", mark, std::chrono::seconds(60));
  }
  bool Has(size_t mark, const std::string& prefix) {
    const auto events = log.Events();
    for (size_t i = mark; i < events.size(); ++i)
      if (events[i].rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(ZeloV5Download, TheServedBytesInChunksOfTheQvLimit) {
  const uint32_t limit = ServerConfig::V5().downloadChunkBytes;
  ASSERT_EQ(limit, 14745640u);
  camera->tt.frameWidth = 1024;
  camera->tt.frameHeight = 1024;
  camera->tt.Record(31);
  ASSERT_TRUE(camera->tt.Recording());
  const std::vector<uint8_t> served = *camera->tt.Recording();
  ASSERT_GT(served.size(), 2u * limit);
  const std::string folder = testing::ZeloTestEnv::Get().Folder("v5-download");
  // A reply that fills one chunk with its head, and the rest of the recording in one reply
  // that arrives in three pieces.
  for (uint32_t chunk : {limit - 8, 0u}) {
    SCOPED_TRACE(chunk);
    camera->data.chunkBytes = chunk;
    size_t mark = 0;
    const std::string path = folder + "/chunk" + std::to_string(chunk) + ".pkv";
    ASSERT_GE(SaveAndWait(path, mark), 0);
    EXPECT_TRUE(Has(mark, "CommandEnd(5004,0,"));
    EXPECT_TRUE(Has(mark, "SaveStarted(" + std::to_string(served.size()) + ")"));
    EXPECT_TRUE(ReadAll(path) == served);
    // A QV recording, whose frames read back as the camera recorded them.
    jd_pkvd_fc::JdIPKVD reader(path, true);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetFamily(), jd_pkvd_fc::JdIPKVD::Family::Qv);
    ASSERT_EQ(reader.GetFrameBytes(), 1024u * 1024u);
    for (int frame : {0, 15, 30}) {
      const uint8_t* data = reader.ReadFrame(0, frame);
      ASSERT_NE(data, nullptr) << frame;
      for (uint64_t i : {uint64_t{0}, uint64_t{77777}, uint64_t{1024 * 1024 - 1}})
        EXPECT_EQ(data[i], v5cam::QvRecordedByte(frame, i, 1024, 1024, 8)) << frame << "/" << i;
    }
    if (const char* out = std::getenv("TORMAVEX_TEST_OUTPUT"); out && chunk == 0) {
      fs::create_directories(out);
      fs::copy_file(path, fs::path(out) / "v5-download.pkv", fs::copy_options::overwrite_existing);
    }
    fs::remove(path);
  }
}

TEST_F(ZeloV5Download, BuffersOfNoCapacityAndTooLittleSpaceEndTheSave) {
  camera->tt.Record(30);
  ASSERT_EQ(control->put_SaveMethod(1), S_OK);
  std::vector<int32_t> none(4);
  EXPECT_NE(control->AddSaveBuffer(none.data(), 0), S_OK);  // the control takes no empty buffer
  size_t mark = 0;
  ASSERT_GE(SaveAndWait("", mark), 0);
  EXPECT_TRUE(Has(mark, "CommandEnd(5004,12,"));
  EXPECT_EQ(camera->data.lastOpenHead.load(), -1);  // no OPEN was sent
  ASSERT_EQ(control->ClearAllSaveBuffer(), S_OK);
  ASSERT_EQ(control->put_SaveMethod(0), S_OK);

  control->ThreadManager()->Imc()->freeSpace = [](const std::string&, uint64_t& bytes) {
    bytes = 1000;
    return true;
  };
  const std::string folder = testing::ZeloTestEnv::Get().Folder("v5-full");
  ASSERT_GE(SaveAndWait(folder + "/full.pkv", mark), 0);
  EXPECT_TRUE(Has(mark, "CommandEnd(5004,20,"));
  EXPECT_TRUE(Has(mark, "DrpError(2," + std::to_string(ENOSPC) + ")"));
  EXPECT_FALSE(fs::exists(folder + "/full.pkv"));
}

TEST_F(ZeloV5Download, DamageOnTheWayIsTheSavesFailure) {
  camera->tt.Record(30);
  const std::vector<uint8_t> served = *camera->tt.Recording();
  const std::string folder = testing::ZeloTestEnv::Get().Folder("v5-damaged");
  for (const LinkDamage& d : kLinkDamage) {
    SCOPED_TRACE(d.name);
    fs::remove(folder + "/qv-damaged.pkv");
    Arm(*camera, d, served.size());
    size_t mark = 0;
    ASSERT_GE(SaveAndWait(folder + "/qv.pkv", mark), 0);
    Arm(*camera, {}, served.size());
    EXPECT_TRUE(Has(mark, "CommandEnd(5004,0,"));
    EXPECT_TRUE(Has(mark, "DrpError(2,74)"));
    EXPECT_FALSE(fs::exists(folder + "/qv.pkv"));
    ExpectKeptAsCame(folder + "/qv-damaged.pkv", served, d);
  }
}

// One block of `frames` frames numbered from 0.
struct OneSaveBlock : CGnBlks {
  explicit OneSaveBlock(int32_t frames = 0) : frames(frames) { count = 1; }
  int32_t GetSaveFrameTotal() const override { return frames; }
  int32_t GetSecondFrameTotal() const override { return 0; }
  int32_t GetRecFrameTotal() const override { return frames; }
  int32_t GetSaveFrameCount(int32_t b) const override { return b == 0 ? frames : 0; }
  int32_t GetSecondFrameCount(int32_t) const override { return 0; }
  int32_t GetRecFrameCount(int32_t b) const override { return GetSaveFrameCount(b); }
  std::pair<int32_t, int32_t> GetSaveRange(int32_t b) const override { return {0, b == 0 ? frames - 1 : -1}; }
  std::pair<int32_t, int32_t> GetSecondRange(int32_t) const override { return {0, -1}; }
  std::pair<int32_t, int32_t> GetRecRange(int32_t b) const override { return GetSaveRange(b); }
  int32_t NextSaveBlock(int32_t from) const override { return from <= 0 && frames > 0 ? 0 : -1; }
  int32_t NextSecondBlock(int32_t) const override { return -1; }
  int32_t NextRecBlock(int32_t from) const override { return NextSaveBlock(from); }
  std::pair<int32_t, int32_t> RangeC(int32_t b) const override { return GetSaveRange(b); }
  int32_t frames;
};

// A converter that keeps what it is given: a header of 4096 bytes, then frames of 3072 bytes.
struct KeepingConverter : IImcConverter {
  static constexpr size_t kHeader = 4096, kFrame = 64 * 48;
  explicit KeepingConverter(size_t total, std::vector<uint8_t>* kept, bool* finished)
      : total(total), kept(kept), finished(finished) {}
  size_t AddHeader(const uint8_t* data, size_t size) override {
    const size_t used = std::min(size, kHeader - kept->size());
    kept->insert(kept->end(), data, data + used);
    return used;
  }
  bool HeaderComplete() const override { return kept->size() >= kHeader; }
  void SaveHeader(const std::string&) override {}
  void Prepare() override { blocks = OneSaveBlock(static_cast<int32_t>((total - kHeader) / kFrame)); }
  const CGnBlks* BlockList() const override { return &blocks; }
  void Begin() override {}
  uint32_t GetRawFrameSize() const override { return kFrame; }
  bool IsFrameSelected(int32_t, int32_t, bool&) const override { return true; }
  int64_t ConvertFrame(int32_t, int32_t, const uint8_t* data, bool, bool) override {
    kept->insert(kept->end(), data, data + kFrame);
    return kFrame;
  }
  void* CopyPreview() override { return nullptr; }
  void Finish() override { *finished = true; }
  void Close() override {}
  size_t total;
  std::vector<uint8_t>* kept;
  bool* finished;
  OneSaveBlock blocks;
};

// What such a converter keeps of a recording: the header and the whole frames.
std::vector<uint8_t> KeptOf(const std::vector<uint8_t>& served) {
  const size_t frames = (served.size() - KeepingConverter::kHeader) / KeepingConverter::kFrame;
  return {served.begin(), served.begin() + long(KeepingConverter::kHeader + frames * KeepingConverter::kFrame)};
}

TEST_F(ZeloDownload, ADownloadWithConversionFeedsTheConverter) {
  const std::vector<uint8_t> served = Record(30);
  std::vector<uint8_t> kept;
  bool finished = false;
  SetImcConverterFactory([&](const CFcParams& params, const std::string&, const ImcConverterKind& kind) {
    EXPECT_EQ(params.saveName, "scene");
    EXPECT_EQ(kind.className, kind.graphicsCard ? "Wk1FcGPU" : "Wk1FcSDC");  // every WK model
    return std::make_unique<KeepingConverter>(served.size(), &kept, &finished);
  });
  size_t mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "scene"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  // FcStart announces frames; FcIng counts the frames processed and the bytes written.
  EXPECT_TRUE(Has(Since(mark), "FcStart(30)"));
  EXPECT_TRUE(Has(Since(mark), "FcIng(30 " + std::to_string(30 * KeepingConverter::kFrame) + ")"));
  EXPECT_TRUE(finished);
  EXPECT_TRUE(kept == KeptOf(served));

  // Without a converter, and into a folder that is not there or has a backslash in its name.
  SetImcConverterFactory(nullptr);
  fs::create_directories(folder + "/back\\slash");
  for (const std::string& path : {folder + "/", folder + "/missing/", folder + "/back\\slash/"}) {
    SCOPED_TRACE(path);
    mark = log.Size();
    ASSERT_EQ(control->FcSave(path, "scene"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0)
        << ::testing::PrintToString(Since(mark)) << " API " << control->ThreadManager()->StateName("API") << ", RMC "
        << control->ThreadManager()->StateName("RMC") << ", IMC " << control->ThreadManager()->StateName("IMC");
    EXPECT_TRUE(Has(Since(mark), "CommandEnd(7000,12,"));
    EXPECT_TRUE(Has(Since(mark), "DrpError("));
  }
}

// The lock of a thread's message queue: while a test holds it, whoever posts to that thread
// waits inside the post.
ulvo::CLockSection& QueueLockOf(ulvo::CMessageQueue& queue) {
  struct Opener : ulvo::CMessageQueue {
    static ulvo::CLockSection& Of(ulvo::CMessageQueue& q) { return (q.*&Opener::Lock)(); }
  };
  return Opener::Of(queue);
}

// A conversion save that fails at once lets the client's next one ask for the time stamps
// before the command channel's own thread runs again. The channel therefore leaves the fetch
// (its 21 queued) before the API thread can hear that the fetch ended: a fetch asked for while
// the channel still stood in it would be dropped, and that save would never end.
TEST_F(ZeloDownload, TheTimeStampFetchHasLeftItsStateBeforeTheApiThreadHearsOfIt) {
  CZeloTcpThreadManager* node = control->ThreadManager();
  auto rmcIn = [&](const std::string& state) {
    for (int i = 0; i < 500; ++i) {
      if (node->StateName("RMC") == state) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  };
  ulvo::CMessageQueue& rmcQueue = node->Find("RMC")->handler->queue;
  ASSERT_TRUE(rmcIn("Ready")) << node->StateName("RMC");
  {
    // The fetch's word to the API thread waits in its post while this lock is held.
    std::lock_guard hold(QueueLockOf(node->Find("API")->handler->queue));
    node->directory.at("API")->Post("RMC", 1037);
    bool left = false;
    std::string state;
    uint32_t queued = 0;
    for (int i = 0; i < 500 && !left; ++i) {
      state = node->StateName("RMC");
      queued = rmcQueue.Count();
      left = state == "InqFcSaveTmsDat" && queued > 0 && rmcQueue.Peek()->second.id == 21;
      if (!left) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(left) << "while telling the API thread the command channel stood in " << state << " with "
                      << queued << " message(s) queued, its own return to Ready not among them";
  }
  // Then the channel is back in Ready and takes the next fetch.
  EXPECT_TRUE(rmcIn("Ready")) << node->StateName("RMC");
}

// The command channel's time-stamp fetch, run step by step on the test's thread: the API
// thread, the channel's own queue and the other channels are recorders, and the test plays the
// camera's replies and the time-out checks. The save head's store holds one recorded block of
// 30 frames, so the fetch asks for frames 0 and 29.
class ZeloTimeStampFetch : public ::testing::Test {
 protected:
  ZeloTimeStampFetch() : env(testing::ZeloTestEnv::Get()), node(ServerConfig::V6(), &target, "wk3 ", 1, "") {
    auto recorders = testing::ReplaceWithRecorders(node, {"API", "RMC", "SIO", "IMC", "LIVE"});
    api = recorders[0], own = recorders[1], sio = recorders[2];
    node.Start();
    // The channel under test never runs a thread of its own; it sends to the recorders, and
    // the node finds it under its name while the test runs it.
    auto channel = std::make_unique<CRmc>(&node);
    rmc = channel.get();
    rmc->ConnectChannels();
    ownRecorder = std::move(node.directory["RMC"]);
    node.directory["RMC"] = std::move(channel);
    rmc->pool.Allocate(8);
    CRmcHandler& h = rmc->handlerObject;
    h.current = &h.ready;
    h.currentName = "Ready";
    CDrpParameter& store = *node.GetNode(0);
    store.Update(ZeloFuncParamS(3060, "ON", 0));
    store.Update(ZeloFuncParamS(3500, "1", 0));
    store.Update(ZeloFuncParamS(3038, "NORMAL", 0));
    store.Update(ZeloFuncParamS(3015, "0 2024/01/02 03:04:05 000 0 29 0 29 0 29 COMP", 0));
  }
  ~ZeloTimeStampFetch() override {
    std::unique_ptr<CVeyTTThread> channel = std::move(node.directory["RMC"]);
    node.directory["RMC"] = std::move(ownRecorder);
    node.Stop();
  }
  void Dispatch(int32_t event, CMsgObject message) {
    struct Opener : CVeyTTHandler {
      static void Run(CVeyTTHandler& h, int32_t e, CMsgObject* m) { (h.*&Opener::Dispatch)(e, m); }
    };
    Opener::Run(rmc->handlerObject, event, &message);
  }
  // The API thread's fetch request.
  void Fetch() { Dispatch(20, CMsgObject("API", 1037)); }
  // The camera's answer to the inquiry of `frame`, as the socket thread hands it over.
  void Reply(int32_t frame) {
    replies.push_back(std::make_unique<std::string>(
        "64 'P' 'I' " + std::to_string(rmc->timeStampNumber) + " 5 \"P_TMSDAT\" 3070 \"1\" \"0\" \"" +
        std::to_string(frame) + "\" \"0102 0304 0506 0708\"\r"));
    Dispatch(12, CMsgObject("SIO", 1029, 0, replies.back().get()));
  }
  // The messages a recorder got since the last look, once all posted before have arrived.
  std::vector<CMsgObject> Since(testing::RecorderThread* recorder) {
    const size_t from = marks[recorder];
    recorder->handler->queue.Post(CMsgObject("RMC", 9999), 5);
    EXPECT_TRUE(recorder->WaitFor(9999, nullptr, from));
    std::lock_guard g(recorder->handlerObject.lock);
    const auto& all = recorder->handlerObject.messages;
    std::vector<CMsgObject> out;
    for (size_t i = from; i < all.size(); ++i)
      if (all[i].id != 9999) out.push_back(all[i]);
    marks[recorder] = all.size();
    return out;
  }
  static std::vector<CMsgObject> Of(const std::vector<CMsgObject>& messages, int32_t id) {
    std::vector<CMsgObject> out;
    for (const CMsgObject& m : messages)
      if (m.id == id) out.push_back(m);
    return out;
  }

  testing::ZeloTestEnv& env;
  testing::NullTarget target;
  CZeloTcpThreadManager node;
  testing::RecorderThread *api = nullptr, *own = nullptr, *sio = nullptr;
  CRmc* rmc = nullptr;
  std::unique_ptr<CVeyTTThread> ownRecorder;
  std::vector<std::unique_ptr<std::string>> replies;
  std::map<testing::RecorderThread*, size_t> marks;
};

// A stamp answer that is not a text record is reported, and the fetch still ends, once, with
// what was read so far: otherwise the conversion save would wait for it until the link ends
// and the channel would drop every later fetch.
TEST_F(ZeloTimeStampFetch, AFetchThatAnAnswerBreaksOffStillEndsOnce) {
  Fetch();
  ASSERT_EQ(rmc->list.size(), 2u);
  // The answer for frame 29 came as a number.
  ZeloFuncParam number = ZeloFuncParamL(3070, 29, 0);
  number.nSeqNo = rmc->timeStampNumber;
  rmc->list.back() = number;
  Reply(0);
  const auto toApi = Since(api);
  EXPECT_FALSE(Of(toApi, 1025).empty());  // the error is reported
  const auto ended = Of(toApi, 1038);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(DataInt(ended[0].data), 1);  // the save goes on
  EXPECT_EQ(Of(Since(own), 21).size(), 1u);
  const auto stamps = node.GetNode(0)->GetTimeStamps2();
  ASSERT_EQ(stamps.size(), 1u);
  EXPECT_EQ(stamps[0].frame, 0);
}

// The reply to an inquiry that has just timed out may already wait in the queue when the
// time-out ends the fetch. It finds no fetch to end: a second end would reach the API thread's
// next conversion save and start it before its own stamps are read.
TEST_F(ZeloTimeStampFetch, AReplyAfterTheTimeOutDoesNotEndTheFetchAgain) {
  Fetch();
  ASSERT_EQ(Of(Since(sio), 1027).size(), 1u);
  rmc->timeout = 0;
  for (int i = 0; i < 500 && !rmc->list.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Dispatch(16, CMsgObject());
  }
  ASSERT_TRUE(rmc->list.empty()) << "the inquiry did not time out";
  Reply(0);
  EXPECT_EQ(Of(Since(api), 1038).size(), 1u);
  EXPECT_EQ(Of(Since(own), 21).size(), 1u);
  EXPECT_EQ(rmc->outstanding, 0);  // the late reply gave its place back
  // The next fetch runs and ends on its own.
  CRmcHandler& h = rmc->handlerObject;
  h.current = &h.ready;
  h.currentName = "Ready";
  rmc->timeout = 20000;
  Fetch();
  ASSERT_EQ(Of(Since(sio), 1027).size(), 1u);
  Reply(0);
  ASSERT_EQ(Of(Since(sio), 1027).size(), 1u);
  Reply(29);
  EXPECT_EQ(Of(Since(api), 1038).size(), 1u);
  EXPECT_EQ(Of(Since(own), 21).size(), 1u);
  EXPECT_EQ(node.GetNode(0)->GetTimeStamps2().size(), 2u);
}

// The converter of a QV download with conversion, by the camera's model text and the saved
// head's type; the WK cameras' one converter for every model.
TEST(ZeloConverterChoice, ByModelHeadAndConversionType) {
  const ServerConfig& v5 = ServerConfig::V5();
  struct Row {
    const char* model;
    const char* head;
    int32_t fcType;
    const char* expected;
  } rows[] = {
      {"qv1 ", "", 1, "Qv1FcSDC"},          {" qv1f", "B1S4", 7, "Qv1FcGPU"},
      {"QV3", "", 8, "Qv3FcGPU"},           {"qv5 ", "P1V1", 0, "Qv5_P1V1FcSDC"},
      {"Qv5F", "B1S4", 4, "Qv5_B1S4FcGPU"}, {"qv5 ", "P2V2", 1, ""},
      {"qv5 ", "", 4, ""},                  {"qv8f", "", 2, "Qv8FcSDC"},
      {"qv8 ", "P1V1", 4, "Qv8FcGPU"},      {"DA2_", "", 1, ""},
      {"qv55", "P1V1", 1, ""},              {"", "", 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.model) + "/" + row.head + "/" + std::to_string(row.fcType));
    const ImcConverterKind kind = ChooseImcConverter(v5, row.model, row.head, row.fcType);
    EXPECT_EQ(kind.className, row.expected);
    EXPECT_EQ(kind.graphicsCard, row.fcType == 4 || row.fcType == 7 || row.fcType == 8);
  }
  EXPECT_EQ(ChooseImcConverter(ServerConfig::V6(), "qv5 ", "P2V2", 1).className, "Wk1FcSDC");
  EXPECT_EQ(ChooseImcConverter(ServerConfig::V6(), "wk3 ", "", 7).className, "Wk1FcGPU");

  const std::string info = "2/1 P1V1/2 B1S4";
  EXPECT_EQ(HeadTypeText(info, 1), "P1V1");
  EXPECT_EQ(HeadTypeText(info, 2), "B1S4");
  EXPECT_EQ(HeadTypeText(info, 3), "");
  EXPECT_EQ(HeadTypeText("1 P1V1", 1), "");          // the first field names no head
  EXPECT_EQ(HeadTypeText("2/x1 P1V1/2", 2), "");     // a head without a type
  EXPECT_EQ(HeadTypeText("2/1x P1V1/ 02  B1S4 more", 2), "B1S4");
  EXPECT_EQ(HeadTypeText("", 1), "");
}

// A conversion save into a folder that is not there names the folder in each server's form.
TEST(ZeloFcSaveFolder, TheMissingFolderIsNamedInEachServersForm) {
  const std::string missing = testing::ZeloTestEnv::Get().Root() + "/no-such-folder/";
  for (const ServerConfig* config : {&ServerConfig::V6(), &ServerConfig::V5()}) {
    SCOPED_TRACE(config->serverName);
    try {
      CImc::CheckSaveFolder(missing, config->saveFolderErrorFormat);
      ADD_FAILURE() << "no error";
    } catch (const ImcFindNotSaveDir& e) {
      EXPECT_EQ(e.code, 204);
      const std::string expected = config == &ServerConfig::V5()
                                       ? "[" + missing + "]  Not Found Save Directry"
                                       : "Not Found Save Directry " + missing + " Not Found Save Directry";
      EXPECT_EQ(e.message, expected);
    }
  }
}

// A download with conversion from the QV camera: the save time stamps are fetched first, then the
// recording is handed to the converter of the saved head's type; a head no converter serves ends
// the save with 12 and an error.
TEST_F(ZeloV5Download, AConversionSaveFetchesTheTimeStampsFirstAndTakesTheHeadsConverter) {
  camera->tt.Record(30);
  const std::vector<uint8_t> served = *camera->tt.Recording();
  camera->tt.SetValue("P_TMSENB", {"ON"});
  // Both heads in the camera's attention list, so that the inquire-all reads both heads' values.
  camera->tt.attentionHeads = {1, 2};
  ASSERT_GE(log.WaitFor("ModeChanged(", 0, std::chrono::seconds(10)), 0);
  ASSERT_TRUE(HeadsListed());
  size_t mark = log.Size();
  ASSERT_EQ(control->InqAll(), S_OK);
  ASSERT_GE(log.WaitFor("InqAllEnd(0)", mark, std::chrono::seconds(60)), 0);
  CZeloTcpThreadManager* node = control->ThreadManager();
  CDrpParameter& head1 = *node->GetNode(0);
  for (int head : {1, 2}) {
    EXPECT_EQ(node->HeadStore(head)->Text(3060), "ON") << head;
    EXPECT_EQ(node->HeadStore(head)->Text(3073), "2/1 P1V1 1 0 240102 03:04:05/2 B1S4 2 0 240102 03:04:05") << head;
  }
  const std::string folder = testing::ZeloTestEnv::Get().Folder("v5-fcsave");

  // Without time stamps (P_TMSENB "OFF") the fetch ends at once and the save goes on.
  struct Job {
    int16_t fcType;
    const char* saveHead;
    const char* stamps;
    const char* className;
    size_t stampCount;
  } jobs[] = {{1, "1", "OFF", "Qv5_P1V1FcSDC", 0}, {1, "1", "ON", "Qv5_P1V1FcSDC", 2},
              {0, "2", "ON", "Qv5_B1S4FcSDC", 2}};
  for (const Job& job : jobs) {
    SCOPED_TRACE(std::string(job.className) + " " + job.stamps);
    int32_t seq = 0;
    ASSERT_EQ(control->Set(1805, job.saveHead, &seq), S_OK);
    ASSERT_EQ(Status(seq), 0);
    ASSERT_EQ(control->put_FcType(job.fcType), S_OK);
    CDrpParameter& saved = *node->HeadStore(std::atoi(job.saveHead));
    saved.Update(ZeloFuncParamS(3060, job.stamps, 0));
    saved.ClearTimeStamps(true);
    std::vector<uint8_t> kept;
    bool finished = false;
    std::string chosen;
    size_t stampsAtStart = 0;
    int32_t headAtStart = 0;
    SetImcConverterFactory([&](const CFcParams&, const std::string&, const ImcConverterKind& kind) {
      chosen = kind.className;
      stampsAtStart = saved.GetTimeStamps2().size();
      headAtStart = node->nCamHead;
      return std::make_unique<KeepingConverter>(served.size(), &kept, &finished);
    });
    mark = log.Size();
    ASSERT_EQ(control->FcSave(folder + "/", "scene"), S_OK);
    ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(20)), 0) << ::testing::PrintToString(log.Events());
    EXPECT_EQ(chosen, job.className);
    EXPECT_EQ(stampsAtStart, job.stampCount);  // the save range's first and last frame, fetched first
    if (job.stampCount > 0) EXPECT_EQ(headAtStart, std::atoi(job.saveHead));  // made current by the fetch
    EXPECT_TRUE(Has(mark, "CommandEnd(7000,0,"));
    EXPECT_TRUE(finished);
    // Each head serves the recording it made.
    EXPECT_TRUE(kept == KeptOf(*camera->tt.Download(std::atoi(job.saveHead))));
  }

  // A DE-5 head of a type no converter serves.
  camera->tt.SetValue("P_CAMINFO", {"2/1 P2V2/2 B1S4"});
  int32_t seq = 0;
  ASSERT_EQ(control->Set(1805, "1", &seq), S_OK);
  ASSERT_EQ(Status(seq), 0);
  head1.Update(ZeloFuncParamS(3073, "2/1 P2V2/2 B1S4", 0));
  bool made = false;
  SetImcConverterFactory([&](const CFcParams&, const std::string&, const ImcConverterKind&) {
    made = true;
    return std::unique_ptr<IImcConverter>();
  });
  mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "scene"), S_OK);
  ASSERT_GE(log.WaitFor("CommandEnd(7000,12,", mark, std::chrono::seconds(60)), 0);
  // FcEnd follows the failure, before the next save begins.
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(Has(mark, "DrpError("));
  EXPECT_FALSE(made);
  // The channel is free again for the next save.
  camera->tt.SetValue("P_CAMINFO", {"2/1 P1V1/2 B1S4"});
  head1.Update(ZeloFuncParamS(3073, "2/1 P1V1/2 B1S4", 0));
  std::vector<uint8_t> kept;
  bool finished = false;
  SetImcConverterFactory([&](const CFcParams&, const std::string&, const ImcConverterKind&) {
    return std::make_unique<KeepingConverter>(served.size(), &kept, &finished);
  });
  mark = log.Size();
  ASSERT_EQ(control->FcSave(folder + "/", "scene"), S_OK);
  ASSERT_GE(log.WaitFor("FcEnd()", mark, std::chrono::seconds(60)), 0);
  EXPECT_TRUE(kept == KeptOf(served));
  SetImcConverterFactory(nullptr);
}

}  // namespace
}  // namespace zelov56
