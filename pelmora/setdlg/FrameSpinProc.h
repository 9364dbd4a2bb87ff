#pragma once
// Spin-step strategies of the range and frame-position dialogs: each spin button of such a
// dialog owns one and asks it for the text of the next value of its edit field. The up arrow
// gives a delta of -1, which moves the value up by one step.

#include <cstdint>
#include <string>
#include <utility>

namespace pelmora {

// Converts between times in milliseconds and frame numbers at a rate (the document's view).
class IFrameTimeConverter {
 public:
  virtual ~IFrameTimeConverter() = default;
  virtual int32_t TimeToFrame(double ms, int rate) const = 0;
  virtual double FrameToTime(int32_t frame, int rate) const = 0;
};

class CFrameSpinProc {
 public:
  // Frames: step 1 and "%.0lf"; time display: step 0.000001 (seconds) and "%+.6lf".
  CFrameSpinProc(double minimum, double maximum, bool timeDisplay);
  virtual ~CFrameSpinProc() = default;

  // The value moved against the delta by one step, clamped into the range, as text.
  virtual std::string NextText(double value, int delta);
  virtual void SetRange(const std::pair<double, double>& range);
  virtual std::string GetFormat() const { return format_; }

  double Minimum() const { return minimum_; }
  double Maximum() const { return maximum_; }
  double Step() const { return step_; }

 protected:
  double minimum_;
  double maximum_;
  double step_;
  std::string format_;
  bool timeDisplay_;
};

// Steps a time in seconds frame by frame at a recording rate.
class CFrameSpinProc2 : public CFrameSpinProc {
 public:
  CFrameSpinProc2(double minimumTime, double maximumTime, int rate, const IFrameTimeConverter* view);

  std::string NextText(double value, int delta) override;
  // The frame bounds of a time range (seconds); the base's range stays as constructed.
  void SetRange(const std::pair<double, double>& range) override { ApplyRange(range); }
  std::string GetFormat() const override { return "%+.6lf"; }
  virtual void ApplyRange(const std::pair<double, double>& range);

  int32_t FirstFrame() const { return firstFrame_; }
  int32_t LastFrame() const { return lastFrame_; }

 private:
  int rate_;
  int32_t firstFrame_ = 0;
  int32_t lastFrame_ = 0;
  const IFrameTimeConverter* view_;  // not owned
};

}  // namespace pelmora
