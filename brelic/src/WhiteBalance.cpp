// White balance, measured by Develix on a handle given this handle's settings.
#include "brelic/src/Internal.h"

using namespace brelic;

namespace {

enum class Method { Frame, Frame2, Area };

// Gives the Develix handle `d` the settings of `h`, field by field by meaning.
int32_t copySettings(int32_t d, const Handle& h) {
  const Params& p = h.params;
  const int32_t gains[3] = {p.gains[0] << 9, p.gains[1] << 9, p.gains[2] << 9};
  const int enhStep = p.enhH == 0 ? 0 : p.enhH == 128 ? 2 : p.enhH == 256 ? 4 : 6;
  const int db = h.gain == 256 ? 6 : h.gain == 512 ? 12 : 0;
  int32_t r = 0;
  auto step = [&r](int32_t result) {
    if (r == 0 && result < 0) r = result;
  };
  step(sdp_set_fsize(d, h.width, h.height));
  step(sdp_set_brect(d, h.rectX, h.rectY, h.rectW, h.rectH));
  step(sdp_set_colorf(d, h.colorf));
  step(sdp_set_filter_ptn(d, p.filterPtn));
  step(sdp_set_rgbgain(d, gains));
  step(sdp_set_enh(d, enhStep));
  step(sdp_set_chroma(d, p.chroma << 9));
  step(sdp_set_hue(d, p.hue << 8));
  step(sdp_set_gain(d, db));
  step(sdp_set_brightness(d, h.brightness));
  step(sdp_set_contrast(d, h.contrast << 9));
  step(sdp_set_gamma(d, h.gammaIndex));
  step(sdp_set_knee(d, h.knee));
  step(sdp_set_lpf(d, p.lpf));
  step(sdp_set_rgbmatrix(d, p.rgbMatrix));
  step(sdp_set_rgbmatdat_sf(d, p.matrix, 128));
  step(sdp_set_awblimit(d, p.awbLimit));
  // Develix places the entries by the list's reference frame as Brelic does; a list without
  // one is in frame coordinates.
  const auto* list = reinterpret_cast<const sdp_defect_list*>(h.defects.data());
  if (list->count > 0) {
    std::vector<uint8_t> copy(h.defects.begin(),
                              h.defects.begin() + sizeof(sdp_defect_list) + size_t{list->count} * 4);
    auto* head = reinterpret_cast<sdp_defect_list*>(copy.data());
    if (head->ref_width == 0 || head->ref_height == 0) {
      head->ref_width = static_cast<uint16_t>(h.width);
      head->ref_height = static_cast<uint16_t>(h.height);
    }
    step(sdp_set_defect(d, copy.data()));
  }
  return r;
}

int32_t measure(int32_t handle, const uint16_t* raw, int32_t gains[3], Method method, int32_t x = 0,
                int32_t y = 0, int32_t w = 0, int32_t hh = 0) {
  Handle* h = handle ? findHandle(handle) : nullptr;
  Context* c = h ? liveContext() : nullptr;
  if (!h || !c || !raw || !gains) return kErrArg;
  gains[0] = gains[1] = gains[2] = 0x10000;
  const int32_t context = sdc_init(16, c->callerData, nullptr);
  if (context < 0) return context;
  const int32_t d = sdp_open(context, h->code);
  if (d < 0) {
    sdc_term(context);
    return d;
  }
  int32_t r = copySettings(d, *h);
  if (r == 0) {
    switch (method) {
      case Method::Frame: r = sdp_get_frame_wb(d, raw, gains); break;
      case Method::Frame2: r = sdp_get_frame_wb2(d, raw, gains); break;
      case Method::Area: r = sdp_get_area_wb(d, raw, x, y, w, hh, gains); break;
    }
  }
  sdp_close(d);
  sdc_term(context);
  return r;
}

}  // namespace

extern "C" {

BRELIC_API int32_t pcb_get_frame_wb(int32_t handle, const uint16_t* raw, int32_t gains[3]) {
  return measure(handle, raw, gains, Method::Frame);
}

BRELIC_API int32_t pcb_get_frame_wb2(int32_t handle, const uint16_t* raw, int32_t gains[3]) {
  return measure(handle, raw, gains, Method::Frame2);
}

BRELIC_API int32_t pcb_get_area_wb(int32_t handle, const uint16_t* raw, int32_t x, int32_t y,
                                   int32_t w, int32_t h, int32_t gains[3]) {
  return measure(handle, raw, gains, Method::Area, x, y, w, h);
}

}  // extern "C"
