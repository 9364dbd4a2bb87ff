#include "pelmora/setdlg/FrameSpinProc.h"

#include <algorithm>

#include "pelmora/shell/StringTable.h"

namespace pelmora {

CFrameSpinProc::CFrameSpinProc(double minimum, double maximum, bool timeDisplay)
    : minimum_(minimum),
      maximum_(maximum),
      step_(timeDisplay ? 0.000001 : 1.0),
      format_(timeDisplay ? "%+.6lf" : "%.0lf"),
      timeDisplay_(timeDisplay) {}

std::string CFrameSpinProc::NextText(double value, int delta) {
  double v = value - step_ * delta;
  // An inverted range keeps the value at the minimum rather than failing the clamp.
  v = std::max(minimum_, std::min(v, std::max(minimum_, maximum_)));
  return FormatText(format_.c_str(), v);
}

void CFrameSpinProc::SetRange(const std::pair<double, double>& range) {
  minimum_ = range.first;
  maximum_ = range.second;
}

CFrameSpinProc2::CFrameSpinProc2(double minimumTime, double maximumTime, int rate,
                                 const IFrameTimeConverter* view)
    : CFrameSpinProc(minimumTime, maximumTime, false), rate_(rate), view_(view) {
  ApplyRange({minimumTime, maximumTime});
}

void CFrameSpinProc2::ApplyRange(const std::pair<double, double>& range) {
  if (!view_) return;
  firstFrame_ = view_->TimeToFrame(range.first * 1000.0, rate_);
  lastFrame_ = view_->TimeToFrame(range.second * 1000.0, rate_);
}

std::string CFrameSpinProc2::NextText(double value, int delta) {
  if (!view_) return FormatText("%+.6lf", value);
  int64_t f = static_cast<int64_t>(view_->TimeToFrame(value * 1000.0, rate_)) - delta;
  f = std::max<int64_t>(firstFrame_, std::min<int64_t>(f, std::max(firstFrame_, lastFrame_)));
  return FormatText("%+.6lf", view_->FrameToTime(static_cast<int32_t>(f), rate_) / 1000.0);
}

}  // namespace pelmora
