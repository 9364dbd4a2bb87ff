#pragma once
// Time bases of the video windows and the program-wide playback on one time axis: the range
// and step of the playback bar, stepping, the timer tick with loop and stop, and the skip
// multiplier. The windows are reached through a callback that moves them to a time.

#include <functional>
#include <vector>

namespace lkb {

// Frame i of a window lies at (i + FrameOffset) / FrameRate seconds.
struct TimeBase {
  int frameRate = 0;
  int frameOffset = 0;
  int frameCount = 0;

  float interval() const { return frameRate > 0 ? 1.0f / frameRate : 0.0f; }
  float timeOf(long long index) const;
  float startTime() const { return timeOf(0); }
  float endTime() const { return timeOf(frameCount); }
  // The frame whose display interval holds t, clamped to the recorded frames.
  int indexOf(double t) const;
};

struct BarRange {
  int minimum = 0;
  int maximum = 0;
  int tickFrequency = 0;
};

inline constexpr int kDefaultTimerIntervalMs = 40;
// The playback timer's interval for a play speed in frames per second (a speed ≤ 0 counts 1).
int timerIntervalMs(double playSpeed);

class GlobalPlayback {
 public:
  using MoveWindows = std::function<void(float time)>;
  explicit GlobalPlayback(MoveWindows moveWindows) : move_(std::move(moveWindows)) {}

  // After an open: range and step over all open windows afresh, widened by the old range.
  void updateRange(const std::vector<TimeBase>& windows);
  // A frame-rate change in one window widens the range and may lower the step.
  void widenRange(float start, float end, float interval);

  float time() const { return time_; }
  float step() const { return step_; }
  float startTime() const { return start_; }
  float endTime() const { return end_; }
  BarRange barRange() const;
  int barPosition() const;
  bool playing() const { return playing_; }
  int skipMultiplier() const { return multiplier_; }

  void setTime(float t);
  void play(bool forward);
  void stop();
  void stepForward();
  void stepBackward();
  void moveBar(int position);
  void rewind() { setTime(start_); }

  void setLoopIn();
  void setLoopOut();
  void clearLoop();
  bool loopOn() const { return loopIn_ && loopOut_; }

  bool skipFrames = false;
  int timerInterval = kDefaultTimerIntervalMs;
  // Switching skipping off plays every frame again from the next tick on.
  void setSkipFrames(bool on) {
    skipFrames = on;
    if (!on) multiplier_ = 1;
  }

  // One timer tick; `elapsedMs` is how long the previous update took (for skip frames).
  void tick(int elapsedMs = 0);

 private:
  MoveWindows move_;
  float time_ = 0;
  float start_ = 0;
  float end_ = 0;
  float step_ = 1000;
  bool playing_ = false;
  bool forward_ = true;
  bool busy_ = false;
  int multiplier_ = 1;
  bool loopIn_ = false;
  bool loopOut_ = false;
  float loopInTime_ = 0;
  float loopOutTime_ = 0;
};

}  // namespace lkb
