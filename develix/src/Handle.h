// Library context, development handle and the table that maps their 32-bit values to objects.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "develix/Develix.h"
#include "develix/src/DeviceTable.h"
#include "develix/src/ToneCurve.h"

namespace develix {

constexpr int32_t kErrArg = SDP_ERR_ARG;
constexpr int32_t kErrMemory = SDP_ERR_MEMORY;
constexpr int32_t kErrNoSlot = SDP_ERR_NO_SLOT;
constexpr int32_t kErrDevice = SDP_ERR_DEVICE;
constexpr int32_t kErrNotHeld = SDP_ERR_NOT_HELD;
constexpr int32_t kErrRange = SDP_ERR_RANGE;
constexpr int32_t kErrValue = SDP_ERR_VALUE;
constexpr int32_t kErrBitmap = SDP_ERR_BITMAP;

// A working plane: signed 16-bit samples with the bias +128, row stride = width.
struct sdp_plane {
    int32_t width = 0;
    int32_t height = 0;
    int16_t* samples = nullptr;

    int16_t* row(int y) const { return samples + static_cast<std::ptrdiff_t>(y) * width; }
    int16_t& at(int y, int x) const { return samples[static_cast<std::ptrdiff_t>(y) * width + x]; }
};

struct sdp_handle;

struct sdc_context {
    const void* callerData = nullptr;
    const sdp_device_type* table = nullptr;
    const void* callerValue = nullptr;
    int32_t slots = 0;
    std::vector<int32_t> slotTable;  // handle values; 0 = empty slot
};

// Storage of the rows frames flow through: on 64-byte boundaries, as the vector unit's loads
// and stores are wide, so that a development's speed does not depend on where the heap put
// its buffers.
template <typename T>
struct LineAligned {
    using value_type = T;
    static constexpr std::align_val_t kAlign{64};
    LineAligned() = default;
    template <typename U>
    LineAligned(const LineAligned<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kAlign); }
    template <typename U>
    bool operator==(const LineAligned<U>&) const { return true; }
};
template <typename T>
using RowVector = std::vector<T, LineAligned<T>>;

// The row pipeline's rings (rows of the widest padded row each) and the rows of its last stages.
constexpr int kRingCount = 16;
constexpr int kRingRows = 16;
constexpr int kRowCount = 8;
// Scratch rows of 32-bit values: kRowBufRows rows of the widest padded row and some more.
constexpr int kRowBufRows = 50;
constexpr int kRowBufExtra = 8192;

// The rows one thread of a development works in: the pipeline's rings, its integer scratch
// rows and the rows of its last stages (the handle's own, or those of an extra band thread).
struct WorkRows {
    int16_t* ringStore = nullptr;
    int32_t* rowBuf = nullptr;
    int16_t* rowStore = nullptr;
    std::ptrdiff_t ringStride = 0;
};

// The rows of a further thread developing bands of a frame, sized as the handle's own.
struct BandStore {
    RowVector<int16_t> ringStore;
    RowVector<int32_t> rowBuf;
    RowVector<int16_t> rowStore;
};

// One defect entry in reference-frame coordinates.
struct DefectEntry {
    uint16_t x;
    uint16_t y;
};

struct sdp_handle {
    int32_t id = 0;
    int32_t owner = 0;  // context value
    int32_t code = 0;
    int32_t maxWidth = 0, maxHeight = 0;
    DeviceParams p;  // private copy of the device type's parameters

    // Settings.
    int32_t width = 0, height = 0;
    int32_t depth = 10;
    int32_t gain = 128;  // 128, 256, 512 for 0, 6, 12 dB
    int32_t brightness = 0;
    int32_t contrast = 128;
    double gamma = 0.7;
    int32_t knee = 1;
    int32_t rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    int32_t btype = 2;
    int32_t hLpfSw = 3;
    int32_t dres = 0;
    int32_t lut = 4;
    int32_t customDmin = 0, customDmax = 1023, customGamma = 100;
    int32_t dresCustom[3] = {0, 0, 0};
    int32_t interpolateType = 0;
    int32_t binningType = 0;
    std::array<uint8_t, 512> dspParam{};
    std::array<uint8_t, 788> linearprm{};
    std::vector<uint16_t> lutdat;  // 4096 entries of room
    int32_t lutdatCount = 0;

    // Defect list in the exported layout: 16-byte header, then entries; and one class per entry.
    std::vector<uint16_t> defectList;
    std::vector<int32_t> defectClass;
    bool classesPending = true;

    // Work area, carved into planes at each development (the white-balance measurement
    // develops whole planes; a frame development passes its rows through the rings).
    RowVector<int16_t> work;
    RowVector<int16_t> lumStore;   // the separate luminance plane
    RowVector<int32_t> rowBuf;     // integer scratch rows
    RowVector<int16_t> ringStore;  // the rings of the row pipeline
    std::ptrdiff_t ringStride = 0;  // elements per ring row
    RowVector<int16_t> rowStore;   // rows of the last stages
    std::vector<std::unique_ptr<BandStore>> bandStores;  // threads 1 .. n - 1 of a banded development
    std::vector<int32_t> defectOrder, defectColumn, defectRowStart;  // defects by plane row
    sdp_plane R, G, B, fourth, lum, scratch;
    uint16_t* tone = nullptr;
    int32_t toneSize = 0;
    ToneCache toneCache;  // the table of the last settings the tone table was built for
    int32_t outLo = 0, outHi = 255;
    uint16_t* histogram = nullptr;

    sdp_defect_list* defectHeader() { return reinterpret_cast<sdp_defect_list*>(defectList.data()); }
    DefectEntry* defectEntries() { return reinterpret_cast<DefectEntry*>(defectList.data() + 8); }
    int defectCount() { return defectHeader()->count; }
    int kind() const { return p.colorf; }
    // The rows of development thread `participant` (0: the handle's own); null when a band
    // thread's rows cannot be allocated.
    bool workRows(int participant, WorkRows& out);
    bool eightBitForm() const { return btype == 2 || btype == 3 || btype == 5; }
};

// Maps 32-bit values to live objects; stale or foreign values resolve to null.
int32_t registerContext(sdc_context* ctx);
int32_t registerHandle(sdp_handle* h);
sdc_context* findContext(int32_t value);
sdp_handle* findHandle(int32_t value);
void unregister(int32_t value);

// Allocates every buffer of a handle for its device type; false when memory is short.
bool allocateBuffers(sdp_handle& h);
// Frees a handle: drops it from the table and deletes it.
void destroyHandle(sdp_handle* h);

}  // namespace develix
