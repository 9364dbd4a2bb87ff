#pragma once
// The frame strategies of a QV download with conversion, beside the standard one
// (StFcQVstandard): each takes the whole frame records of a data reply (a record split over two
// replies is completed first) and converts them with the QV converter's second-data and
// alternative-data arguments.
//
//   StFcT3compati      frame f with the next record as second data (none for a block's last
//                      frame); the last record of a reply waits for the next reply's first.
//   StFcKHedStandard   K-HED heads send one record more per block: the block's first record is
//                      only kept; frame f is converted from record f + 1 with record f as
//                      alternative data (the stamp belongs to the earlier record).
//   StFcKHedT3compati  as StFcKHedStandard, with record f + 1 also as second data.
// Previews: after every preview-interval converted frames (T3compati: every frame taken).

#include <cstdint>
#include <memory>
#include <vector>

#include "zelov56/FcDL/FcDlState.h"

namespace zelov56 {

class QvPkvFc;
class QvPkvHed;
class QvFrameInfo;

// Which strategy a recording takes.
enum class QvFrameStrategy { kStandard, kT3compati, kKHedStandard, kKHedT3compati };

// K-HED when the play section's format word is above 5999, its record mode is not a burst mode
// (6 to 8), the camera version is 0x13C00 or later and its frame mode (low four bits of the
// mode word) is not 1, 2 or 3; T3-compatible forms when the recording's per-frame stamps are
// usable with timing mode 1 below 1000 frames per second and the play mode flag.
QvFrameStrategy ChooseQvFrameStrategy(const QvPkvHed& header, const QvFrameInfo& info);

// The strategies' shared walk: the frame counters, thinning, previews and the block change.
class StFcQvRecords : public StFcQVstandard {
 public:
  explicit StFcQvRecords(QvPkvFc& converter) : qv_(converter) {}
  int32_t ConvertPacket(CImc* imc, FcFramesRecord& frames, ZeloBdpParam* reply, const uint8_t* data,
                        size_t length) override;
  // Records the camera sends for the frames to convert (the K-HED heads add one per block).
  virtual int32_t RecordsToFetch(const FcFramesRecord& frames) const { return frames.total; }

 protected:
  virtual void Record(CImc* imc, FcFramesRecord& f, const uint8_t* record, int32_t& result) = 0;
  // Converts the current frame (if the thinning keeps it) and moves on; `countAll` counts the
  // preview steps over every frame taken, else over converted frames.
  void Convert(CImc* imc, FcFramesRecord& f, const uint8_t* data, const uint8_t* second, const uint8_t* alternative,
               bool countAll, int32_t& result);
  // The frame counters after a frame; false once every frame is done.
  bool Advance(FcFramesRecord& f, int32_t frameBefore);

  QvPkvFc& qv_;
};

class StFcT3compati : public StFcQvRecords {
 public:
  using StFcQvRecords::StFcQvRecords;
  bool Pending() const { return pending_; }

 protected:
  void Record(CImc* imc, FcFramesRecord& f, const uint8_t* record, int32_t& result) override;

 private:
  std::vector<uint8_t> held_;
  bool pending_ = false;
};

class StFcKHedStandard : public StFcQvRecords {
 public:
  StFcKHedStandard(QvPkvFc& converter, bool secondToo = false) : StFcQvRecords(converter), secondToo_(secondToo) {}
  int32_t RecordsToFetch(const FcFramesRecord& frames) const override;

 protected:
  void Record(CImc* imc, FcFramesRecord& f, const uint8_t* record, int32_t& result) override;

 private:
  std::vector<uint8_t> previous_;
  bool headTaken_ = false;
  const bool secondToo_;
};

class StFcKHedT3compati : public StFcKHedStandard {
 public:
  explicit StFcKHedT3compati(QvPkvFc& converter) : StFcKHedStandard(converter, true) {}
};

// The strategy object of a choice (null for the standard one, which the state holds).
std::unique_ptr<StFcQvRecords> MakeQvFrameStrategy(QvFrameStrategy which, QvPkvFc& converter);

}  // namespace zelov56
