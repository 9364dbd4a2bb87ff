#include "lkb/core/Playback.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lkb {
namespace {

// Single-precision times carry representation errors of far less than this share of a frame;
// a time that many frames past a boundary still belongs to the later frame.
constexpr double kFrameTolerance = 1e-3;

long long roundEvenWide(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -9.0e15, 9.0e15);
  return static_cast<long long>(std::nearbyint(v));
}

}  // namespace

float TimeBase::timeOf(long long index) const {
  if (frameRate <= 0) return 0;
  return static_cast<float>(static_cast<long double>(index + frameOffset) / frameRate);
}

int TimeBase::indexOf(double t) const {
  if (frameRate <= 0 || frameCount <= 0) return 0;
  const double frames = std::floor(static_cast<double>(frameRate) * t - frameOffset + kFrameTolerance);
  return static_cast<int>(std::clamp(frames, 0.0, static_cast<double>(frameCount - 1)));
}

int timerIntervalMs(double playSpeed) {
  if (!(playSpeed > 0)) playSpeed = 1;
  return static_cast<int>(std::max<long long>(1, roundEvenWide(1000.0 / playSpeed)));
}

void GlobalPlayback::updateRange(const std::vector<TimeBase>& windows) {
  if (windows.empty()) return;
  float start = std::numeric_limits<float>::max();
  float end = std::numeric_limits<float>::lowest();
  float step = 1000;
  for (const TimeBase& w : windows) {
    if (w.frameRate <= 0) continue;
    start = std::min(start, w.startTime());
    end = std::max(end, w.endTime());
    step = std::min(step, w.interval());
  }
  if (start > end) return;
  // Opening widens the range that was there; the step is taken afresh.
  start_ = std::min(start_, start);
  end_ = std::max(end_, end);
  step_ = step;
}

void GlobalPlayback::widenRange(float start, float end, float interval) {
  start_ = std::min(start_, start);
  end_ = std::max(end_, end);
  if (interval > 0) step_ = std::min(step_, interval);
}

BarRange GlobalPlayback::barRange() const {
  BarRange r;
  r.minimum = static_cast<int>(roundEvenWide(start_ / static_cast<double>(step_)));
  r.maximum = static_cast<int>(roundEvenWide(end_ / static_cast<double>(step_)));
  r.tickFrequency = (r.maximum - r.minimum) / 100;
  return r;
}

int GlobalPlayback::barPosition() const {
  return static_cast<int>(roundEvenWide(time_ / static_cast<double>(step_)));
}

void GlobalPlayback::setTime(float t) {
  busy_ = true;
  time_ = t;
  if (move_) move_(t);
  busy_ = false;
}

void GlobalPlayback::play(bool forward) {
  multiplier_ = 1;
  forward_ = forward;
  playing_ = true;
}

void GlobalPlayback::stop() {
  multiplier_ = 1;
  playing_ = false;
}

// Steps go along the bar's grid, so that many steps add up without drift.
void GlobalPlayback::stepForward() {
  multiplier_ = 1;
  moveBar(barPosition() + 1);
}

void GlobalPlayback::stepBackward() {
  multiplier_ = 1;
  moveBar(barPosition() - 1);
}

void GlobalPlayback::moveBar(int position) {
  setTime(static_cast<float>(static_cast<long double>(step_) * position));
}

void GlobalPlayback::setLoopIn() {
  loopIn_ = true;
  loopInTime_ = time_;
}

void GlobalPlayback::setLoopOut() {
  loopOut_ = true;
  loopOutTime_ = time_;
}

void GlobalPlayback::clearLoop() {
  loopIn_ = loopOut_ = false;
  loopInTime_ = loopOutTime_ = 0;
}

void GlobalPlayback::tick(int elapsedMs) {
  if (!playing_ || busy_) return;
  const long long position = barPosition() + (forward_ ? multiplier_ : -multiplier_);
  float t = static_cast<float>(static_cast<long double>(step_) * position);
  // Past the end on the bar's grid (single-precision steps times a position can land a hair
  // past the end time on its last frame).
  const BarRange range = barRange();
  const bool stopRequested = forward_ ? position > range.maximum : position < range.minimum;
  if (loopOn()) {
    if (forward_ && t > loopOutTime_) t = loopInTime_;
    else if (!forward_ && t < loopInTime_) t = loopOutTime_;
  }
  setTime(t);
  if (stopRequested) playing_ = false;
  if (skipFrames && timerInterval > 0 && elapsedMs > timerInterval / multiplier_)
    multiplier_ = static_cast<int>(std::max<long long>(1, roundEvenWide(double(elapsedMs) / timerInterval)));
}

}  // namespace lkb
