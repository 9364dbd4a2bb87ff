#pragma once
// The calling thread's error record, kept once for the whole process: the accessor lives only in
// the shared library tvx_com_error.so, which every program and server library that uses
// platform_com links, so a failure reported inside a server library reaches its caller whatever
// the compiler inlines.

#include <optional>

namespace platform::com {
struct ErrorRecord;
}

extern "C" __attribute__((visibility("default"))) std::optional<platform::com::ErrorRecord>*
tvx_com_thread_error_slot();
