// The settings of a development handle: getters and setters with their ranges.
#include <algorithm>
#include <cstring>
#include <new>

#include "develix/src/Handle.h"

using namespace develix;

namespace {

constexpr double kGammaValues[5] = {1.0, 0, 0.7, 0, 0.45};

bool isFourColourType(const sdp_handle& h) { return h.code == 3 || h.code == 4; }

int16_t readI16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Loads the four-colour offsets of a gain step (0, 6, 12 dB) from the processing parameters.
bool loadFourColourOffsets(sdp_handle& h, int db) {
    int record;
    switch (db) {
        case 0: record = 80; break;
        case 6: record = 96; break;
        case 12: record = 112; break;
        default: return false;
    }
    for (int c = 0; c < 3; ++c) h.p.fourOffs[c] = readI16(&h.dspParam[record + 2 * (c + 1)]) / 4;
    return true;
}

// Each minimum must stay below its maximum, else the measurement could not converge.
bool limitPairsValid(const uint16_t (&w)[6]) {
    return w[0] < w[1] && w[2] < w[3] && w[4] < w[5];
}

}  // namespace

#define HANDLE_OR_FAIL                    \
    sdp_handle* h = findHandle(handle);   \
    if (!h) return kErrArg

extern "C" {

int32_t sdp_get_width(int32_t handle) { HANDLE_OR_FAIL; return h->width; }
int32_t sdp_get_height(int32_t handle) { HANDLE_OR_FAIL; return h->height; }

int32_t sdp_set_fsize(int32_t handle, int32_t width, int32_t height) {
    HANDLE_OR_FAIL;
    if (width < 0 || height < 0 || width > h->maxWidth || height > h->maxHeight) return kErrRange;
    h->width = width;
    h->height = height;
    return 0;
}

int32_t sdp_get_depth(int32_t handle) { HANDLE_OR_FAIL; return h->depth; }

int32_t sdp_set_depth(int32_t handle, int32_t depth) {
    HANDLE_OR_FAIL;
    if (depth != 10 && depth != 12) return kErrArg;
    h->depth = depth;
    h->customDmax = depth == 10 ? 1096 : 4000;
    return depth;
}

int32_t sdp_get_rgbgain(int32_t handle, int32_t gains[3]) {
    HANDLE_OR_FAIL;
    if (!gains) return kErrArg;
    for (int c = 0; c < 3; ++c) gains[c] = static_cast<int32_t>(static_cast<uint32_t>(h->p.rgbGain[c]) << 9);
    return 0;
}

int32_t sdp_set_rgbgain(int32_t handle, const int32_t gains[3]) {
    HANDLE_OR_FAIL;
    if (!gains) return kErrArg;
    for (int c = 0; c < 3; ++c) h->p.rgbGain[c] = gains[c] >> 9;
    return 0;
}

int32_t sdp_get_enh(int32_t handle) {
    HANDLE_OR_FAIL;
    if (h->p.enhGainH != h->p.enhGainV) return kErrValue;
    switch (h->p.enhGainH) {
        case 0: return 0;
        case 128: return 2;
        case 256: return 4;
        case 384: return h->p.colorf == 2 ? 6 : kErrValue;
        case 512: return h->p.colorf == 2 ? kErrValue : 6;
        default: return kErrValue;
    }
}

int32_t sdp_set_enh(int32_t handle, int32_t step) {
    HANDLE_OR_FAIL;
    int g;
    switch (step) {
        case 0: g = 0; break;
        case 2: g = 128; break;
        case 4: g = 256; break;
        case 6: g = h->p.colorf == 2 ? 384 : 512; break;
        default: return kErrValue;
    }
    h->p.enhGainH = h->p.enhGainV = g;
    return 0;
}

int32_t sdp_get_chroma(int32_t handle) { HANDLE_OR_FAIL; return h->p.chroma << 9; }

int32_t sdp_set_chroma(int32_t handle, int32_t chroma) {
    HANDLE_OR_FAIL;
    const int32_t stored = chroma >> 9;
    if (stored < 0 || stored > 256) return kErrRange;
    h->p.chroma = stored;
    return 0;
}

int32_t sdp_get_hue(int32_t handle) { HANDLE_OR_FAIL; return h->p.hue * 256; }

int32_t sdp_set_hue(int32_t handle, int32_t hue) {
    HANDLE_OR_FAIL;
    const int32_t stored = hue >> 8;
    if (stored < -461 || stored > 460) return kErrRange;
    h->p.hue = stored;
    return 0;
}

int32_t sdp_get_gain(int32_t handle) {
    HANDLE_OR_FAIL;
    switch (h->gain) {
        case 128: return 0;
        case 256: return 6;
        case 512: return 12;
        default: return kErrValue;
    }
}

int32_t sdp_set_gain(int32_t handle, int32_t db) {
    HANDLE_OR_FAIL;
    int g;
    switch (db) {
        case 0: g = 128; break;
        case 6: g = 256; break;
        case 12: g = 512; break;
        default: return kErrValue;
    }
    h->gain = g;
    if (isFourColourType(*h)) loadFourColourOffsets(*h, db);
    return 0;
}

int32_t sdp_get_brightness(int32_t handle) { HANDLE_OR_FAIL; return h->brightness; }

int32_t sdp_set_brightness(int32_t handle, int32_t brightness) {
    HANDLE_OR_FAIL;
    if (brightness < -255 || brightness > 255) return kErrRange;
    h->brightness = brightness;
    return 0;
}

int32_t sdp_get_contrast(int32_t handle) { HANDLE_OR_FAIL; return h->contrast << 9; }

int32_t sdp_set_contrast(int32_t handle, int32_t contrast) {
    HANDLE_OR_FAIL;
    const int32_t stored = contrast >> 9;
    if (stored < 0 || stored > 64000) return kErrRange;
    h->contrast = stored;
    return 0;
}

int32_t sdp_get_colorf(int32_t handle) { HANDLE_OR_FAIL; return h->p.colorf; }

int32_t sdp_set_colorf(int32_t handle, int32_t kind) {
    HANDLE_OR_FAIL;
    if (kind < 1 || kind > 3) return kErrValue;
    h->p.colorf = kind;
    if (kind == 2) h->p.rgbmatrix = 1;
    if (kind == 3) h->p.rgbmatrix = 0;
    return 0;
}

int32_t sdp_get_gamma(int32_t handle) {
    HANDLE_OR_FAIL;
    const double g = h->gamma;
    if (g > 0.95 && g < 1.05) return 0;
    if (g > 0.65 && g < 0.75) return 2;
    if (g > 0.4 && g < 0.5) return 4;
    return kErrValue;
}

int32_t sdp_set_gamma(int32_t handle, int32_t index) {
    HANDLE_OR_FAIL;
    if (index != 0 && index != 2 && index != 4) return kErrValue;
    h->gamma = kGammaValues[index];
    return 0;
}

int32_t sdp_get_knee(int32_t handle) {
    HANDLE_OR_FAIL;
    return (h->knee == 0 || h->knee == 1) ? h->knee : kErrValue;
}

int32_t sdp_set_knee(int32_t handle, int32_t knee) {
    HANDLE_OR_FAIL;
    if (knee != 0 && knee != 1) return kErrValue;
    h->knee = knee;
    return 0;
}

int32_t sdp_get_brect_x(int32_t handle) { HANDLE_OR_FAIL; return h->rectX; }
int32_t sdp_get_brect_y(int32_t handle) { HANDLE_OR_FAIL; return h->rectY; }
int32_t sdp_get_brect_w(int32_t handle) { HANDLE_OR_FAIL; return h->rectW; }
int32_t sdp_get_brect_h(int32_t handle) { HANDLE_OR_FAIL; return h->rectH; }

int32_t sdp_set_brect(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t hgt) {
    HANDLE_OR_FAIL;
    if (x < 0 || y < 0 || w < 0 || hgt < 0) return kErrRange;
    if (int64_t{x} + w > h->width || int64_t{y} + hgt > h->height) return kErrRange;
    h->rectX = x;
    h->rectY = y;
    h->rectW = w;
    h->rectH = hgt;
    return 0;
}

int32_t sdp_get_btype(int32_t handle) {
    HANDLE_OR_FAIL;
    return (h->btype >= 1 && h->btype <= 6) ? h->btype : kErrValue;
}

int32_t sdp_set_btype(int32_t handle, int32_t form) {
    HANDLE_OR_FAIL;
    if (form < 2 || form > 6) return kErrValue;
    h->btype = form;
    return 0;
}

int32_t sdp_get_filter_ptn(int32_t handle) {
    HANDLE_OR_FAIL;
    return (h->p.filterPtn >= 1 && h->p.filterPtn <= 4) ? h->p.filterPtn : kErrValue;
}

int32_t sdp_set_filter_ptn(int32_t handle, int32_t pattern) {
    HANDLE_OR_FAIL;
    if (pattern < 1 || pattern > 4) return kErrValue;
    h->p.filterPtn = pattern;
    return 0;
}

int32_t sdp_get_lpf(int32_t handle) { HANDLE_OR_FAIL; return h->p.lpf; }

int32_t sdp_set_lpf(int32_t handle, int32_t lpf) {
    HANDLE_OR_FAIL;
    if (lpf != 0 && lpf != 1) return kErrValue;
    h->p.lpf = lpf;
    h->hLpfSw = lpf ? 3 : 0;
    return 0;
}

const sdp_defect_list* sdp_get_defect(int32_t handle) {
    sdp_handle* h = findHandle(handle);
    return h ? h->defectHeader() : nullptr;
}

int32_t sdp_set_defect(int32_t handle, const void* list) {
    HANDLE_OR_FAIL;
    if (!list) return kErrValue;
    sdp_defect_list in;
    std::memcpy(&in, list, sizeof in);
    if (in.count == 0) return kErrValue;
    const std::size_t need = std::size_t{in.count} * 4;
    const std::size_t capacity = h->defectList.size() * 2 - 16;  // bytes of the entry area
    try {
        if (need > capacity) h->defectList.resize((16 + need) / 2, 0);
        if (h->defectClass.size() < in.count) h->defectClass.resize(in.count, 0);
    } catch (const std::bad_alloc&) {
        return kErrMemory;
    }
    sdp_defect_list* hdr = h->defectHeader();
    std::memcpy(hdr->reserved, in.reserved, sizeof in.reserved);
    // The header field holds 16 bits; a larger entry area reads as its largest value.
    if (need > capacity) hdr->capacity = static_cast<uint16_t>(std::min<std::size_t>(need, 0xffff));
    hdr->count = in.count;
    hdr->ref_width = in.ref_width;
    hdr->ref_height = in.ref_height;
    hdr->first_offset = 16;
    std::memcpy(h->defectEntries(), static_cast<const uint8_t*>(list) + in.first_offset, need);
    h->defectClass[0] = -1;
    h->classesPending = true;
    return 0;
}

int32_t sdp_get_dsp_param(int32_t handle, void* param512) {
    HANDLE_OR_FAIL;
    if (!param512) return kErrArg;
    std::memcpy(param512, h->dspParam.data(), h->dspParam.size());
    return 0;
}

int32_t sdp_set_dsp_param(int32_t handle, const void* param512) {
    HANDLE_OR_FAIL;
    if (!param512) return kErrArg;
    std::memcpy(h->dspParam.data(), param512, h->dspParam.size());
    if (!isFourColourType(*h)) return 0;
    for (int i = 0; i < 12; ++i) {
        int32_t v;
        std::memcpy(&v, &h->dspParam[16 + 4 * i], sizeof v);
        h->p.fourMat[i] = v / 512;
    }
    uint16_t db;
    std::memcpy(&db, &h->dspParam[64], sizeof db);
    return loadFourColourOffsets(*h, db) ? 0 : kErrValue;
}

int32_t sdp_get_rgbmatrix(int32_t handle) { HANDLE_OR_FAIL; return h->p.rgbmatrix; }

int32_t sdp_set_rgbmatrix(int32_t handle, int32_t on) {
    HANDLE_OR_FAIL;
    if (on != 0 && on != 1) return kErrValue;
    h->p.rgbmatrix = on;
    return 0;
}

int32_t sdp_get_rgbmatdat(int32_t handle, int32_t matrix[9]) {
    HANDLE_OR_FAIL;
    if (!matrix) return kErrArg;
    std::memcpy(matrix, h->p.rgbmat, sizeof h->p.rgbmat);
    return 0;
}

int32_t sdp_set_rgbmatdat(int32_t handle, const int32_t matrix[9]) {
    HANDLE_OR_FAIL;
    if (!matrix) return kErrArg;
    bool allZero = true;
    for (int i = 0; i < 9; ++i) allZero = allZero && matrix[i] == 0;
    if (allZero) return kErrValue;
    std::memcpy(h->p.rgbmat, matrix, sizeof h->p.rgbmat);
    return 0;
}

int32_t sdp_get_rgbmatdat_sf(int32_t handle, int32_t matrix[9], int32_t* scale) {
    HANDLE_OR_FAIL;
    if (!matrix || !scale) return kErrArg;
    std::memcpy(matrix, h->p.rgbmat, sizeof h->p.rgbmat);
    *scale = h->p.rgbmatSf;
    return 0;
}

int32_t sdp_set_rgbmatdat_sf(int32_t handle, const int32_t matrix[9], int32_t scale) {
    HANDLE_OR_FAIL;
    if (!matrix || scale <= 0) return kErrArg;
    std::memcpy(h->p.rgbmat, matrix, sizeof h->p.rgbmat);
    h->p.rgbmatSf = scale;
    return 0;
}

int32_t sdp_get_awblimit(int32_t handle, uint8_t limits[6]) {
    HANDLE_OR_FAIL;
    if (!limits) return kErrArg;
    for (int i = 0; i < 6; ++i) limits[i] = h->p.awblimit[i] > 254 ? 255 : static_cast<uint8_t>(h->p.awblimit[i]);
    return 0;
}

int32_t sdp_set_awblimit(int32_t handle, const uint8_t limits[6]) {
    HANDLE_OR_FAIL;
    if (!limits) return kErrArg;
    uint16_t words[6];
    for (int i = 0; i < 6; ++i) {
        if (limits[i] == 0) return kErrValue;
        words[i] = limits[i];
    }
    if (!limitPairsValid(words)) return kErrValue;
    std::memcpy(h->p.awblimit, words, sizeof words);
    return 0;
}

int32_t sdp_get_awblimit2(int32_t handle, int16_t limits[6]) {
    HANDLE_OR_FAIL;
    if (!limits) return kErrArg;
    for (int i = 0; i < 6; ++i) limits[i] = static_cast<int16_t>(h->p.awblimit[i]);
    return 0;
}

int32_t sdp_set_awblimit2(int32_t handle, const int16_t limits[6]) {
    HANDLE_OR_FAIL;
    if (!limits) return kErrArg;
    uint16_t words[6];
    for (int i = 0; i < 6; ++i) {
        if (limits[i] == 0) return kErrValue;
        words[i] = static_cast<uint16_t>(limits[i]);
    }
    if (!limitPairsValid(words)) return kErrValue;
    std::memcpy(h->p.awblimit, words, sizeof words);
    return 0;
}

int32_t sdp_get_dres(int32_t handle) { HANDLE_OR_FAIL; return h->dres; }

int32_t sdp_set_dres(int32_t handle, int32_t mode) {
    HANDLE_OR_FAIL;
    if (mode != 0 && mode != 2 && mode != 3 && mode != 6 && mode != 11) return kErrValue;
    h->dres = mode;
    return 0;
}

int32_t sdp_set_lut(int32_t handle, int32_t kind) {
    HANDLE_OR_FAIL;
    if (kind != 4 && kind != 7 && kind != 9 && kind != 10) return kErrValue;
    h->lut = kind;
    return 0;
}

int32_t sdp_get_lut(int32_t handle) { HANDLE_OR_FAIL; return h->lut; }

int32_t sdp_get_custom_dmin(int32_t handle) { HANDLE_OR_FAIL; return h->customDmin; }
int32_t sdp_get_custom_dmax(int32_t handle) { HANDLE_OR_FAIL; return h->customDmax; }
int32_t sdp_get_custom_gamma(int32_t handle) { HANDLE_OR_FAIL; return h->customGamma; }

int32_t sdp_set_custom_lut(int32_t handle, int32_t dmin, int32_t dmax, int32_t gamma) {
    HANDLE_OR_FAIL;
    h->customDmin = dmin;
    h->customDmax = dmax;
    h->customGamma = gamma;
    return 0;
}

int32_t sdp_get_linearprm(int32_t handle, void* param788) {
    HANDLE_OR_FAIL;
    if (!param788) return kErrArg;
    std::memcpy(param788, h->linearprm.data(), h->linearprm.size());
    return 0;
}

int32_t sdp_set_linearprm(int32_t handle, const void* param788) {
    HANDLE_OR_FAIL;
    if (!param788) return kErrArg;
    std::memcpy(h->linearprm.data(), param788, h->linearprm.size());
    return 0;
}

int32_t sdp_get_h_lpf_sw(int32_t handle) { HANDLE_OR_FAIL; return h->hLpfSw; }

int32_t sdp_set_h_lpf_sw(int32_t handle, int32_t clear_mask, int32_t set_bits) {
    HANDLE_OR_FAIL;
    h->hLpfSw = (set_bits & 3) | (h->hLpfSw & 3 & ~clear_mask);
    return h->hLpfSw;
}

int32_t sdp_get_lutdat(int32_t handle, int32_t* count, uint16_t* table) {
    HANDLE_OR_FAIL;
    if (!count || !table) return kErrArg;
    *count = h->lutdatCount;
    std::memcpy(table, h->lutdat.data(), sizeof(uint16_t) * h->lutdatCount);
    return 0;
}

int32_t sdp_set_lutdat(int32_t handle, int32_t count, const uint16_t* table) {
    HANDLE_OR_FAIL;
    if (!table || (count != 1024 && count != 4096)) return kErrArg;
    std::memcpy(h->lutdat.data(), table, sizeof(uint16_t) * count);
    h->lutdatCount = count;
    return 0;
}

int32_t sdp_get_dres_custom(int32_t handle, int32_t* a, int32_t* b, int32_t* c) {
    HANDLE_OR_FAIL;
    if (!a || !b || !c) return kErrArg;
    *a = h->dresCustom[0];
    *b = h->dresCustom[1];
    *c = h->dresCustom[2];
    return 0;
}

int32_t sdp_set_dres_custom(int32_t handle, int32_t a, int32_t b, int32_t c) {
    HANDLE_OR_FAIL;
    if (int64_t{c} < int64_t{a} + b) return kErrArg;
    // The custom expansion curve divides by C - B - A and by A + B (unsigned 32-bit); values that
    // would make either zero cannot form a curve.
    if (a != 0 && b != 0 && c != 0) {
        const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b),
                       uc = static_cast<uint32_t>(c);
        if (uc - ub - ua == 0 || ua + ub == 0) return kErrArg;
    }
    h->dresCustom[0] = a;
    h->dresCustom[1] = b;
    h->dresCustom[2] = c;
    return 0;
}

int32_t sdp_get_interpolate_type(int32_t handle) { HANDLE_OR_FAIL; return h->interpolateType; }

int32_t sdp_set_interpolate_type(int32_t handle, int32_t type) {
    HANDLE_OR_FAIL;
    h->interpolateType = type;
    return 0;
}

int32_t sdp_get_binning_type(int32_t handle) { HANDLE_OR_FAIL; return h->binningType; }

int32_t sdp_set_binning_type(int32_t handle, int32_t type) {
    HANDLE_OR_FAIL;
    h->binningType = type;
    return 0;
}

int32_t sdp_rb2rgbgain(int32_t, const int32_t in[3], int32_t out[3]) {
    if (!in || !out) return kErrArg;
    const double r = in[0] / 65536.0, b = in[2] / 65536.0;
    if (in[0] == 0 || in[2] == 0) {
        out[0] = out[1] = out[2] = 0x10000;
        return 0;
    }
    const double g = 0.299 / r + 0.587 + 0.114 / b;
    out[0] = static_cast<int32_t>(r * g * 65536.0);
    out[1] = static_cast<int32_t>(g * 65536.0);
    out[2] = static_cast<int32_t>(b * g * 65536.0);
    return 0;
}

int32_t sdp_rgb2rbgain(int32_t, const int32_t in[3], int32_t out[3]) {
    if (!in || !out) return kErrArg;
    if (in[1] == 0) {
        out[0] = out[2] = 0x10000;
        return 0;
    }
    out[0] = static_cast<int32_t>(static_cast<double>(in[0]) / in[1] * 65536.0);
    out[2] = static_cast<int32_t>(static_cast<double>(in[2]) / in[1] * 65536.0);
    return 0;
}

}  // extern "C"
