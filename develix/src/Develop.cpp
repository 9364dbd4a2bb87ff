// Frame development: sdp_sd2dib and sdp_sd2rgb.
#include <cstring>

#include "develix/src/Colour.h"
#include "develix/src/Handle.h"
#include "develix/src/Pipeline.h"

namespace develix {
namespace {

int32_t readI32(const void* p, int offset) {
    int32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + offset, sizeof v);
    return v;
}

// Devices 3 and 4 deliver their pixels three places to the right.
bool shiftsRows(const sdp_handle& h) { return h.code == 3 || h.code == 4; }

// A 24-bit DIB, bottom-up, rows padded to four bytes.
class DibRows : public DevelopedRows {
public:
    DibRows(uint8_t* bits, int w, int ht, bool shift)
        : bits_(bits), ht_(ht), stride_((3 * w + 3) & ~3), shift_(shift) {}
    void row(int j, const uint16_t* r, const uint16_t* g, const uint16_t* b, const uint16_t*, int n) override {
        uint8_t* out = dibBytes(j);
        writeDibRow(r, g, b, out, n, stride_);
        if (shift_) shiftRowLeft3(out, n, 3);
    }
    uint8_t* dibBytes(int j) override { return bits_ + static_cast<std::ptrdiff_t>(ht_ - 1 - j) * stride_; }
    void dibRowWritten(int j, int n) override {
        uint8_t* out = dibBytes(j);
        std::memset(out + 3 * n, 0, static_cast<std::size_t>(stride_ - 3 * n));
        if (shift_) shiftRowLeft3(out, n, 3);
    }
    bool rowsFromAnyThread() const override { return true; }

private:
    uint8_t* bits_;
    int ht_;
    int stride_;
    bool shift_;
};

// The packed forms 3 to 6, top-down without padding.
class PackedRows : public DevelopedRows {
public:
    PackedRows(void* out, int form, bool shift) : out_(static_cast<uint8_t*>(out)), form_(form), shift_(shift) {}
    void row(int j, const uint16_t* r, const uint16_t* g, const uint16_t* b, const uint16_t* lum, int n) override {
        const int pixelBytes = form_ == 3 ? 1 : form_ == 4 ? 2 : form_ == 5 ? 3 : 6;
        uint8_t* out = out_ + static_cast<std::ptrdiff_t>(j) * n * pixelBytes;
        writePackedRow(form_, r, g, b, lum, out, n);
        if (shift_) shiftRowLeft3(out, n, pixelBytes);
    }
    bool rowsFromAnyThread() const override { return true; }

private:
    uint8_t* out_;
    int form_;
    bool shift_;
};

// A frame size set after the rectangle may leave the rectangle outside the frame; such a
// rectangle cannot be developed.
bool frameDevelopable(const sdp_handle& h) {
    return h.width > 0 && h.height > 0 && int64_t{h.rectX} + h.rectW <= h.width && int64_t{h.rectY} + h.rectH <= h.height;
}

}  // namespace
}  // namespace develix

using namespace develix;

extern "C" {

int32_t sdp_sd2dib(int32_t handle, const uint16_t* raw, const void* bitmap_header, void* bits) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !bitmap_header || !bits) return kErrArg;
    const int32_t bw = readI32(bitmap_header, 4), bh = readI32(bitmap_header, 8);
    const bool binning = h->binningType == 1 || h->binningType == 2;
    const int32_t ew = binning ? h->rectW / 2 : h->rectW, eh = binning ? h->rectH / 2 : h->rectH;
    if (bw != ew || bh != eh || (binning && (bw * 2 != h->rectW || bh * 2 != h->rectH))) return kErrBitmap;
    if (!frameDevelopable(*h)) return kErrRange;
    DibRows rows(static_cast<uint8_t*>(bits), bw, bh, shiftsRows(*h));
    return developRows(*h, raw, bw, bh, rows);
}

int32_t sdp_sd2rgb(int32_t handle, const uint16_t* raw, void* out) {
    sdp_handle* h = findHandle(handle);
    if (!h || !raw || !out) return kErrArg;
    if (h->btype == 2) {
        uint8_t header[40] = {};
        const int32_t size = 40, w = h->rectW, ht = h->rectH;
        const int16_t planes = 1, bitCount = 24;
        std::memcpy(header, &size, 4);
        std::memcpy(header + 4, &w, 4);
        std::memcpy(header + 8, &ht, 4);
        std::memcpy(header + 12, &planes, 2);
        std::memcpy(header + 14, &bitCount, 2);
        return sdp_sd2dib(handle, raw, header, out);
    }
    const bool binning = h->binningType == 1 || h->binningType == 2;
    if (binning && ((h->rectW & 1) || (h->rectH & 1))) return kErrBitmap;
    const int w = binning ? h->rectW / 2 : h->rectW, ht = binning ? h->rectH / 2 : h->rectH;
    if (!frameDevelopable(*h)) return kErrRange;
    PackedRows rows(out, h->btype, shiftsRows(*h));
    return developRows(*h, raw, w, ht, rows);
}

}  // extern "C"
