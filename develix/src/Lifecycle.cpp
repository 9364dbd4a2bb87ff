// Library context and handle lifecycle.
#include <algorithm>
#include <memory>
#include <new>

#include "develix/src/Handle.h"

namespace develix {

bool allocateBuffers(sdp_handle& h) {
    const std::size_t wp = static_cast<std::size_t>(h.maxWidth) + 2 * h.p.borderX;
    const std::size_t hp = static_cast<std::size_t>(h.maxHeight) + 2 * h.p.borderY;
    try {
        // Three colour planes, the fourth plane and a four-row scratch plane, then the tone table
        // and the histogram: W' x (H' + 1) x 8 + 0x6000 bytes.
        h.work.assign((wp * (hp + 1) * 8 + 0x6000) / sizeof(int16_t), 0);
        h.lumStore.assign(wp * hp, 0);
        h.rowBuf.assign(wp * kRowBufRows + kRowBufExtra, 0);
        h.ringStride = static_cast<std::ptrdiff_t>((wp + 31) & ~std::size_t{31});
        h.ringStore.assign(static_cast<std::size_t>(h.ringStride) * kRingCount * kRingRows, 0);
        h.rowStore.assign(static_cast<std::size_t>(h.ringStride) * kRowCount, 0);
        h.bandStores.clear();
        h.defectRowStart.assign(hp + 2, 0);
        h.lutdat.assign(4096, 0);
        h.defectList.assign((16 + 4096) / 2, 0);
        h.defectClass.assign(40960 / 4, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    sdp_defect_list* hdr = h.defectHeader();
    hdr->capacity = 4096;
    hdr->count = 0;
    hdr->first_offset = 16;
    h.defectClass[0] = -1;
    h.classesPending = true;
    return true;
}

bool sdp_handle::workRows(int participant, WorkRows& out) {
    out.ringStride = ringStride;
    if (participant == 0) {
        out.ringStore = ringStore.data();
        out.rowBuf = rowBuf.data();
        out.rowStore = rowStore.data();
        return true;
    }
    try {
        if (bandStores.size() < static_cast<std::size_t>(participant)) bandStores.resize(static_cast<std::size_t>(participant));
        std::unique_ptr<BandStore>& s = bandStores[static_cast<std::size_t>(participant) - 1];
        if (!s) {
            auto fresh = std::make_unique<BandStore>();
            fresh->ringStore.assign(ringStore.size(), 0);
            fresh->rowBuf.assign(rowBuf.size(), 0);
            fresh->rowStore.assign(rowStore.size(), 0);
            s = std::move(fresh);
        }
        out.ringStore = s->ringStore.data();
        out.rowBuf = s->rowBuf.data();
        out.rowStore = s->rowStore.data();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void destroyHandle(sdp_handle* h) {
    unregister(h->id);
    delete h;
}

}  // namespace develix

using namespace develix;

extern "C" {

int32_t sdc_init(int32_t slots, const void* caller_data, const void* caller_value) {
    if (slots <= 0 || caller_data == nullptr) return kErrArg;
    sdc_context* ctx = new (std::nothrow) sdc_context;
    if (!ctx) return kErrMemory;
    try {
        ctx->slotTable.assign(static_cast<std::size_t>(slots), 0);
    } catch (const std::bad_alloc&) {
        delete ctx;
        return kErrMemory;
    }
    ctx->callerData = caller_data;
    ctx->table = deviceTable();
    ctx->callerValue = caller_value;
    ctx->slots = slots;
    const int32_t value = registerContext(ctx);
    if (value == 0) {
        delete ctx;
        return kErrMemory;
    }
    return value;
}

int32_t sdc_term(int32_t context) {
    sdc_context* ctx = findContext(context);
    if (!ctx) return kErrArg;
    for (int32_t& slot : ctx->slotTable) {
        if (sdp_handle* h = findHandle(slot)) destroyHandle(h);
        slot = 0;
    }
    unregister(context);
    delete ctx;
    return 0;
}

int32_t sdp_open(int32_t context, int32_t device_code) {
    sdc_context* ctx = findContext(context);
    if (!ctx) return kErrArg;
    const sdp_device_type* type = findDeviceType(device_code);
    if (!type) return kErrDevice;

    sdp_handle* h = new (std::nothrow) sdp_handle;
    if (!h) return kErrMemory;
    h->owner = context;
    h->code = type->code;
    h->maxWidth = type->maxWidth;
    h->maxHeight = type->maxHeight;
    h->width = type->maxWidth;
    h->height = type->maxHeight;
    h->p = type->params;
    h->rectX = type->rectX;
    h->rectY = type->rectY;
    h->rectW = type->rectW;
    h->rectH = type->rectH;
    if (!allocateBuffers(*h)) {
        delete h;
        return kErrMemory;
    }
    auto slot = std::find(ctx->slotTable.begin(), ctx->slotTable.end(), 0);
    if (slot == ctx->slotTable.end()) {
        delete h;
        return kErrNoSlot;
    }
    h->id = registerHandle(h);
    if (h->id == 0) {
        delete h;
        return kErrMemory;
    }
    *slot = h->id;
    h->interpolateType = 0;
    h->binningType = 0;
    h->hLpfSw = 3;
    return h->id;
}

int32_t sdp_close(int32_t handle) {
    if (handle == 0) return kErrArg;
    sdp_handle* h = findHandle(handle);
    if (!h) return kErrNotHeld;
    sdc_context* ctx = findContext(h->owner);
    if (!ctx) return kErrNotHeld;
    auto slot = std::find(ctx->slotTable.begin(), ctx->slotTable.end(), handle);
    if (slot == ctx->slotTable.end()) return kErrNotHeld;
    *slot = 0;
    destroyHandle(h);
    return 0;
}

int32_t sdc_cs(void) { return 0; }
int32_t sdc_ref(int32_t) { return 1; }

const char* TormavexVersion(void) { return "1.3.2.0"; }

}  // extern "C"

CDevelix::CDevelix() = default;
CDevelix& CDevelix::operator=(const CDevelix&) { return *this; }
