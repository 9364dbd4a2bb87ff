#pragma once
// Waiting in a test for a state, with a bound: never for a while.

#include <chrono>
#include <thread>
#include <utility>

namespace standin::testing {

// Waits until `done` holds or the bound has passed, running `step` (the test's event pump, or a
// short pause) between the looks; whether it holds.
template <class Done, class Step>
bool WaitUntil(Done&& done, std::chrono::milliseconds bound, Step&& step) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
  }
  return true;
}

// The same for a state other threads bring about: a 5 ms pause between the looks.
template <class Done>
bool WaitUntil(Done&& done, std::chrono::milliseconds bound) {
  return WaitUntil(std::forward<Done>(done), bound, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
}

}  // namespace standin::testing
