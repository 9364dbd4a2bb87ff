#include "platform/board/src/TestHooks.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/board/ktrb.h"

namespace platform::board {
namespace {

struct Hooks {
  std::mutex mutex;
  std::string failName;
  int failAfter = 0;
  bool recordOn = false;
  std::string log;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

bool namedInEnvironment(std::string_view function) {
  const char* list = std::getenv("TORMAVEX_KTRB_FAIL");
  if (!list) return false;
  std::string_view rest(list);
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (rest.substr(0, comma) == function) return true;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool injectedFailure(const char* function) {
  if (namedInEnvironment(function)) return true;
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  if (h.failName.empty() || h.failName != function) return false;
  if (h.failAfter > 0) {
    --h.failAfter;
    return false;
  }
  return true;
}

bool recording() {
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  return h.recordOn;
}

void record(const std::string& line) {
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  if (!h.recordOn) return;
  h.log += line;
  h.log += '\n';
}

}  // namespace platform::board

using platform::board::hooks;

extern "C" KTRB_API void ktrbTestFail(const char* function, int32_t after) {
  auto& h = hooks();
  std::lock_guard lock(h.mutex);
  h.failName = function ? function : "";
  h.failAfter = after < 0 ? 0 : after;
}

extern "C" KTRB_API void ktrbTestRecord(int32_t on) {
  auto& h = hooks();
  std::lock_guard lock(h.mutex);
  h.recordOn = on != 0;
}

extern "C" KTRB_API uint32_t ktrbTestLog(char* buffer, uint32_t size) {
  auto& h = hooks();
  std::lock_guard lock(h.mutex);
  const uint32_t length = static_cast<uint32_t>(h.log.size());
  if (buffer && size > length) std::memcpy(buffer, h.log.c_str(), length + 1);
  return length;
}

extern "C" KTRB_API void ktrbTestClearLog(void) {
  auto& h = hooks();
  std::lock_guard lock(h.mutex);
  h.log.clear();
}
