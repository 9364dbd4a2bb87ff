#pragma once
// The node's parameter catalogue: the last known value of every camera parameter the control
// knows (202 ids, each of its own kind and with its default), the node's recorded blocks with
// their recorded and play ranges, times and states, and the frame-size table. An id that is not
// in the catalogue does not exist for the node; entries are never removed.
//
// One recursive lock guards everything; Update holds it for the whole update and the block and
// frame-size operations take it again on the same thread. Every lookup hands out a copy made
// under the lock, so no reader holds an entry after the lock is released.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ulvolib/Utility/CLockSection.h"
#include "zeloax3/IF2TT/FszTable.h"
#include "zeloax3/IF2TT/SegmentInfo.h"
#include "zeloax3/IF2TT/ZeloFParam.h"

namespace zeloax3 {

class ZeloConnectParam;

class CDrpParameter {
 public:
  static constexpr std::size_t kEntryCount = 202;

  static constexpr std::int32_t kLiveId = 1021;
  static constexpr std::int32_t kLiveShownId = 1080;

  CDrpParameter();
  virtual ~CDrpParameter() = default;
  CDrpParameter(const CDrpParameter&) = delete;
  CDrpParameter& operator=(const CDrpParameter&) = delete;

  // A copy of the entry, made as CopyFrom makes it (a range is handed out as held, without the
  // copy test); ZeloParamError ("ZeloParamError", code 0) for an id not held. The two differ
  // only in the source line they report.
  ZeloFuncParam Find(std::int32_t id) const;
  ZeloFuncParam Lookup(std::int32_t id) const;
  // A copy of the entry into `value`; false when the id is not held.
  bool Get(std::int32_t id, ZeloFuncParam& value) const;
  bool Contains(std::int32_t id) const;

  // Stores a received or locally set value under the catalogue's rules for blocks, segments,
  // frame sizes and flag words; a value of an id not held is ignored. False when a fault
  // inside the update ended it (its description goes to the debugger output).
  bool Update(const ZeloFuncParam& value);

  // ---- inquiry passes ----
  // The inquire mark of an entry: status -1 (inquire in the next pass) when `on`, else 0.
  // ulvoException code 19 for an id not held.
  void SetInqEnable(std::int32_t id, bool on);
  // The node's network identity from its connection record: its address (1052), hardware
  // address (1053), loop number (1054), port and node names (1055, 1061) and number (1078).
  void SetNodeIdentity(const ZeloConnectParam& record);
  // The three markings of an inquiry pass. Each clears what the pass reads again and fills
  // `ids` with the catalogue's ids the pass inquires, in sending order; each answers true.
  // Full (an inquiry-all again, or the play inquiry of kind 0): the received tables and the
  // recorded blocks are cleared; every id but the fixed exceptions.
  bool PrepareFullInq(std::vector<std::int32_t>& ids);
  // Play: the recorded blocks are cleared; the frame-size choice (2029) and the play
  // parameters 3001 to 3099 but the exceptions.
  bool PreparePlayInq(std::vector<std::int32_t>& ids);
  // Segment count: the recorded blocks are cleared; the segment count (3040) alone.
  bool PrepareSegmentCountInq(std::vector<std::int32_t>& ids);
  // Live images of the node (1021) and their transfer (1080) on or off.
  void SetLiveOn() { SetFlag(kLiveId, true); }
  void SetLiveOff() { SetFlag(kLiveId, false); }
  void SetLiveShownOn() { SetFlag(kLiveShownId, true); }
  void SetLiveShownOff() { SetFlag(kLiveShownId, false); }
  // Empties what the catalogue builds from received values ahead of a full inquiry, which
  // reads them again: the frame-size row texts and the frame-size rows with their expected
  // count (the row count's reply starts a new table). The height selections, the current
  // choice and the device type stay; the recorded blocks are ClearBlockInfo's.
  void ClearReceivedTables();

  // ---- recorded blocks ----
  // True when at least as many blocks are held as the block count (3040) says.
  bool IsCompleteInqBlockInfo() const;
  // Empties the blocks (and with `events` the event texts) and resets their parameters.
  void ClearBlockInfo(bool events);
  // Burst flag clear, block count (3040) and segment count (3047) at least 2.
  bool IsMultiSegment() const;
  // Recomputes the recorded, play and time parameters of a block (-1: all blocks; a negative
  // block: the selected block 3044, unless the blocks are not used one by one). False when a
  // computed range was illegal: that range and what follows it are left as they were.
  bool RefreshBlockParams(std::int32_t block);
  // The three steps of the refresh; false when a computed range was illegal (the step stops).
  bool UpdateRecordedParams(std::int32_t block);
  bool UpdatePlayParams(std::int32_t block);
  void UpdateTimeList(std::int32_t block);
  std::string GetRecordedList() const;
  std::string GetPlayList() const;
  std::string GetTimeList() const;
  // Block -1: the range clipped to every block; another block: its play range as given
  // (nothing when the block is not held).
  void SetPlayRange(std::int32_t block, std::int32_t start, std::int32_t end);
  void SetPlayRangeAll(std::int32_t start, std::int32_t end);
  // 3018 and 3019 take the held block's recorded range.
  void SelectSegment(std::int32_t block);
  // A copy of a held block; false when it is not held.
  bool FindSegment(std::int32_t block, SegmentInfo& out) const;
  // True unless some recorded block is in one of the states COMP, ABORT, REC and ARM.
  bool AllBlocksIdle() const;
  std::size_t SegmentCount() const;
  bool Burst() const;

  // ---- frame sizes ----
  // The frame-size row for this size at the current rate, or -1.
  std::int32_t FrameSizeIndex(std::int32_t width, std::int32_t height);
  // The frame-size row chosen for a rate (it may select a height), or -1.
  std::int32_t FrameRateIndex(std::int32_t rate);
  // Runs `f` with the frame-size table under the lock.
  template <class F>
  auto WithFszTable(F&& f) {
    std::lock_guard guard(lock_);
    return f(fsz_);
  }

  // Classes of parameter ids (they read nothing of the catalogue):
  // the record set-up parameters (R_CFSZ, R_TSEL, R_TRG_VAL, R_ESTMODE, R_SEGCNT, R_MLTTRGMOD),
  static bool IsRecSetupParam(const ZeloFuncParam& value);
  // the recording and current parameters 2000 to 3999,
  static bool IsRecOrCurrentParam(const ZeloFuncParam& value);
  // the parameters of R_CFSZ,
  static bool IsCfszParam(const ZeloFuncParam& value);
  // the parameters of R_TSEL and R_TRG_VAL.
  static bool IsTriggerParam(const ZeloFuncParam& value);

 private:
  // A boolean entry's value, under the lock (status 0); nothing for an id not held.
  void SetFlag(std::int32_t id, bool on);
  // Lock held by the callers of these.
  ZeloFuncParam& Entry(std::int32_t id);
  const ZeloFuncParam& Entry(std::int32_t id) const;
  void Insert(const ZeloFuncParam& value);
  void Store(const ZeloFuncParam& value);
  void UpdateFrameSize(const ZeloFuncParam& value);
  void UpdateSegmentInfo(const ZeloFuncParam& value);
  void UpdateSegmentTime(const ZeloFuncParam& value);
  void UpdateBlockRangeEnd(const ZeloFuncParam& value);
  void UpdatePlayRange(const ZeloFuncParam& value);
  void UpdateFlagWord(const ZeloFuncParam& value, std::int32_t flagId);
  std::string List(bool play) const;
  // The ids held from `first` to `last`, without those in `left`.
  std::vector<std::int32_t> HeldIds(std::int32_t first, std::int32_t last,
                                    const std::vector<std::int32_t>& left) const;
  std::int32_t Selected() const;
  // Inside Update: an illegal computed range ends the update.
  static void Must(bool computed) {
    if (!computed) throw RangeL::illegal{};
  }

  mutable ulvo::CLockSection lock_{true};
  std::map<std::int32_t, ZeloFuncParam> entries_;
  std::map<std::uint32_t, std::string> fszTexts_;
  FszTable fsz_;
  std::map<std::int32_t, SegmentInfo> segments_;
  std::map<std::int32_t, std::string> events_;  // time texts of the event blocks
  bool burst_ = false;
};

}  // namespace zeloax3
