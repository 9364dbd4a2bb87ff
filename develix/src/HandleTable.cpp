// Contexts and handles are handed out as 32-bit values: a 15-bit generation and a 16-bit index
// into this table. A value that was closed, or never issued, no longer resolves.
#include <mutex>
#include <vector>

#include "develix/src/Handle.h"

namespace develix {
namespace {

enum class Kind : uint8_t { Free, Context, Handle };

struct Entry {
    void* object = nullptr;
    Kind kind = Kind::Free;
    uint16_t generation = 0;
};

struct Table {
    std::mutex mutex;
    std::vector<Entry> entries;
    std::vector<uint32_t> freeList;
};

Table& table() {
    static Table t;
    return t;
}

constexpr uint32_t kMaxEntries = 0xffff;

int32_t add(Kind kind, void* object) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        if (t.entries.size() >= kMaxEntries) return 0;
        t.entries.emplace_back();
        index = static_cast<uint32_t>(t.entries.size() - 1);
    }
    Entry& e = t.entries[index];
    e.generation = static_cast<uint16_t>((e.generation % 0x7fff) + 1);  // 1..0x7fff
    e.object = object;
    e.kind = kind;
    return static_cast<int32_t>((static_cast<uint32_t>(e.generation) << 16) | (index + 1));
}

void* find(int32_t value, Kind kind) {
    if (value <= 0) return nullptr;
    const uint32_t index = (static_cast<uint32_t>(value) & 0xffff) - 1;
    const uint16_t generation = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (index >= t.entries.size()) return nullptr;
    const Entry& e = t.entries[index];
    if (e.kind != kind || e.generation != generation) return nullptr;
    return e.object;
}

}  // namespace

int32_t registerContext(sdc_context* ctx) { return add(Kind::Context, ctx); }
int32_t registerHandle(sdp_handle* h) { return add(Kind::Handle, h); }
sdc_context* findContext(int32_t value) {
    return static_cast<sdc_context*>(find(value, Kind::Context));
}
sdp_handle* findHandle(int32_t value) { return static_cast<sdp_handle*>(find(value, Kind::Handle)); }

void unregister(int32_t value) {
    if (value <= 0) return;
    const uint32_t index = (static_cast<uint32_t>(value) & 0xffff) - 1;
    const uint16_t generation = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    Table& t = table();
    std::lock_guard lock(t.mutex);
    if (index >= t.entries.size()) return;
    Entry& e = t.entries[index];
    if (e.kind == Kind::Free || e.generation != generation) return;
    e.object = nullptr;
    e.kind = Kind::Free;
    t.freeList.push_back(index);
}

}  // namespace develix
