// A library loaded at run time with its own copy of the thread code: it starts one thread on
// request and waits for its end.
#include <cstdint>

#include "ulvolib/Utility/MyThread.h"

namespace {

class Returns : public ulvo::MyThreadHandler {
 public:
  explicit Returns(std::uint32_t value) : value(value) {}
  std::uint32_t Run() override { return value; }
  const std::uint32_t value;
};

}  // namespace

// Runs a thread whose result is `value` and returns the thread's exit code, or
// ulvo::STILL_ACTIVE when the wait for its end failed.
extern "C" __attribute__((visibility("default"))) std::uint32_t ulvoFixtureRunThread(
    std::uint32_t value) {
  Returns handler(value);
  ulvo::MyThread thread(&handler, "Fixture");
  std::uint32_t code = ulvo::STILL_ACTIVE;
  if (ulvo::WaitForSingleObject(thread.handle, 10000) != ulvo::WAIT_OBJECT_0 ||
      !ulvo::GetExitCodeThread(thread.handle, &code)) {
    return ulvo::STILL_ACTIVE;
  }
  return code;
}
