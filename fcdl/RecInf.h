#pragma once
// The recording-mode line and the frame/time list of a recording in normal, event, burst or
// multi-trigger mode: one row per characteristic frame or block with frame numbers, absolute
// date-times and times relative to the trigger.
//
// jdrecinf lists each block's recorded range with recorded frame numbers (the recorded-file
// information text); jdsaveinf lists the transferred range of the blocks that transfer frames,
// numbered as output frames under the pass rate (the output information text). Both borrow the
// block list and a frame information object bound to the same recording, whose position they
// move; one object makes one text.

#include <cstdint>
#include <string>

#include "fcdl/FrameInfo.h"
#include "fcdl/GnBlks.h"
#include "fcdl/RecordingTime.h"

namespace fcdl {

class recinf {
 public:
  static constexpr const char* ModeLineNormal = "Recording Mode: Normal\n";
  static constexpr const char* ModeLineEvent = "Recording Mode: Event\n";
  static constexpr const char* ModeLineBurst = "Recording Mode: Burst\n";
  static constexpr const char* ModeLineMultiTrigger = "Recording Mode: Multi-Trigger\n";

  recinf(const JdGnBlks& blocks, CFInfo& info) : blocks_(blocks), info_(info) {}
  virtual ~recinf() = default;
  recinf(const recinf&) = delete;
  recinf& operator=(const recinf&) = delete;

  // Builds the text for the recording mode: 1 event, 2 burst, 3 and 4 multi-trigger, any
  // other value normal.
  std::string MakeList(int mode);

  virtual void NormalList();
  virtual void EventList();
  virtual void BurstList();
  virtual void MultiTriggerList();
  void NormalHeading();
  void EventHeading();
  virtual void BurstHeading();
  virtual void MultiTriggerHeading();

  // Per block: its range, its frame count, the frame numbering, whether it has a row.
  virtual void BlockRange(int block, int32_t& first, int32_t& last) const = 0;
  virtual int64_t BlockFrames(int block) const = 0;
  virtual int64_t ToOutputFrame(int64_t frame, int block) const = 0;
  virtual int64_t ToRecordedFrame(int64_t output, int block) const = 0;
  virtual void BlockRangeJd(int block, int32_t& first, int32_t& last) const { BlockRange(block, first, last); }
  virtual bool IsBlockListed(int block) const = 0;

  // A block row of the burst list: block (0-based), top and bottom output numbers and relative
  // times, the block's trigger date-time B, A the top frame's date-time, T block 0's trigger.
  virtual std::string BurstRow(int block, int64_t top, int64_t topTime, int64_t bottom, int64_t bottomTime,
                               const TimeRecord& B, const TimeRecord& A, const TimeRecord& T) const;
  // A block row of the multi-trigger list: Z the date-time of the block's frame 0, R its
  // reference date-time.
  virtual std::string MultiTriggerRow(int block, int64_t top, int64_t topTime, int64_t bottom,
                                      int64_t bottomTime, const TimeRecord& B, const TimeRecord& T,
                                      const TimeRecord& Z, const TimeRecord& R) const;

  const std::string& Text() const { return text_; }

 protected:
  struct Located {
    int64_t output = 0;    // the number printed
    int64_t recorded = 0;  // the frame whose times are printed
  };
  // The first output frame at or after `first`, and the output frame of `last`.
  Located LocateFirst(int32_t first, int block) const;
  // The Top Frame and Bottom Frame rows of block 0 (normal and event lists).
  void TopAndBottomRows();
  Located LocateLast(int32_t last, int block) const;
  // Moves the frame information to the frame and works its times out.
  void At(int block, int64_t frame);
  std::string FrameRow(const char* field, int64_t output);

  const JdGnBlks& blocks_;
  CFInfo& info_;
  std::string text_;
};

// Recorded ranges, recorded frame numbers, every block listed.
class jdrecinf : public recinf {
 public:
  using recinf::recinf;
  void BlockRange(int block, int32_t& first, int32_t& last) const override;
  int64_t BlockFrames(int block) const override;
  int64_t ToOutputFrame(int64_t frame, int) const override { return frame; }
  int64_t ToRecordedFrame(int64_t output, int) const override { return output; }
  bool IsBlockListed(int) const override { return true; }
};

// Transferred ranges, output frame numbers at the pass rate, blocks with transferred frames.
class jdsaveinf : public recinf {
 public:
  // `rate` is the recording's frame rate, `passRate` FcConvPps.
  jdsaveinf(const JdGnBlks& blocks, CFInfo& info, int32_t rate, uint32_t passRate)
      : recinf(blocks, info), rate_(rate), passRate_(static_cast<int32_t>(passRate > INT32_MAX ? 0 : passRate)) {}
  void BlockRange(int block, int32_t& first, int32_t& last) const override;
  int64_t BlockFrames(int block) const override;
  int64_t ToOutputFrame(int64_t frame, int block) const override;
  int64_t ToRecordedFrame(int64_t output, int block) const override;
  bool IsBlockListed(int block) const override;

 private:
  int32_t rate_;
  int32_t passRate_;
};

}  // namespace fcdl
