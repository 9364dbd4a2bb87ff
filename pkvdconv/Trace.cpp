#include "pkvdconv/Trace.h"

#include <atomic>

namespace pkvdconv {

namespace {
std::atomic<TraceSink> gSink{nullptr};
}  // namespace

void SetTraceSink(TraceSink sink) { gSink.store(sink); }

void Trace(const std::string& text) {
  if (TraceSink sink = gSink.load()) sink(text);
}

}  // namespace pkvdconv
