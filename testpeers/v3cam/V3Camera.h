#pragma once
// A stand-in for a V3 (JD series) camera on the local machine: the control connection on port
// 6091 (configuration read and write, ready check, start, stop) and three connection pairs on
// ports of its own (command, recorded data, live image), all on one address. Every fault is a
// switch that can be thrown at any time.
//
// The command pair answers the tt command of every packet it receives (TtCamera), or echoes the
// packets when it has no command tables; answers that do not fit the list wait for the next
// list (the control sends one on every tick). The recorded-data pair
// serves the bytes of a prepared recording on request; the live pair answers the first request
// of every live start (L_BDP_YCSTART) with a small header frame (SubCode 1) and the following
// ones with the picture's data frames (SubCode 2).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testpeers/shared/RecordedMark.h"
#include "testpeers/v3cam/TtCamera.h"
#include "testpeers/v3cam/Wire.h"

namespace v3cam {

// The connections a fault can be aimed at (bits of a mask).
enum Link : std::uint32_t {
  kControl = 1u << 0,
  kCommand = 1u << 1,
  kRecorded = 1u << 2,
  kLive = 1u << 3,
  kAllLinks = kControl | kCommand | kRecorded | kLive,
};

// "control", "command", "recorded", "live", "all", or a comma-separated list of them; false for
// another word.
bool ParseLinks(const std::string& text, std::uint32_t& mask);

// How the camera treats the tt commands of one name: answered, never answered, answered with
// the answer to the next packet list instead of this one, or refused with an "@ERR" result.
enum class TtHandling { kAnswer, kSilent, kLate, kRefuse };

// The handling of chosen command names (any thread).
class TtHandlingTable {
 public:
  void Set(const std::string& name, TtHandling handling) {
    std::lock_guard guard(lock_);
    if (handling == TtHandling::kAnswer)
      table_.erase(name);
    else
      table_[name] = handling;
  }
  TtHandling Get(const std::string& name) const {
    std::lock_guard guard(lock_);
    const auto it = table_.find(name);
    return it == table_.end() ? TtHandling::kAnswer : it->second;
  }

 private:
  mutable std::mutex lock_;
  std::map<std::string, TtHandling> table_;
};

struct Faults {
  std::atomic<std::uint32_t> silent{0};         // no answer at all
  std::atomic<bool> otherCamera{false};         // the record names another serial number
  std::atomic<bool> neverReady{false};          // every ready check: not ready
  std::atomic<int> notReadyCount{0};            // the first n ready checks of a connection
  std::atomic<int> notValidCount{0};            // the first n records marked not yet valid
  std::atomic<std::uint32_t> closeMidReply{0};  // half an answer, then the connection closes
  std::atomic<std::uint32_t> badTag{0};         // answers tagged "TknX"
  std::atomic<std::uint32_t> badType{0};        // answers of token type 8
  std::atomic<std::uint32_t> shortValidLen{0};  // answers whose valid length is below the head
  std::atomic<std::uint32_t> overLength{0};     // answers longer than the request allows
  std::atomic<std::uint32_t> statusLinks{0};    // answers carrying `status`
  std::atomic<std::uint32_t> status{0};
  std::atomic<bool> badRecordCounts{false};     // a record announcing entries it does not carry
  std::atomic<int> slowMs{0};                   // a pause before every answer
  std::atomic<std::uint32_t> bytesPerSecond{0}; // 0: no limit
  std::atomic<int> ttRefusal{kTtAnswer};        // how tt commands are refused (TtRefusal)
  TtHandlingTable ttHandling;                   // per command name
  std::atomic<bool> holdMode{false};            // mode changes answered but not made
  std::atomic<bool> refuseSaveMode{false};      // L_MODE SAVE refused
  std::atomic<bool> oversizedLiveHeader{false}; // the live header announces a huge image
  std::atomic<std::int64_t> reportedTotal{-1};  // L_BDP_TTLSIZ answered with this (-1: the size)
  // The end notice (L_BDP_STOP) goes out this many milliseconds before the last recorded-data
  // answer (0: after it).
  std::atomic<int> lastBlockAfterStopMs{0};
  // The link retry counter (L_FCCRCNTR) rises by this much with every download started.
  std::atomic<int> retriesPerDownload{0};
  // The recorded-data answer that serves the byte at this offset is cut half-way and the
  // connection closes (0: never).
  std::atomic<std::uint64_t> closeRecordedAt{0};
  // Damage on the way (testpeers/shared/FrameDamage.h): every download's frame section, or its
  // first bytes from the "PKVD" tag on, reaches the control with this many of its bytes flipped,
  // after the camera took their checksum; the total size (L_BDP_TTLSIZ) reaches it that many
  // bytes smaller than the camera answered it. 0: as sent.
  std::atomic<int> damageFrameBytes{0};
  std::atomic<int> damageHeadBytes{0};
  std::atomic<std::uint64_t> damageSizeBytes{0};
  // The debug console's output goes out in notifications of at most this many bytes, so that
  // a line may arrive in pieces (0: one notification per answer).
  std::atomic<std::size_t> debugChunk{0};
};

// How a JD recording describes its blocks (the play section's recording mode).
enum class JdMode { kAuto, kNormal, kEvent, kBurst, kMultiTrigger };

struct Options {
  std::uint32_t address = 0x7F000001;  // the address it listens on and announces
  std::uint16_t controlPort = 6091;
  std::uint16_t dataPorts[6] = {0, 0, 0, 0, 0, 0};  // 0: a free port (command, recorded, live)
  std::string deviceType = "jdt4";
  std::uint16_t serial = 1;
  std::uint8_t headStatus = 0x01;
  std::uint8_t numToken = 4;
  std::uint32_t maxTokenSize[3] = {1024, 65536, 65536};  // command, recorded data, live
  std::uint8_t tokenAlign = 4;
  std::uint16_t numPackets = 16;
  std::string recordingFile;              // served on the recorded-data pair; empty: synthetic
  // Size of the synthetic recording: a recorded file whose frame section holds a pattern.
  std::size_t syntheticBytes = 1 << 20;
  // A JD recording of this many blocks (8064-packed frames of the device type) instead of the
  // synthetic pattern; 0: the pattern.
  int jdBlocks = 0;
  int jdFramesPerBlock = 4;
  // The frames of each block of a burst or multi-trigger recording, where its blocks differ in
  // length (empty: jdFramesPerBlock each; entries beyond jdBlocks are not used).
  std::vector<int> jdBlockFrames;
  // The recording mode (kAuto: normal for one block, multi-trigger for several) and the frame
  // size in pixels (a multiple of 32 pixels; 1 KiB to 1 MP frames).
  JdMode jdMode = JdMode::kAuto;
  int jdWidth = 64;
  int jdHeight = 48;
  // The frame-record size the frame-size section announces (0: the frames' own): a recording
  // whose records are larger than the camera model's frame.
  std::uint32_t jdRecordBytes = 0;
  std::uint16_t liveWidth = 64, liveHeight = 48;
  // Every live picture carries the moving mark of its number (testpeers/shared/LiveMark.h), so that a
  // view that stopped redrawing shows; false: every picture is the same.
  bool liveMark = true;
  // The camera's memory in units of 2^20 bytes (0: the tables' value, 4096), and the number of
  // segments it is divided into at start (0: the tables' value, one). Every segment holds the
  // recording served.
  std::uint32_t memoryMiB = 0;
  int memorySegments = 0;
  // With a JD recording and segments: each segment after the first holds a JD recording of this
  // many more frames a block than the segment before it, reported and downloaded while that
  // segment is the current one (0: every segment holds the same recording).
  int segmentFramesStep = 0;
  // The camera's sync-hub wiring as it reports it (G_KHUB_INFO), for a camera cabled to a
  // synchronisation hub: "M.<hub>/<port>.<state>..." for the hub it masters, ";S.<hub>/..." for
  // the one it follows, a port's state "C" connected (empty: no hub, as the tables give it).
  std::string hubWiring;
  // The folder of ttcmd.csv and ttprm.csv: tt commands are answered from them. Empty: the
  // command pair echoes every packet it receives.
  std::string ttdbFolder;
};

// The ten-bit sample (x, y) of frame f (counted over all blocks) of a JD recording of width x
// height pixels: the ramp with the moving mark of picture f (testpeers/shared/RecordedMark.h).
inline std::uint16_t JdRecordedSample(int f, int x, int y, int width, int height) {
  return standin::RecordedSample(static_cast<std::uint32_t>(f), x, y, width, height, 10);
}

// The JD recording the options describe (jdBlocks and the jd* settings), as file bytes.
std::vector<std::uint8_t> JdRecording(const Options& options);
// The same recording as a download gives it when the blocks' play ranges are `play` (first and
// last frame, one pair for each block JdRecordingBlocks reports): each block keeps its recorded
// range and holds only the frames of its play range (clamped into the recorded one) as its
// transferred frames.
std::vector<std::uint8_t> JdRecording(const Options& options, const std::vector<std::pair<int, int>>& play);
// The recorded blocks of that recording as the camera reports them.
std::vector<TtCamera::Block> JdRecordingBlocks(const Options& options);

class V3Camera {
 public:
  explicit V3Camera(Options options = {});
  ~V3Camera();
  V3Camera(const V3Camera&) = delete;
  V3Camera& operator=(const V3Camera&) = delete;

  // Opens the seven ports and starts serving; false (with Error()) when one cannot be had.
  bool Start();
  void Stop();
  bool Running() const { return running_; }
  const std::string& Error() const { return error_; }
  const Options& Settings() const { return options_; }
  // The port of a data connection: pair 0 command, 1 recorded data, 2 live; `answers` false
  // for the port the requests arrive on, true for the one the answers leave.
  std::uint16_t DataPort(int pair, bool answers) const { return ports_[1 + 2 * pair + answers]; }
  std::uint16_t ControlPort() const { return ports_[0]; }
  // The recording of the current segment as the last download (or the start) chose it: of a
  // JD recording only the frames of the blocks' play ranges.
  const std::vector<std::uint8_t>& Recording() const { return ServedRecording(); }
  // The record the workstation wrote back last (empty before).
  std::vector<std::uint8_t> WrittenRecord() const;
  // The command side (loaded at Start when the options name the tables).
  TtCamera& Commands() { return tt_; }

  // How the camera treats the tt commands of one name (faults.ttHandling).
  using TtHandling = v3cam::TtHandling;
  void HandleCommand(const std::string& name, TtHandling handling) { faults.ttHandling.Set(name, handling); }
  // A notification text ("<length> <line>") delivered with the answer to the next packet list.
  void QueueNotice(const std::string& text);
  // The tt command lines received so far, in order (the "<length> " in front taken off).
  std::vector<std::string> ReceivedCommands() const;
  // The first quoted value of every command of that name received so far, in order (the texts
  // sent out of the serial port for "L_RS232C", the debug lines for "L_RDBG_SEND").
  std::vector<std::string> ReceivedTexts(const std::string& name) const;

  Faults faults;
  std::atomic<int> controlConnections{0};
  std::atomic<int> dataConnections{0};
  std::atomic<int> controlRequests[7] = {};  // by SubCode
  std::atomic<int> packetLists{0};
  std::atomic<int> recordedRequests{0};
  // The most recorded-data requests seen waiting behind the one being answered.
  std::atomic<int> mostRecordedWaiting{0};
  std::atomic<int> liveRequests{0};
  std::atomic<bool> started{false};
  // A download runs: L_BDP_START given, the last byte not yet served, no L_BDP_ABORT.
  std::atomic<bool> downloading{false};
  // Serves the recording from its first byte again, as after L_BDP_START.
  void RestartDownload() {
    recordedOffset_ = 0;
    downloading = true;
  }
  // Live images are served: between L_BDP_YCSTART and L_BDP_YCABORT.
  std::atomic<bool> liveOn{false};
  // The live picture being served: width x height pixels as packed luminance/colour words (two
  // pixels a 32-bit little-endian word: Y0, Y1, Cb, Cr), with the mark of its number.
  std::vector<std::uint8_t> LivePicture() const { return LivePicture(livePictures.load()); }
  std::vector<std::uint8_t> LivePicture(std::uint32_t number) const;
  // Live pictures begun (their first words served): the number of the one being served.
  std::atomic<std::uint32_t> livePictures{0};

 private:
  struct Pair {
    std::mutex lock;
    int answers = -1;  // the connection the answers go out on
  };
  void AcceptLoop(int index);
  void ServeControl(int socket);
  void ServeRequests(int pair, int socket);
  void HoldAnswers(int pair, int socket);
  // Writes an answer with the faults of `link` applied; false when the connection is to end.
  bool Answer(int socket, Link link, TokenHead head, const std::uint8_t* payload,
              std::size_t size, std::uint32_t allowed, int pair);
  bool WritePaced(int socket, const std::uint8_t* data, std::size_t size);
  std::vector<std::uint8_t> Record(std::uint16_t ctlpStatus) const;
  void ClosePair(int pair);
  std::string TakeAnswers(std::deque<std::string>& pending) const;
  // What a command text does beside its answer (downloads, live); false when it is refused.
  bool Intercept(const std::string& text);
  std::vector<std::uint8_t> LiveHeader() const;

  Options options_;
  std::atomic<bool> running_{false};
  std::string error_;
  int stopPipe_[2] = {-1, -1};
  int listeners_[7] = {-1, -1, -1, -1, -1, -1, -1};
  std::uint16_t ports_[7] = {};
  std::vector<std::thread> threads_;
  Pair pairs_[3];
  std::mutex clientLock_;
  std::vector<int> clients_;
  std::vector<std::uint8_t> recording_;
  // The recordings of the segments (segmentFramesStep; empty: every segment serves recording_),
  // and the segment whose recording a download serves, chosen when it starts.
  std::vector<std::vector<std::uint8_t>> segmentRecordings_;
  std::atomic<std::size_t> servedSegment_{0};
  const std::vector<std::uint8_t>& ServedRecording() const {
    if (const std::vector<std::uint8_t>* cut = servedCut_.load()) return *cut;
    return segmentRecordings_.empty() ? recording_ : segmentRecordings_[servedSegment_];
  }
  // Chooses the current segment's recording for the next download.
  void ChooseSegmentRecording();
  // Of a JD recording whose blocks' play ranges are not their recorded ranges, the current
  // segment's recording cut to them; null when a download gives the whole recording.
  const std::vector<std::uint8_t>* CutToPlayRanges();
  // The cuts made, with the play ranges of each (kept while the camera lives, so that a
  // recording handed out stays valid), and the one the last download served (null: the whole
  // recording).
  struct Cut {
    std::size_t segment;
    std::vector<std::pair<int, int>> play;
    std::unique_ptr<const std::vector<std::uint8_t>> bytes;
  };
  std::mutex cutLock_;
  std::vector<Cut> cuts_;
  std::atomic<const std::vector<std::uint8_t>*> servedCut_{nullptr};
  // The bytes a download serves: the cut when there is one, else the whole recording, or of the
  // synthetic pattern only the frames of the play ranges set (as a camera sends the frames
  // asked for).
  std::size_t ServedSize(const std::vector<std::uint8_t>* cut) const;
  std::atomic<std::size_t> served_{0};
  std::atomic<std::size_t> recordedOffset_{0};
  std::atomic<std::uint64_t> liveServed_{0};  // bytes of the current picture served
  std::atomic<bool> liveStarted_{false};      // L_BDP_YCSTART came: the header goes out next
  mutable std::mutex recordLock_;
  std::vector<std::uint8_t> written_;
  mutable std::mutex ttLock_;
  std::deque<std::string> notices_;
  std::vector<std::string> received_;
  TtCamera tt_;
};

}  // namespace v3cam
