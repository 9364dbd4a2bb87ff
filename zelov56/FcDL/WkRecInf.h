#pragma once
// The timing table of a WK recording's information text: the recording mode, then one
// comma-separated line per characteristic frame, event or block with frame numbers, absolute
// date-times and times relative to the trigger. wkrecinf lists the recording as the camera
// holds it (recorded ranges, recorded frame numbers); wksaveinf what was saved or converted
// (save ranges, frame numbers at the conversion rate, blocks without saved frames left out).
//
// A builder borrows the block list and a frame information object bound to the same
// recording and moves that object's current frame; one builder makes one text.

#include <cstdint>
#include <string>

#include "zelov56/FcDL/WkFrmInfo.h"
#include "zelov56/IF2TT/BlockInfo.h"

namespace zelov56 {

class recinf {
 public:
  recinf(const WkGnBlks& blocks, WkFrmInfo& info) : blocks_(blocks), info_(info) {}
  virtual ~recinf() = default;
  recinf(const recinf&) = delete;
  recinf& operator=(const recinf&) = delete;

  // The table of a recording type (the effective mode): 3 to 5 Event, 6 to 8 Burst, 9 to 12
  // and 14 to 19 Multi-Trigger, 20 Linear, any other Normal.
  std::string MakeText(int type);
  // Only the header lines of that type.
  std::string MakeHeader(int type);

  virtual void MakeNormalText();
  virtual void MakeEventText();
  virtual void MakeBurstText();
  virtual void MakeMultiTriggerText();
  virtual void MakeLinearText();

  virtual std::pair<int32_t, int32_t> GetRange(int32_t block) const = 0;
  virtual int32_t GetFrameCount(int32_t block) const = 0;
  virtual int32_t ToTextFrame(int32_t frame, int32_t block) const = 0;
  virtual int32_t FromTextFrame(int32_t frame, int32_t block) const = 0;
  virtual std::pair<int32_t, int32_t> GetBlockRange(int32_t block) const { return GetRange(block); }
  virtual bool IsBlockIncluded(int32_t block) const = 0;
  virtual const std::vector<CWkTmsData>& GetEventStamps() const = 0;

  bool secondStamps = false;  // stamp kinds 3 and 4 for the top and bottom frames

 protected:
  struct Located {
    int32_t text = 0;    // the number printed
    int32_t frame = 0;   // the recorded frame computed
  };
  Located Top(int32_t first, int32_t block) const;
  Located Bottom(int32_t last, int32_t block) const;
  // Positions the frame information on (block, frame) with the stamps and computes it.
  void At(int32_t block, int32_t frame, const uint8_t* trigger, const uint8_t* stamp);
  void BlockLines(bool linear);

  const WkGnBlks& blocks_;
  WkFrmInfo& info_;
  std::string text_;

 private:
  bool eventForm_ = false;  // the Normal lines as the Event table's beginning (no T0 line yet)
  CamDateTime trigger_{};
  int64_t triggerOffset_ = 0;
};

class wkrecinf : public recinf {
 public:
  using recinf::recinf;
  std::pair<int32_t, int32_t> GetRange(int32_t block) const override { return blocks_.GetRecRange(block); }
  int32_t GetFrameCount(int32_t block) const override { return blocks_.GetRecFrameCount(block); }
  int32_t ToTextFrame(int32_t frame, int32_t) const override { return frame; }
  int32_t FromTextFrame(int32_t frame, int32_t) const override { return frame; }
  bool IsBlockIncluded(int32_t) const override { return true; }
  const std::vector<CWkTmsData>& GetEventStamps() const override { return blocks_.eventStamps; }
};

class wksaveinf : public wkrecinf {
 public:
  // `recordRate` the recording's frame rate, `convRate` the conversion rate (FcConvPps; 0 every
  // frame).
  wksaveinf(const WkGnBlks& blocks, WkFrmInfo& info, uint32_t recordRate, uint32_t convRate)
      : wkrecinf(blocks, info), rate_(static_cast<int32_t>(recordRate)), conv_(static_cast<int32_t>(convRate)) {}
  std::pair<int32_t, int32_t> GetRange(int32_t block) const override { return blocks_.GetSaveRange(block); }
  int32_t GetFrameCount(int32_t block) const override { return blocks_.GetSaveFrameCount(block); }
  int32_t ToTextFrame(int32_t frame, int32_t block) const override;
  int32_t FromTextFrame(int32_t frame, int32_t block) const override;
  bool IsBlockIncluded(int32_t block) const override { return blocks_.GetSaveFrameCount(block) > 0; }
  const std::vector<CWkTmsData>& GetEventStamps() const override { return blocks_.eventStamps2; }

 private:
  int32_t rate_;
  int32_t conv_;
};

}  // namespace zelov56
