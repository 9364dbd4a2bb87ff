#pragma once
// The quick-select table of the camera child frame: each per-camera control with its twin on
// the all-camera bar, the setting items it shows (recording item in VIEW, ARM and REC, the
// recording in memory otherwise) and its custom buttons.

#include <vector>

namespace pelmora {

enum class QuickSelectKind {
  Segment, FrameRate, FrameSize, Trigger, Shutter, LowLight, WhiteBalance, Chroma, Gain, Ae, Dres,
  BitDepth, RgbMatrix, Aoi, ImageTrigger, RecMethod,
};

struct QuickSelectRow {
  int control;           // per-camera bar
  int twin;              // all-camera bar (0: none)
  QuickSelectKind kind;
  int recItem;
  int playItem;
  int customCamera;      // custom button on the camera bar (0: none)
  int customCollective;  // on the all-camera bar
};

const std::vector<QuickSelectRow>& QuickSelectTable();
// The order in which UpdateAllQuickSelects refreshes the controls (2089 has no rule here).
const std::vector<int>& QuickSelectRefreshOrder();
// The row of a per-camera control or of its twin (collective then set), or null.
const QuickSelectRow* FindQuickSelect(int controlId, bool* collective);

}  // namespace pelmora
