#pragma once
// The command side of the V3 camera stand-in: it answers tt command texts from the command and
// parameter tables the control reads (ttcmd.csv and ttprm.csv), keeps the value of every
// command so that a set is seen by the next inquiry, serves the frame-size rows and the block
// records of its recording, and refuses when switched to.
//
// Beside the columns the control reads, the parameter file tells the stand-in how a command's
// reply is laid out: column 8 of a row names its reply slot ("r<slot>N" for a number, "r<slot>T"
// for a text) and column 15 the slot's first value. A set parameter with a slot stores its
// value there; rows with no form at all are slots of the reply only. Written on its own, from
// the protocol description: it shares no code with the control it serves.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace v3cam {

// How the camera refuses every command: not, with an "@ERR" result, or with an error reply.
enum TtRefusal : int { kTtAnswer = 0, kTtErrResult = 1, kTtErrorReply = 2 };

class TtCamera {
 public:
  struct Slot {
    bool number = false;
    std::string value;
  };
  struct Command {
    std::string name;
    char category = ' ';
    int code = 0;
    bool setting = false, execution = false, notification = false, inquiry = false;
    std::vector<int> setSlots;  // the slot of each set parameter in position order (-1 none)
    std::vector<Slot> reply;
  };
  // A frame-size row: index, rate, the two texts, width, height.
  struct FrameSize {
    int index, rate;
    std::string rateText, sizeText;
    int width, height;
  };
  // A recorded block.
  struct Block {
    int number, recordedStart, recordedEnd, playStart, playEnd;
    std::string date, time, state;
  };

  explicit TtCamera(std::string deviceType = "jdt4");

  // The image intensifier's operating figures in its status record (L_IISTATUS2), by field:
  // the warning and protection levels, the state, the auto shutdown, the hours of use since
  // the operation began and in all, and the count of protection operations.
  static std::vector<std::pair<int, std::string>> IiStatusFigures() {
    return {{19, "80"}, {20, "95"}, {38, "READY"}, {46, "ON"}, {47, "12"}, {48, "3456"}, {49, "2"}};
  }

  // Reads ttcmd.csv and ttprm.csv of the folder; false (with Error()) when it cannot.
  bool Load(const std::string& folder);
  const std::string& Error() const { return error_; }
  bool Loaded() const;

  // The answer to a command text ("<length> 'C' 'T' <sequence> <n> \"NAME\" <code> ..."), in
  // the form the control's writer uses: the length of the text, a blank and the text.
  std::string Answer(const std::string& command, int refusal = kTtAnswer);
  // A notification of a command with its current values.
  std::string Notification(const std::string& name);

  // Notices the camera raised since the last call, oldest first: a changed parameter, a mode
  // change, the end of a recording (a new block, then "REC_END" and "READY") or of a play (its
  // positions P_CURFN, then "PLAY_END" and "READY").
  std::vector<std::string> TakeNotices();
  // The debug console: a command line set with L_RDBG_SEND is run, and what the console prints
  // goes back as L_RDBG_RECV notifications, ahead of the answer to the set. The console knows
  // "ver" (device type and version), "mode" (the mode word) and "echo <text>"; anything else
  // prints "unknown command: <word>". Every answer ends with the prompt "> ", which has no line
  // end. The output printed since the last call, in notifications of at most `chunk` bytes
  // (0: the whole output in one; never more than kConsoleChunkMax).
  static constexpr std::size_t kConsoleChunkMax = 512;
  std::vector<std::string> TakeConsoleNotices(std::size_t chunk = 0);
  // The camera's mode word (READY, VIEW, ARM, REC, PLAY, ...).
  std::string Mode() const;
  // Mode changes are answered as done but the camera keeps its mode and announces nothing.
  void SetHoldMode(bool hold) { holdMode_ = hold; }

  // Stores a value in a command's reply slot (the camera's own state: sizes, counters).
  void SetValue(const std::string& name, std::size_t slot, const std::string& value);
  // The camera changes mode by itself and announces it.
  void EnterMode(const std::string& mode);
  // The recorded blocks in the camera's memory, and the blocks a recording (REC) leaves there in
  // their place: the recording the camera serves (empty: every REC adds a block of 100 frames
  // after the last one instead).
  void SetBlocks(std::vector<Block> blocks);
  void SetRecordedBlocks(std::vector<Block> blocks);
  // The recordings of the memory segments, the first segment's first: a move to another
  // segment (G_CURSEG) makes its recording the blocks reported and the blocks a recording
  // leaves. Empty: the segments share the blocks above.
  void SetSegmentBlocks(std::vector<std::vector<Block>> segments);

  // The current values of a command's reply (for tests and the program).
  std::vector<std::string> Values(const std::string& name) const;
  const std::vector<FrameSize>& FrameSizes() const { return frameSizes_; }
  // The recording frame size chosen (R_CFSZ).
  FrameSize CurrentFrameSize() const;
  // The bytes of the frames the blocks' play ranges hold, at the playback frame size with ten
  // bits a pixel.
  std::uint64_t PlayRangeBytes() const;
  const std::vector<Block>& Blocks() const { return blocks_; }
  // A copy of the blocks taken under the camera's lock, for another thread than the commands'.
  std::vector<Block> BlocksNow() const;

 private:
  std::string Reply(const Command& c, char type, const std::string& sequence,
                    const std::vector<std::string>& pieces) const;
  std::vector<std::string> InquiryPieces(const Command& c, const std::vector<std::string>& args);
  bool SetSpecial(const Command& c, const std::vector<std::string>& args, std::string& failure);
  std::vector<std::string> FrameSizePieces(int index) const;

  mutable std::mutex lock_;
  std::map<std::string, Command> commands_;
  std::string error_;
  std::string deviceType_;
  std::vector<FrameSize> frameSizes_;
  std::vector<Block> blocks_;
  std::vector<Block> recordedBlocks_;
  std::vector<std::vector<Block>> segmentBlocks_;
  // The blocks of the segment `segment` (1 the first) become the camera's.
  void EnterSegment(int segment);
  int currentSize_ = 2;      // R_CFSZ
  int playbackSize_ = 2;     // P_CFSZ
  int selectedBlock_ = 0;    // P_SEGMENT_INFO
  // The block the last P_PLAYFRMRANGE set named (-1: none since the blocks were replaced);
  // a play range inquiry without a block number answers it.
  int playBlock_ = -1;
  // The held block of that number, or null.
  Block* FindBlock(int number);
  // The play block, else the selected block, else the first; null when nothing is recorded.
  const Block* PlayBlock();
  std::vector<std::string> notices_;
  std::string console_;  // debug console output not yet taken
  std::atomic<bool> holdMode_{false};
  // What the debug console prints for one command line.
  std::string RunConsole(const std::string& line) const;
  // The play position notices of a play of the selected block: its first, middle and last frame.
  void AnnouncePlayFrames();
  // Mode changes and what they record; false when the set is no mode change.
  bool SetMode(Command& c, const std::vector<std::string>& args);
  std::string NoticeOf(const Command& c, const std::vector<std::string>& pieces) const;
};

}  // namespace v3cam
