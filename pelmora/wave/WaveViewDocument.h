#pragma once
// What the waveform views need of the document they show: its kind, its position and how to
// move it. The document side implements it (the waveform document, and every document with a
// waveform pane); the views never reach the document otherwise.

#include <cstdint>
#include <optional>
#include <string>

#include "common/FramePos.h"

namespace pelmora {

class CWaveDataSet;

// A data set as a view shows it, with the colour of the frame drawn around its graph.
struct WaveEntry {
  CWaveDataSet* data = nullptr;
  std::uint32_t colour = 0;
};

class IWaveViewDocument {
 public:
  virtual ~IWaveViewDocument() = default;
  virtual int DocType() const = 0;
  // Whether the document shows frames (a recording); the waveform document has none.
  virtual bool HasFrames() const = 0;
  virtual FramePos CurrentPos() const = 0;
  // The time of a position in ms.
  virtual double PositionTime(const FramePos& pos) const = 0;
  // The frame at a time in ms, not before the document's first frame.
  virtual std::int32_t FrameAtTime(double milliseconds) const = 0;
  virtual bool IsPlaying() const = 0;
  virtual int FrameDisplayMode() const { return 0; }
  // Camera documents: whether it is one, and its state text ("READY", "PLAY", ...).
  virtual bool IsCameraDocument() const { return false; }
  virtual std::string CameraStateText() const { return {}; }
  // 1 while the frames drive playback, 0 while the waveform does.
  virtual int TickSource() const { return 1; }
  // Whether the graphs get a frame in their entry's colour.
  virtual bool DrawsGraphFrames() const { return false; }
  // Asks the child frame to show the frame.
  virtual void JumpToFrame(std::int16_t block, std::int32_t frame) = 0;
};

// Whether a waveform view follows the document's position: thumbnail documents (type 9) never;
// camera documents of type 1 only in READY, PLAY or LOOP; of type 6 only while not playing and
// neither in PLAY nor LOOP; other documents always.
bool WaveViewFollowsDocument(const IWaveViewDocument& document);

// The time in ms a view that follows a document without frames moves to for the position `pos`:
// the time set aside for the next update (taken), else the position's time. None when the view
// does not follow the document, or when the time it shows (`shownMs`) already falls on the
// position's frame.
std::optional<double> WaveViewTimeToFollow(const IWaveViewDocument& document, const FramePos& pos,
                                           std::optional<double>& pendingTime, std::optional<double> shownMs);

}  // namespace pelmora
