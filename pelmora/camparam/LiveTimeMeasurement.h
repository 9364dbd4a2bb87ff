#pragma once
// Timing of a camera document's live display: the tick (ms) at which each live frame was
// requested and the tick at which it arrived, per cycle of frames. The averages are unsigned
// 32-bit divisions. Used on the user-interface thread only; not copied.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace pelmora {

class CLiveTimeMeasurement {
 public:
  CLiveTimeMeasurement() = default;
  virtual ~CLiveTimeMeasurement() = default;
  CLiveTimeMeasurement(const CLiveTimeMeasurement&) = delete;
  CLiveTimeMeasurement& operator=(const CLiveTimeMeasurement&) = delete;

  // Appends (tick, 0) and returns its index; the first request also sets lastEnd while it is 0.
  int AddStart(int32_t tick);
  // Stores the arrival of request `index` and returns index; 0 (nothing changed) for an empty
  // list; an index beyond the list changes nothing.
  int SetEnd(int32_t tick, int index);
  // Mean spacing of the arrivals counted from lastEnd; 0 for an empty list.
  uint32_t AverageInterval() const;
  // Mean of arrival minus request; 0 for an empty list.
  uint32_t AverageDuration() const;
  // lastEnd becomes the last arrival (0 for an empty list); the list is emptied.
  void StartNextCycle();
  void Reset();

  size_t Count() const { return samples_.size(); }
  int32_t LastEnd() const { return lastEnd_; }

 private:
  std::vector<std::pair<int32_t, int32_t>> samples_;  // (start, end)
  int32_t lastEnd_ = 0;
};

}  // namespace pelmora
