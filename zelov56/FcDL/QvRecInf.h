#pragma once
// The timing table of a QV recording's information text: the recording mode, then one
// comma-separated line per characteristic frame, event or block with frame numbers, absolute
// date-times and times relative to the block's reference. qvrecinf lists the recording as the
// camera recorded it (range A, recorded frame numbers); qvsaveinf what was downloaded or
// converted (the download ranges, frame numbers at the conversion rate, blocks without frames
// left out). Record modes 3 to 5 give the event table, 6 to 8 the burst table, 9 to 12 the
// multi-trigger table and any other the normal one.
//
// A builder borrows the block list and a frame information object bound to the same recording
// and moves that object's current frame; one builder makes one text.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zelov56/FcDL/QvFrmInfo.h"
#include "zelov56/FcDL/QvGnBlks.h"

namespace zelov56 {

class qvrecinf {
 public:
  // `stampSelector` picks the kind of the per-block stamps (0 kind A, 1 kind B).
  qvrecinf(const QvGnBlks& blocks, QvFrameInfo& info, uint8_t stampSelector = 0)
      : blocks_(blocks), info_(info), selector_(stampSelector) {}
  virtual ~qvrecinf() = default;
  qvrecinf(const qvrecinf&) = delete;
  qvrecinf& operator=(const qvrecinf&) = delete;

  // The whole table of a record mode, or only its header lines.
  std::string MakeText(int recordMode);
  std::string MakeHeader(int recordMode);

  virtual void MakeNormalText();
  virtual void MakeEventText();
  virtual void MakeBurstText();
  virtual void MakeMultiTriggerText();

  virtual std::pair<int32_t, int32_t> BlockRange(int32_t block) const { return blocks_.RangeA(block); }
  virtual int32_t FrameCount(int32_t block) const { return blocks_.CountA(block); }
  virtual int32_t ToOutput(int32_t frame, int32_t) const { return frame; }
  virtual int32_t ToRecorded(int32_t frame, int32_t) const { return frame; }
  virtual const std::vector<CQvTmsData>& EventStamps() const { return blocks_.eventStampsA; }
  virtual bool IsBlockIncluded(int32_t) const { return true; }

 protected:
  struct Located {
    int32_t output = 0;    // the number printed
    int32_t recorded = 0;  // the recorded frame it stands for
  };
  // A first frame: raised by one when its output number maps back before it.
  Located First(int32_t frame, int32_t block) const;
  Located Last(int32_t frame, int32_t block) const;
  // Moves the frame information to (block, frame) with the stamps and computes it.
  void At(int32_t block, int32_t frame, const uint8_t* trigger, const uint8_t* stamp);
  void NormalLines(bool eventForm);

  const QvGnBlks& blocks_;
  QvFrameInfo& info_;
  uint8_t selector_ = 0;
  std::string text_;
};

class qvsaveinf : public qvrecinf {
 public:
  // `recordRate` the recording's frame rate, `convRate` the conversion rate (0 every frame).
  qvsaveinf(const QvGnBlks& blocks, QvFrameInfo& info, uint32_t recordRate, uint32_t convRate,
            uint8_t stampSelector = 1)
      : qvrecinf(blocks, info, stampSelector),
        rate_(static_cast<int32_t>(recordRate)),
        conv_(static_cast<int32_t>(convRate)) {}

  std::pair<int32_t, int32_t> BlockRange(int32_t block) const override { return blocks_.RecordedRange(block); }
  int32_t FrameCount(int32_t block) const override { return blocks_.RecordedCount(block); }
  int32_t ToOutput(int32_t frame, int32_t block) const override;
  int32_t ToRecorded(int32_t frame, int32_t block) const override;
  const std::vector<CQvTmsData>& EventStamps() const override { return blocks_.eventStampsB; }
  bool IsBlockIncluded(int32_t block) const override { return FrameCount(block) != 0; }

 private:
  int32_t rate_;
  int32_t conv_;
};

}  // namespace zelov56
