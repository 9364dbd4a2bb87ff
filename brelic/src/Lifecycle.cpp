// The library context (shared by reference count), its board and the handle slots.
#include <cstring>
#include <map>
#include <new>

#include "brelic/src/Internal.h"

namespace brelic {
namespace {

std::unique_ptr<Context> g_context;
std::map<int32_t, std::unique_ptr<Handle>> g_handles;
int32_t g_nextContext = 1;
int32_t g_nextHandle = 0x10000;

// Releases everything a context took from the board and unloads the board library.
void releaseContext(Context& c) {
  for (ktrb_memory* block : {&c.fpnBlock, &c.inputBlock, &c.outputBlock})
    if (block->address) c.board.free(c.boardHandle, block);
  if (c.boardHandle) c.board.close(c.boardHandle);
  c.boardHandle = 0;
  c.board = BoardApi{};
  c.library.unload();
}

void initDefectList(Handle& h) {
  h.defects.assign(sizeof(sdp_defect_list) + kDefectCapacity * 4, 0);
  auto* list = reinterpret_cast<sdp_defect_list*>(h.defects.data());
  list->capacity = kDefectCapacity * 4;
  list->count = 0;
  list->first_offset = sizeof(sdp_defect_list);
}

}  // namespace

std::mutex& libraryMutex() {
  static std::mutex m;
  return m;
}

Context* liveContext() { return g_context.get(); }

Handle* findHandle(int32_t value) {
  std::lock_guard lock(libraryMutex());
  auto it = g_handles.find(value);
  return it == g_handles.end() ? nullptr : it->second.get();
}

}  // namespace brelic

using namespace brelic;

extern "C" {

BRELIC_API int32_t pcb_init(int32_t slots, const void* caller_data, const void* caller_value) {
  if (slots <= 0 || !caller_data) return kErrArg;
  std::lock_guard lock(libraryMutex());
  if (g_context) {
    ++g_context->refCount;
    return g_context->id;
  }
  std::unique_ptr<Context> c;
  try {
    c = std::make_unique<Context>();
  } catch (const std::bad_alloc&) {
    return kErrMemory;
  }
  if (const int32_t r = loadBoardLibrary(*c); r != 0) return r;
  c->boardHandle = c->board.open(0);
  if (c->boardHandle == 0) {
    releaseContext(*c);
    return PCB_ERR_BOARD_OPEN;
  }
  if (c->level == 512) {
    char revision[128] = {};
    if (c->board.getRevision(c->boardHandle, revision, sizeof revision) != 0) {
      releaseContext(*c);
      return PCB_ERR_BOARD_OPEN;
    }
  }
  try {
    c->slots.assign(static_cast<size_t>(slots), nullptr);
    c->boardLut.assign(KTRB_LUT_ENTRIES, 0);
  } catch (const std::bad_alloc&) {
    releaseContext(*c);
    return kErrMemory;
  }
  if (c->board.allocate(c->boardHandle, kFpnBlockSize, &c->fpnBlock) != 0 ||
      c->board.allocate(c->boardHandle, kInputBlockSize, &c->inputBlock) != 0 ||
      c->board.allocate(c->boardHandle, kOutputBlockSize, &c->outputBlock) != 0) {
    releaseContext(*c);
    return kErrMemory;
  }
  c->callerData = caller_data;
  c->refCount = 1;
  c->id = g_nextContext;
  g_nextContext = g_nextContext >= 0xffff ? 1 : g_nextContext + 1;
  g_context = std::move(c);
  return g_context->id;
}

BRELIC_API int32_t pcb_term(int32_t context) {
  if (context == 0) return kErrArg;
  std::lock_guard lock(libraryMutex());
  if (!g_context || g_context->id != context) return PCB_ERR_NO_CONTEXT;
  if (--g_context->refCount > 0) return 0;
  for (Handle*& slot : g_context->slots) {
    if (slot) g_handles.erase(slot->id);
    slot = nullptr;
  }
  releaseContext(*g_context);
  g_context.reset();
  return 0;
}

BRELIC_API int32_t pcb_open(int32_t context, int32_t device_code) {
  if (context == 0) return kErrArg;
  std::lock_guard lock(libraryMutex());
  Context* c = g_context.get();
  if (!c || c->id != context) return PCB_ERR_NO_CONTEXT;
  const DeviceType* type = findDeviceType(device_code);
  if (!type) return kErrDevice;
  std::unique_ptr<Handle> h;
  try {
    h = std::make_unique<Handle>();
    const size_t area = static_cast<size_t>(type->maxWidth) * type->maxHeight;
    h->fpn1.assign(area, 0);
    h->fpn2.assign(area, 512);
    h->luminance.assign(area, 0);
    initDefectList(*h);
  } catch (const std::bad_alloc&) {
    return kErrMemory;
  }
  size_t slot = 0;
  while (slot < c->slots.size() && c->slots[slot]) ++slot;
  if (slot == c->slots.size()) return kErrNoSlot;

  h->context = c->id;
  h->type = type;
  h->code = type->code;
  h->width = h->rectW = type->maxWidth;
  h->height = h->rectH = type->maxHeight;
  h->colorf = type->colorKind;
  h->alignment = type->code == 5 ? 1 : 0;
  if (type->code == 3 || type->code == 4) {
    h->kneeLevel = 207;
    h->pedestal = 15;
  }
  h->params = type->params;
  if (c->level == 512 && c->board.setAlignment(c->boardHandle, h->alignment) != 0)
    return PCB_ERR_BOARD_SETUP;
  h->id = g_nextHandle;
  g_nextHandle = g_nextHandle >= 0x7fff0000 ? 0x10000 : g_nextHandle + 1;
  c->slots[slot] = h.get();
  const int32_t id = h->id;
  g_handles[id] = std::move(h);
  return id;
}

BRELIC_API int32_t pcb_close(int32_t handle) {
  if (handle == 0) return kErrArg;
  std::lock_guard lock(libraryMutex());
  Context* c = g_context.get();
  if (!c) return PCB_ERR_NO_CONTEXT;
  auto it = g_handles.find(handle);
  if (it == g_handles.end()) return kErrNotHeld;
  bool held = false;
  for (Handle*& slot : c->slots)
    if (slot == it->second.get()) {
      slot = nullptr;
      held = true;
    }
  if (!held) return kErrNotHeld;
  if (c->current == handle) c->current = 0;
  g_handles.erase(it);
  return 0;
}

}  // extern "C"
