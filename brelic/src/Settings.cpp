// Settings of a handle. Setters store the value and send the register that carries it.
#include <cstring>
#include <new>

#include "brelic/src/Internal.h"

using namespace brelic;

namespace {

struct Bound {
  Handle* h;
  Context* c;
};

Bound bound(int32_t handle) {
  Handle* h = handle ? findHandle(handle) : nullptr;
  return {h, h ? liveContext() : nullptr};
}

#define BIND_OR_FAIL                 \
  const Bound b = bound(handle);     \
  if (!b.h || !b.c) return kErrArg;  \
  Handle& h = *b.h;                  \
  Context& c = *b.c;                 \
  (void)c

constexpr int kEnhGains[4] = {0, 128, 256, 512};

int32_t setTable(int32_t handle, int32_t flag, const int16_t* data, bool first) {
  BIND_OR_FAIL;
  std::vector<int16_t>& table = first ? h.fpn1 : h.fpn2;
  if (flag) {
    if (!data) return kErrArg;
    std::memcpy(table.data(), data, table.size() * sizeof(int16_t));
  } else {
    std::fill(h.fpn1.begin(), h.fpn1.end(), 0);
    std::fill(h.fpn2.begin(), h.fpn2.end(), 512);
  }
  h.program = true;
  return 0;
}

int32_t getTable(int32_t handle, int16_t* data, bool first) {
  BIND_OR_FAIL;
  if (!data) return kErrArg;
  const std::vector<int16_t>& table = first ? h.fpn1 : h.fpn2;
  std::memcpy(data, table.data(), table.size() * sizeof(int16_t));
  return 0;
}

}  // namespace

extern "C" {

BRELIC_API int32_t pcb_get_lut(int32_t handle) { return handle && findHandle(handle) ? 0 : kErrArg; }
BRELIC_API int32_t pcb_get_width(int32_t handle) { BIND_OR_FAIL; return h.width; }
BRELIC_API int32_t pcb_get_height(int32_t handle) { BIND_OR_FAIL; return h.height; }

BRELIC_API int32_t pcb_set_fsize(int32_t handle, int32_t width, int32_t height) {
  BIND_OR_FAIL;
  if (width < 0 || height < 0 || width > h.type->maxWidth || height > h.type->maxHeight) return kErrRange;
  h.width = width;
  h.height = height;
  h.program = true;  // the fixed-pattern window and the defect marks follow the frame
  if (const int32_t r = writeRegister(c, h, 0x00); r != 0) return r;
  return writeRegister(c, h, 0x04);
}

BRELIC_API int32_t pcb_get_rgbgain(int32_t handle, int32_t gains[3]) {
  BIND_OR_FAIL;
  if (!gains) return kErrArg;
  for (int i = 0; i < 3; ++i) gains[i] = h.params.gains[i] << 9;
  return 0;
}

BRELIC_API int32_t pcb_set_rgbgain(int32_t handle, const int32_t gains[3]) {
  BIND_OR_FAIL;
  if (!gains) return kErrArg;
  for (int i = 0; i < 3; ++i) h.params.gains[i] = gains[i] >> 9;
  for (int reg : {0x74, 0x78, 0x7c})
    if (const int32_t r = writeRegister(c, h, reg); r != 0) return r;
  return 0;
}

BRELIC_API int32_t pcb_get_enh(int32_t handle) {
  BIND_OR_FAIL;
  if (h.params.enhH != h.params.enhV) return kErrValue;
  for (int i = 0; i < 4; ++i)
    if (kEnhGains[i] == h.params.enhH) return 2 * i;
  return kErrValue;
}

BRELIC_API int32_t pcb_set_enh(int32_t handle, int32_t step) {
  BIND_OR_FAIL;
  if (step < 0 || step > 6 || step % 2) return kErrValue;
  h.params.enhH = h.params.enhV = kEnhGains[step / 2];
  if (const int32_t r = writeRegister(c, h, 0x80); r != 0) return r;
  return writeRegister(c, h, 0x8c);
}

BRELIC_API int32_t pcb_get_chroma(int32_t handle) { BIND_OR_FAIL; return h.params.chroma << 9; }

BRELIC_API int32_t pcb_set_chroma(int32_t handle, int32_t chroma) {
  BIND_OR_FAIL;
  const int stored = chroma >> 9;
  if (stored < 0 || stored > 256) return kErrRange;
  h.params.chroma = stored;
  return writeRegister(c, h, 0x9c);
}

BRELIC_API int32_t pcb_get_hue(int32_t handle) { BIND_OR_FAIL; return h.params.hue << 8; }

BRELIC_API int32_t pcb_set_hue(int32_t handle, int32_t hue) {
  BIND_OR_FAIL;
  const int stored = hue >> 8;
  if (stored < -461 || stored > 460) return kErrRange;
  h.params.hue = stored;
  return writeRegister(c, h, 0xa0);
}

BRELIC_API int32_t pcb_get_gain(int32_t handle) {
  BIND_OR_FAIL;
  switch (h.gain) {
    case 128: return 0;
    case 256: return 6;
    case 512: return 12;
    default: return kErrValue;
  }
}

BRELIC_API int32_t pcb_set_gain(int32_t handle, int32_t db) {
  BIND_OR_FAIL;
  if (db != 0 && db != 6 && db != 12) return kErrValue;
  h.gain = db == 0 ? 128 : db == 6 ? 256 : 512;
  if (const int32_t r = writeRegister(c, h, 0xb4); r != 0) return r;
  return loadToneTable(c, h);
}

BRELIC_API int32_t pcb_get_brightness(int32_t handle) { BIND_OR_FAIL; return h.brightness; }

BRELIC_API int32_t pcb_set_brightness(int32_t handle, int32_t brightness) {
  BIND_OR_FAIL;
  if (brightness < -255 || brightness > 255) return kErrRange;
  h.brightness = brightness;
  return writeRegister(c, h, 0xb8);
}

BRELIC_API int32_t pcb_get_contrast(int32_t handle) { BIND_OR_FAIL; return h.contrast << 9; }

BRELIC_API int32_t pcb_set_contrast(int32_t handle, int32_t contrast) {
  BIND_OR_FAIL;
  const int stored = contrast >> 9;
  if (stored < 0 || stored > 64000) return kErrRange;
  h.contrast = stored;
  return writeRegister(c, h, 0xbc);
}

BRELIC_API int32_t pcb_get_colorf(int32_t handle) { BIND_OR_FAIL; return h.colorf; }

BRELIC_API int32_t pcb_set_colorf(int32_t handle, int32_t kind) {
  BIND_OR_FAIL;
  if (kind < 1 || kind > 3) return kErrArg;
  h.colorf = kind;
  return writeRegister(c, h, 0x14);
}

BRELIC_API int32_t pcb_get_lpf(int32_t handle) { BIND_OR_FAIL; return h.params.lpf; }

BRELIC_API int32_t pcb_set_lpf(int32_t handle, int32_t lpf) {
  BIND_OR_FAIL;
  if (lpf != 0 && lpf != 1) return kErrRange;
  h.params.lpf = (h.colorf == 1 || h.colorf == 2) ? 1 : lpf;
  return writeRegister(c, h, 0x28);
}

BRELIC_API int32_t pcb_rb2rgbgain(int32_t handle, const int32_t in[3], int32_t out[3]) {
  if (!in || !out) return kErrArg;
  return sdp_rb2rgbgain(handle, in, out);
}

BRELIC_API int32_t pcb_rgb2rbgain(int32_t handle, const int32_t in[3], int32_t out[3]) {
  if (!in || !out) return kErrArg;
  return sdp_rgb2rbgain(handle, in, out);
}

BRELIC_API int32_t pcb_get_gamma(int32_t handle) { BIND_OR_FAIL; return h.gammaIndex; }

BRELIC_API int32_t pcb_set_gamma(int32_t handle, int32_t index) {
  BIND_OR_FAIL;
  if (index != 0 && index != 2 && index != 4) return kErrValue;
  h.gammaIndex = index;
  return loadToneTable(c, h);
}

BRELIC_API int32_t pcb_get_knee(int32_t handle) { BIND_OR_FAIL; return h.knee; }

BRELIC_API int32_t pcb_set_knee(int32_t handle, int32_t knee) {
  BIND_OR_FAIL;
  if (knee != 0 && knee != 1) return kErrValue;
  h.knee = knee;
  return loadToneTable(c, h);
}

BRELIC_API int32_t pcb_get_brect_x(int32_t handle) { BIND_OR_FAIL; return h.rectX; }
BRELIC_API int32_t pcb_get_brect_y(int32_t handle) { BIND_OR_FAIL; return h.rectY; }
BRELIC_API int32_t pcb_get_brect_w(int32_t handle) { BIND_OR_FAIL; return h.rectW; }
BRELIC_API int32_t pcb_get_brect_h(int32_t handle) { BIND_OR_FAIL; return h.rectH; }

BRELIC_API int32_t pcb_set_brect(int32_t handle, int32_t x, int32_t y, int32_t w, int32_t hh) {
  BIND_OR_FAIL;
  if (x < 0 || y < 0 || w < 0 || hh < 0 || int64_t{x} + w > h.width || int64_t{y} + hh > h.height)
    return kErrRange;
  h.rectX = x;
  h.rectY = y;
  h.rectW = w;
  h.rectH = hh;
  return 0;
}

BRELIC_API int32_t pcb_get_btype(int32_t handle) { BIND_OR_FAIL; return h.btype; }

BRELIC_API int32_t pcb_set_btype(int32_t handle, int32_t form) {
  BIND_OR_FAIL;
  if (form != 1 && form != 2) return kErrValue;
  h.btype = form;
  return 0;
}

BRELIC_API int32_t pcb_get_rgbmatrix(int32_t handle) { BIND_OR_FAIL; return h.params.rgbMatrix; }

BRELIC_API int32_t pcb_set_rgbmatrix(int32_t handle, int32_t on) {
  BIND_OR_FAIL;
  if (on != 0 && on != 1) return kErrValue;
  h.params.rgbMatrix = on;
  return writeRegister(c, h, 0x34);
}

BRELIC_API int32_t pcb_get_alignment(int32_t handle) { BIND_OR_FAIL; return h.alignment; }

BRELIC_API int32_t pcb_set_alignment(int32_t handle, int32_t alignment) {
  BIND_OR_FAIL;
  if (alignment != 0 && alignment != 1) return kErrValue;
  h.alignment = alignment;
  if (c.level != 512) return 0;
  const bool ok = c.board.setAlignment(c.boardHandle, alignment) == 0;
  if (!ok || c.current != h.id) c.current = 0;
  return ok ? 0 : PCB_ERR_BOARD_SETUP;
}

BRELIC_API int32_t pcb_get_awblimit(int32_t handle, uint8_t limits[6]) {
  BIND_OR_FAIL;
  if (!limits) return kErrArg;
  std::memcpy(limits, h.params.awbLimit, 6);
  return 0;
}

BRELIC_API int32_t pcb_set_awblimit(int32_t handle, const uint8_t limits[6]) {
  BIND_OR_FAIL;
  if (!limits) return kErrArg;
  for (int i = 0; i < 6; ++i)
    if (limits[i] == 0) return kErrValue;
  std::memcpy(h.params.awbLimit, limits, 6);
  return 0;
}

BRELIC_API int32_t pcb_get_fpn(int32_t handle, int16_t* data) { return getTable(handle, data, true); }
BRELIC_API int32_t pcb_get_fpn2(int32_t handle, int16_t* data) { return getTable(handle, data, false); }
BRELIC_API int32_t pcb_set_fpn(int32_t handle, int32_t flag, const int16_t* data) {
  return setTable(handle, flag, data, true);
}
BRELIC_API int32_t pcb_set_fpn2(int32_t handle, int32_t flag, const int16_t* data) {
  return setTable(handle, flag, data, false);
}

BRELIC_API const sdp_defect_list* pcb_get_defect(int32_t handle) {
  Handle* h = handle ? findHandle(handle) : nullptr;
  return h ? reinterpret_cast<const sdp_defect_list*>(h->defects.data()) : nullptr;
}

BRELIC_API int32_t pcb_set_defect(int32_t handle, const void* list) {
  BIND_OR_FAIL;
  const auto* in = static_cast<const sdp_defect_list*>(list);
  if (!in || in->count == 0) return kErrValue;
  const auto* entries = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(list) + in->first_offset);
  // Entries lie in the reference frame (the frame itself when the list gives no size); one
  // outside it is refused. Entries of a reference area larger than the frame that fall outside
  // the frame are kept: they have no pixel in this frame.
  const bool reference = in->ref_width != 0 && in->ref_height != 0;
  const int refWidth = reference ? in->ref_width : h.width;
  const int refHeight = reference ? in->ref_height : h.height;
  for (int i = 0; i < in->count; ++i)
    if (entries[2 * i] >= refWidth || entries[2 * i + 1] >= refHeight) return kErrArg;
  const size_t need = static_cast<size_t>(in->count) * 4;
  auto* own = reinterpret_cast<sdp_defect_list*>(h.defects.data());
  if (need > own->capacity) {
    try {
      h.defects.resize(sizeof(sdp_defect_list) + need);
    } catch (const std::bad_alloc&) {
      return kErrMemory;
    }
    own = reinterpret_cast<sdp_defect_list*>(h.defects.data());
    own->capacity = static_cast<uint16_t>(need > 0xffff ? 0xfffc : need);
  }
  const uint16_t capacity = own->capacity;
  std::memcpy(own, in, sizeof(sdp_defect_list));
  own->capacity = capacity;
  own->first_offset = sizeof(sdp_defect_list);
  std::memcpy(h.defects.data() + sizeof(sdp_defect_list), entries, need);
  h.program = true;
  return 0;
}

}  // extern "C"
