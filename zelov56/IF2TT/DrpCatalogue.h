#pragma once
// What a camera family's parameter store holds and how its inquiry groups are marked: the ids of
// each group (all of them text entries), the ids each group operation turns off again after
// turning its group on, and the few store rules that differ between the families. The WK
// cameras' catalogue (378 entries) is built from the WK id table; the QV cameras' (234 entries)
// is listed as it stands.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zelov56 {

struct DrpCatalogue {
  // Text entries by group; the live settings 1801 to 1805 come after the live group.
  std::vector<int32_t> general, live, record, recordImage, play, playImage, extra;
  // Turned off after the group is turned on.
  std::vector<int32_t> generalOff, liveOff, recordOff, playOff;
  // Turned off by the settings operations.
  std::vector<int32_t> generalSettingsOff, liveSettingsOff;
  // Turned on by the block-count and block-status operations.
  std::vector<int32_t> blockCountIds, blockStatusIds;
  // The record group turns the frame-size id it does not inquire (R_IFSZ or R_NFSZ) off.
  bool recordClearsOtherSizeId = false;
  // A recording counts as burst by "BURST" in its method text alone (else "LINEAR" too).
  bool burstByBurstAlone = false;
  // Every piece of the file list (1566) clears its inquiry mark (else only the one that
  // completes the list).
  bool fileListPieceClearsMark = false;
  // Block states beyond COMP, ABORT, REC and ARM that count as a recorded block (3501).
  std::vector<std::string> extraRecordedStates;
  // A "MULTIM" recording method makes the block texts follow the current block whatever P_MTBLK
  // says (else only a P_MTBLK above 1 outside burst recordings does).
  bool multiBlockByMethod = true;
  // A refresh for a block below the block count that the block map lacks enters a default record
  // for it.
  bool refreshEntersBlock = false;
  // The camera also reports its blocks with nanosecond times (a second block map and its own
  // texts); without them only the one map's texts are kept.
  bool nanosecondBlocks = true;

  size_t EntryCount() const;

  static const DrpCatalogue& Wk();
  static const DrpCatalogue& Qv();
};

}  // namespace zelov56
