#include "pelmora/camparam/LiveTimeMeasurement.h"

namespace pelmora {

int CLiveTimeMeasurement::AddStart(int32_t tick) {
  samples_.emplace_back(tick, 0);
  if (lastEnd_ == 0) lastEnd_ = tick;
  return static_cast<int>(samples_.size()) - 1;
}

int CLiveTimeMeasurement::SetEnd(int32_t tick, int index) {
  if (samples_.empty()) return 0;
  if (index >= 0 && static_cast<size_t>(index) < samples_.size()) samples_[static_cast<size_t>(index)].second = tick;
  return index;
}

uint32_t CLiveTimeMeasurement::AverageInterval() const {
  if (samples_.empty()) return 0;
  uint32_t sum = static_cast<uint32_t>(samples_[0].second) - static_cast<uint32_t>(lastEnd_);
  for (size_t i = 1; i < samples_.size(); ++i)
    sum += static_cast<uint32_t>(samples_[i].second) - static_cast<uint32_t>(samples_[i - 1].second);
  return sum / static_cast<uint32_t>(samples_.size());
}

uint32_t CLiveTimeMeasurement::AverageDuration() const {
  if (samples_.empty()) return 0;
  uint32_t sum = 0;
  for (const auto& [start, end] : samples_) sum += static_cast<uint32_t>(end) - static_cast<uint32_t>(start);
  return sum / static_cast<uint32_t>(samples_.size());
}

void CLiveTimeMeasurement::StartNextCycle() {
  lastEnd_ = samples_.empty() ? 0 : samples_.back().second;
  samples_.clear();
}

void CLiveTimeMeasurement::Reset() {
  lastEnd_ = 0;
  samples_.clear();
}

}  // namespace pelmora
