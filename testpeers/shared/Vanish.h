#pragma once
// The moment a stand-in program's camera goes away (--vanish-after SECONDS): from then on it
// closes every connection and listening socket and answers nothing, not even the camera search,
// as a camera switched off or unplugged mid-way, while the program keeps running until it is
// interrupted.

#include <chrono>
#include <cstdlib>
#include <string>

namespace standin {

// The longest wait the switch takes: a day.
inline constexpr double kMostVanishSeconds = 86400;

class VanishClock {
 public:
  using Clock = std::chrono::steady_clock;

  // "SECONDS" (fractions allowed, 0 to a day) counted from now; false, the moment unchanged, for
  // another text.
  bool Set(const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !(seconds >= 0) || seconds > kMostVanishSeconds) return false;
    at_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    pending_ = true;
    return true;
  }
  // True once, the first time it is asked at or after the moment.
  bool Due(Clock::time_point now = Clock::now()) {
    if (!pending_ || now < at_) return false;
    pending_ = false;
    return true;
  }
  bool Pending() const { return pending_; }

 private:
  bool pending_ = false;
  Clock::time_point at_{};
};

}  // namespace standin
