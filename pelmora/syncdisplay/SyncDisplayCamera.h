#pragma once
// What the sync display asks of a camera member: its connection and state, whether its
// recording can be played back, its live image switched on (awaited) and off, and the stale
// live images a split-display camera delivers after a switch. The camera documents implement
// it; a camera-type member without it counts as a camera that is never ready.

#include <string>

namespace pelmora {

class ISyncDisplayCamera {
 public:
  virtual ~ISyncDisplayCamera() = default;
  virtual bool IsCameraConnected() = 0;
  // The camera state text ("READY", "VIEW", ...).
  virtual std::string GetStateString() = 0;
  // Not connected, or the camera holds no recorded data.
  virtual bool IsPlaybackUnavailable() = 0;
  // The live image on or off; with `wait` the switch waits for the first live image.
  virtual int SetPkvdLive(bool on, bool wait) = 0;
  // Whether the camera delivers stale live images after a switch that must be dropped.
  virtual bool NeedsLiveThinning() = 0;
  // Waits for and drops `count` live images, each awaited up to `timeoutMs`.
  virtual void DiscardLiveFrames(int timeoutMs, int count) = 0;
};

}  // namespace pelmora
