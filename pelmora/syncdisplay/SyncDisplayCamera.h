#pragma once
// What the sync display asks of a camera member: its connection and state, whether its
// recording can be played back, its live image switched on (awaited) and off, and the stale
// live images a split-display camera delivers after a switch. The camera documents implement
// it; a camera-type member without it counts as a camera that is never ready.

#include <string>

#include "common/FramePos.h"

namespace pelmora {

class ISyncDisplayCamera {
 public:
  virtual ~ISyncDisplayCamera() = default;
  virtual bool IsCameraConnected() = 0;
  // The camera state text ("READY", "VIEW", ...).
  virtual std::string GetStateString() = 0;
  // Not connected, or the camera holds no recorded data.
  virtual bool IsPlaybackUnavailable() = 0;
  // Moves the camera to a recorded frame and waits until its live image shows it (the camera's
  // way of reading a frame); 0 when the frame was not shown.
  virtual int ShowRecordedFrame(const FramePos& pos) = 0;
  // The live image on or off; with `wait` the switch waits for the first live image.
  virtual int SetPkvdLive(bool on, bool wait) = 0;
  // Whether the camera delivers stale live images after a switch that must be dropped.
  virtual bool NeedsLiveThinning() = 0;
  // Waits for and drops `count` live images, each awaited up to `timeoutMs`.
  virtual void DiscardLiveFrames(int timeoutMs, int count) = 0;
  // The camera plays its recording itself (its tick-master flag), not the computer.
  virtual bool IsTickMaster() = 0;
  // Marks the camera while the sync display's live refresh switches its live image on.
  virtual void SetSyncRefreshing(bool refreshing) = 0;
};

// Where the sync display writes what went wrong while it moved its members (the program's
// error log).
class ISyncErrorLog {
 public:
  virtual ~ISyncErrorLog() = default;
  virtual void Write(const std::string& text) = 0;
};

// The main frame's play buttons. A move of the members outside playback can pump messages (a
// camera member waits for its live image), so the buttons are locked until the move ends.
// Lock and Unlock come in pairs; an inner pair leaves the outer lock in place.
class ISyncPlayButtons {
 public:
  virtual ~ISyncPlayButtons() = default;
  // Disables the play buttons and remembers their states.
  virtual void Lock() = 0;
  // Gives the buttons back the states Lock found.
  virtual void Unlock() = 0;
};

}  // namespace pelmora
