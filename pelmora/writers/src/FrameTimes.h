#pragma once
// The time of a frame for the remaining-time estimate when frames are written in bursts (frames
// coded on several threads are written together once the oldest has been awaited): the mean
// gap between the last frames written, as many as the window holds; the first frames' mean time
// since the start of the run.

#include <chrono>
#include <cstddef>
#include <deque>

namespace pelmora::detail {

class FrameTimes {
 public:
  using Clock = std::chrono::steady_clock;

  FrameTimes(size_t window, Clock::time_point start) : m_window(window < 1 ? 1 : window), m_times{start} {}

  // The time of the frame written at `now`, which is noted.
  Clock::duration Written(Clock::time_point now) {
    const Clock::duration time = (now - m_times.front()) / static_cast<long>(m_times.size());
    m_times.push_back(now);
    if (m_times.size() > m_window) m_times.pop_front();
    return time;
  }

 private:
  size_t m_window;
  std::deque<Clock::time_point> m_times;  // the start or the frames written last, oldest first
};

}  // namespace pelmora::detail
