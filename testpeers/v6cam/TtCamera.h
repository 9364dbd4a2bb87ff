#pragma once
// The command side of the camera stand-in: it answers tt command texts from the command and
// parameter tables (the same CSV files the server reads), keeps the value of every command,
// runs a small mode machine that records synthetic blocks, and raises attention flags that the
// server's poll reads.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testpeers/v6cam/Recording.h"
#include "testpeers/v6cam/SavedRecording.h"

namespace v6cam {

struct TtCommandRow {
  std::string name;
  char category = ' ';
  int number = 0;
  bool set = false, inquiry = false;
  std::vector<std::string> values;  // the reply pieces (initial values from the table)
  std::vector<bool> numeric;        // each reply piece is a number
};

// The attention flag of a changed frame rate or size: after it the server inquires the frame
// settings again and reports the end of that inquiry (attention event 1).
inline constexpr uint64_t kFrameSizeChangeAttention = 0x10;
// The attention flag of a changed black-balance state (G_BB): a camera raises it when the black
// balance that a set of G_BB started has ended, and the server then inquires G_BB (attention
// event 15).
inline constexpr uint64_t kBlackBalanceAttention = 0x200000;
// The attention flags of a changed memory segment: a camera that took a set of the recording
// segment (G_CURSEG_R) or the playback segment (G_CURSEG_P) raises them, and the server then
// inquires the segment and reports the end of that inquiry (attention events 3 and 4), which a
// controller waiting on the set waits for.
inline constexpr uint64_t kRecordSegmentAttention = 0x40;
inline constexpr uint64_t kPlaySegmentAttention = 0x80;
// The attention flag of a changed block status: a camera that took a save range
// (P_SAVEFRMRANGE) raises it, and the server reads the blocks' ranges again (attention event 14).
inline constexpr uint64_t kBlockStatusAttention = 0x100000;
// The attention flags of the other settings a controller waits on after a set: the segment count
// (G_SEGCNT, event 2), a white balance being taken (R_WB "SET", event 5), the low-light mode
// (G_LOWLIGHT or R_LOWLIGHT, event 13), the sync mode (G_SYNCMODE, event 16), a driver update
// (L_UPDTDRV, event 17) and a reset of the recording settings (R_RESET, event 18). A camera
// raises each once it has taken the set, and the server then inquires what changed.
inline constexpr uint64_t kSegmentCountAttention = 0x20;
inline constexpr uint64_t kWhiteBalanceAttention = 0x100;
inline constexpr uint64_t kLowLightAttention = 0x40000;
inline constexpr uint64_t kSyncModeAttention = 0x400000;
inline constexpr uint64_t kDriverUpdateAttention = 0x800000;
inline constexpr uint64_t kResetAttention = 0x4000000;
// What the camera offers before a test sets its own: the recording shutters (G_SHUTLST, each a
// rate, "OPEN" first) and the one in use, and the black-balance state.
inline constexpr const char* kDefaultShutterList = "OPEN 1000 2000 4000 8000";
inline constexpr const char* kDefaultShutter = "1000";
inline constexpr const char* kDefaultBlackBalance = "None";
// The recording's trigger position (R_TSEL: START, CENTER, END or CUSTOM) and white balance
// (R_WB: AUTO, REG, SET or a colour temperature) of a camera that nobody has set up.
inline constexpr const char* kDefaultTriggerPosition = "START";
inline constexpr const char* kDefaultWhiteBalance = "AUTO";

// When the camera's recordings were made, as its blocks and the heads of its recording report it:
// the date (yymmdd) and the time of day.
inline constexpr const char* kRecordingDate = "240102";
inline constexpr const char* kRecordingTime = "03:04:05";
// A rotation text: the angle (0, 90, 180 or 270) and the mirroring (N none, V top-bottom, H
// left-right, B both); the one of a camera nobody has set up.
inline constexpr const char* kDefaultRotationAngle = "0";
inline constexpr const char* kDefaultRotationMirror = "N";

// The attention flag of a changed download-frame report (L_DLFRM): the server inquires it again
// and tells the program, whose camera window hands it to the control bar as save progress.
inline constexpr uint64_t kDownloadFrameAttention = 0x200;
// The attention flag of refreshed drive information: a camera told to refresh it (L_UPDTDRV)
// raises it, and the server reads L_DLFREE again and reports the end of that (attention event
// 17), which a controller waiting on the command waits for.
inline constexpr uint64_t kDriveInfoAttention = 0x800000;

// The drive plugged into the camera, which the camera saves its memory onto when told
// (L_DOWNLOAD): a folder of the test's or the user's, with a size. The save runs inside the
// camera, a few frames at a time; L_DLFRM reports "remaining total" (the frames still to save
// and the frames of the save; remaining 0 at the end, -1 when the save was stopped by L_STOP or
// L_MODE READY), L_SAVEFILE the name of the file being written. L_DLFREE answers the drive's
// free bytes and the frames that still fit, or the camera's error 14 (the drive is in use) or
// 15 (no drive detected), which the server reports as 114 and 115; L_DOWNLOAD is refused with
// them, or with 16 when the recording does not fit. A camera of several heads saves the
// recording of the head the command connection reaches. A stopped save removes the file it was
// writing: the drive holds whole recordings only.
enum class UsbDriveState { Ready, InUse, NotDetected };
struct UsbDrive {
  std::string folder;  // empty: no drive plugged in
  int64_t capacityBytes = int64_t{1} << 30;
  UsbDriveState state = UsbDriveState::Ready;
  int framesPerStep = 2;  // frames saved at each step of the save
  int stepMs = 40;        // time between two steps
};

// The 32 camera-order bytes of the time stamp the stand-in answers for a block and frame.
std::vector<uint8_t> TimeStampBytes(int block, long frame);

class TtCamera {
 public:
  TtCamera() = default;
  ~TtCamera();
  TtCamera(const TtCamera&) = delete;
  TtCamera& operator=(const TtCamera&) = delete;

  // Reads "ttcmd.csv" and "ttprm.csv" of the folder; false (with Error()) when it cannot.
  bool Load(const std::string& folder);
  const std::string& Error() const { return error_; }

  // The reply text to a command text (without the 32-byte packet header), or an empty text
  // when the camera does not answer.
  std::string Answer(const std::string& command, bool refuse);

  // A recording made of `frames` frames of `frameBytes` bytes: the block list and the sizes the
  // camera reports. Called by the mode machine (REC) and by tests.
  void Record(int frames);
  int Blocks() const;
  int64_t RecordingBytes() const;
  // The recorded file of the last recording (null before the first one or for 0 frames).
  std::shared_ptr<const std::vector<uint8_t>> Recording() const;
  // What a download (and a save onto the USB drive) gives now: the recording cut to the blocks'
  // save ranges (P_SAVEFRMRANGE), the recording itself while every save range is the block's
  // recorded range, as it is after each recording. DownloadFrames: the frames it holds.
  std::shared_ptr<const std::vector<uint8_t>> Download() const;
  // The same of head `head` (its first port): the head's own recording when the camera recorded
  // one per head, else the camera's.
  std::shared_ptr<const std::vector<uint8_t>> Download(int head) const;
  int64_t DownloadFrames() const;
  // Each block's recorded range and its save range.
  std::vector<FrameRange> RecordedRanges() const;
  std::vector<FrameRange> SaveRanges() const;
  // Records a WK-1 recording that the conversion engine develops (frame access serves it, and a
  // download fetches it); the recording and its layout.
  void RecordWk(const WkRecordingOptions& options);
  // Serves a recording laid out elsewhere (a QV recorded file described by the same record) as
  // the last recording, in the normal recording mode.
  void RecordBuilt(std::shared_ptr<const WkRecording> recording);
  std::shared_ptr<const WkRecording> WkRecordingData() const;

  // Values by command name (for tests and the recording-data side). A camera of several heads
  // keeps the recording and playback settings (R_ and P_ commands, less those the heads share)
  // once per head, and the command connection reaches the head last selected with L_CHP_CMD
  // (the first head of attentionHeads before any selection). Value without a head reads the
  // first head; SetValue without a head sets the value of every head.
  std::string Value(const std::string& name) const;
  std::string Value(int head, const std::string& name) const;
  void SetValue(const std::string& name, const std::vector<std::string>& pieces);
  // Sets one head's value of a command the heads keep each (the camera's own value otherwise).
  void SetValue(int head, const std::string& name, const std::vector<std::string>& pieces);
  // Whether the camera keeps the command's value once per head.
  static bool IsHeadCommand(const std::string& name);
  // The frame rate and size the camera records with, one for all its heads (the entry of its
  // frame-size list chosen with R_CFSZ): the rate and the size text, as "2000" and "32x24".
  std::pair<std::string, std::string> FrameRateAndSize() const;
  uint64_t Attention() const;
  void RaiseAttention(uint64_t bits);
  // The multiple-attention list (L_MCH_ATTENTIONS): one entry per head of `attentionHeads`, each
  // with the flags raised for it (read and cleared by the answer); with `invalidAttentionList`
  // the list is malformed.
  void RaiseHeadAttention(int head, uint64_t bits);
  // Commands of that name get no reply while the others are answered; an empty name answers
  // every command again.
  void LeaveUnanswered(const std::string& name);
  // Replies to commands of that name are held back (the command connection waits, as a slow
  // camera's does) until an empty name lets them go; a reply is held at most kLongestHold.
  void HoldReplies(const std::string& name);
  static constexpr std::chrono::seconds kLongestHold{60};
  // Commands of that name get the camera's error reply (category 'E' with the command's text),
  // the way a camera answers a command it cannot take now; the server reports it as error 406
  // for an inquiry and 405 for a set. An empty name answers them normally again.
  void AnswerWithError(const std::string& name);
  int ErrorReplies() const;  // error replies AnswerWithError has sent
  // The multiple-attention lists answered with more than one head: once two have gone out, the
  // server has read a list of every head of attentionHeads (its poll asks again only after it
  // took the answer).
  int MultiHeadListsServed() const { return multiHeadLists_.load(); }
  // The sets the camera was sent (known commands, taken or refused), in the order they came:
  // the head the command connection reached, the command and its values as they came (texts
  // without their quotes), the last kKeptSets of them. ClearSets forgets them.
  struct SetRequest {
    int head = 0;
    std::string name;
    std::vector<std::string> values;
  };
  std::vector<SetRequest> Sets() const;
  void ClearSets();
  static constexpr size_t kKeptSets = 4096;
  // Stops the camera was told (L_MODE READY, L_STOP): a download open when one comes ends.
  int Stops() const { return stops_.load(); }

  // The USB drive (see UsbDrive), changed at any time; a save that runs goes on with the new
  // pacing. UsbSaving: a save runs; UsbSavesFinished: saves that ended with every frame saved.
  void SetUsbDrive(const UsbDrive& drive);
  UsbDrive GetUsbDrive() const;
  bool UsbSaving() const;
  int UsbSavesFinished() const;
  // Ends a save that runs (as a stop would) and waits for it.
  void StopUsbSave();
  // Holds a save once it has saved `frames` frames (the save that runs and every later one)
  // until HoldUsbSave(-1) lets it go, a stop ends it, or kLongestHold has passed, so a test can
  // act while the save is surely still running. UsbSaveHeld: a save waits at the hold.
  void HoldUsbSave(long frames);
  bool UsbSaveHeld() const;

  // Answers of a device the camera relays (a remote-control pad) or of a behaviour put over the
  // tables: called for every known command before the tables answer it, with the camera's lock
  // held (it must not call back into the camera). True when it answered: `reply` then holds the
  // reply's pieces after the command number as they go out (texts in double quotes).
  using Relay = std::function<bool(const std::string& name, char type,
                                   const std::vector<std::string>& params,
                                   std::vector<std::string>& reply)>;
  Relay relay;  // set before the camera starts

  std::string deviceType = "wk3 ";
  std::vector<int> attentionHeads = {1};
  // The camera's ID, and the kind of the head at each head's first port (empty: a camera without
  // head ports). A camera with head ports records each head's picture of its own, each with the
  // head's recorder cells; another camera's frames carry its ID alone.
  uint16_t cameraId = 1;
  std::map<int, uint8_t> headKinds;
  // The recorder number (standin::RecorderNumber) of the frames of head `head`.
  uint32_t Recorder(int head) const;
  bool invalidAttentionList = false;
  // P_TMSDAT answers a stamp of 16 groups of four hexadecimal digits computed from its block and
  // frame (TimeStampBytes) on the QV cameras and for a WK recording (RecordWk), or with
  // `malformedStamps` a text that is no stamp; other WK answers carry zeros.
  bool malformedStamps = false;
  int frameWidth = 64, frameHeight = 48, frameBits = 8;
  // What Record makes; null: a WK recording (BuildRecording).
  RecordingBuilder recordingBuilder = nullptr;
  std::atomic<int> triggerFrames{30};  // the frames a recording started with REC holds
  int recordedFrames = 0;

 private:
  std::atomic<int> stops_{0};
  std::string Reply(const TtCommandRow& row, char type, int32_t seq,
                    const std::vector<std::string>& params);
  std::vector<std::pair<std::string, bool>> InquiryReply(TtCommandRow& row,
                                                         const std::vector<std::string>& args);
  void SetMode(const std::string& mode);
  // Called with the lock held after a frame-size set (R_CFSZ, R_IFSZC) was taken.
  void RaiseFrameSizeChangeLocked();
  // The black balance a set of G_BB starts: it ends at once, valid, and says so.
  void RunBlackBalanceLocked();
  // Raises attention flags in the camera's word and in the entry of each head it lists.
  void RaiseAttentionLocked(uint64_t bits);
  void RecordLocked(int frames);
  // The head the command connection reaches now, and a command's row as that head (or any head)
  // keeps it: a head's own copy of a per-head command, the camera's row of any other.
  int SelectedHeadLocked() const;
  std::string ValueLocked(int head, const std::string& name) const;
  TtCommandRow& RowLocked(TtCommandRow& row, int head);
  const TtCommandRow* RowLocked(const std::string& name, int head) const;
  // Sets a command's value in the camera's row and in every head's copy (a recording's values).
  void SetEveryHeadLocked(const std::string& name, const std::vector<std::string>& values);
  // Takes a new recording: its blocks' recorded ranges, whose save ranges start as the whole
  // block, and the size of one frame record (0: from the frame section).
  void TakeRecordingLocked(std::shared_ptr<const std::vector<uint8_t>> recording, std::vector<FrameRange> ranges,
                           uint32_t frameBytes);
  // A set of P_SAVEFRMRANGE ("block first last", block -1 for every block): false when the
  // text is no range or the recording cannot be cut.
  bool SetSaveRangeLocked(const std::vector<std::string>& params);
  // The USB drive's answers (called with the lock held; false when the command is not one of
  // the drive's).
  bool AnswerUsbLocked(const TtCommandRow& row, char type, const std::vector<std::string>& params,
                       std::vector<std::string>& reply);
  int64_t UsbFreeBytesLocked() const;
  int64_t BytesPerFrameLocked() const;
  // Of the head the command connection reaches: its own of a per-head map, else the camera's.
  std::shared_ptr<const std::vector<uint8_t>> HeadDataLocked(
      const std::map<int, std::shared_ptr<const std::vector<uint8_t>>>& byHead,
      const std::shared_ptr<const std::vector<uint8_t>>& camera) const;
  void UsbSaveLoop(std::shared_ptr<const std::vector<uint8_t>> data, std::string path, int frames);
  void SetDownloadFramesLocked(long remaining, long total);

  mutable std::mutex lock_;
  // The camera's rows; for a per-head command the value of a head nobody has set it on yet.
  std::map<std::string, TtCommandRow> rows_;
  // Each head's copies of the per-head commands it was reached with.
  std::map<int, std::map<std::string, TtCommandRow>> headRows_;
  std::string error_;
  uint64_t attention_ = 0;
  std::map<int, uint64_t> headAttention_;
  int blocks_ = 0;
  int currentSize_ = 1;
  std::shared_ptr<const std::vector<uint8_t>> recording_;
  // Of a camera with head ports, after Record: each head's recording and its cut to the save
  // ranges, by head; recording_ and download_ are its first head's.
  std::map<int, std::shared_ptr<const std::vector<uint8_t>>> headRecordings_, headDownloads_;
  std::shared_ptr<const WkRecording> wk_;
  std::vector<FrameRange> recordedRanges_, saveRanges_;
  uint32_t frameBytes_ = 0;
  std::shared_ptr<const std::vector<uint8_t>> download_;
  int64_t downloadFrames_ = 0;
  std::string unanswered_;
  std::string held_;
  std::condition_variable heldWake_;
  std::vector<SetRequest> sets_;
  std::string errorReplyName_;
  int errorReplies_ = 0;
  std::atomic<int> multiHeadLists_{0};
  UsbDrive usb_;
  bool usbSaving_ = false;
  bool usbStop_ = false;
  long usbHoldAt_ = -1;
  bool usbHeld_ = false;
  int usbFinished_ = 0;
  std::condition_variable usbWake_;
  std::thread usbSaver_;
};

}  // namespace v6cam
