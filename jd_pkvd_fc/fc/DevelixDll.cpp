#include "jd_pkvd_fc/fc/DevelixDll.h"

#include "jd_pkvd_fc/fc/BaseFc.h"

namespace jd_pkvd_fc {

void DevelixDll::Bind() {
#define TVX_DEVELIX_BIND(name, type) p_##name = reinterpret_cast<type>(Symbol(#name));
  TVX_DEVELIX_ENTRIES(TVX_DEVELIX_BIND)
#undef TVX_DEVELIX_BIND
}

void DevelixDll::Clear() {
#define TVX_DEVELIX_CLEAR(name, type) p_##name = nullptr;
  TVX_DEVELIX_ENTRIES(TVX_DEVELIX_CLEAR)
#undef TVX_DEVELIX_CLEAR
}

int DevelixDll::BoundCount() const {
  int n = 0;
#define TVX_DEVELIX_COUNT(name, type) n += p_##name != nullptr;
  TVX_DEVELIX_ENTRIES(TVX_DEVELIX_COUNT)
#undef TVX_DEVELIX_COUNT
  return n;
}

std::string DevelixDll::MissingRequired() const {
  // The exports the converters call without testing their slot first.
  const std::pair<const char*, const void*> required[] = {
      {"sdc_init", reinterpret_cast<const void*>(p_sdc_init)},
      {"sdc_term", reinterpret_cast<const void*>(p_sdc_term)},
      {"sdp_open", reinterpret_cast<const void*>(p_sdp_open)},
      {"sdp_close", reinterpret_cast<const void*>(p_sdp_close)},
      {"sdp_sd2dib", reinterpret_cast<const void*>(p_sdp_sd2dib)},
      {"sdp_get_frame_wb", reinterpret_cast<const void*>(p_sdp_get_frame_wb)},
      {"sdp_get_area_wb", reinterpret_cast<const void*>(p_sdp_get_area_wb)},
      {"sdp_set_fsize", reinterpret_cast<const void*>(p_sdp_set_fsize)},
      {"sdp_set_brect", reinterpret_cast<const void*>(p_sdp_set_brect)},
      {"sdp_set_btype", reinterpret_cast<const void*>(p_sdp_set_btype)},
      {"sdp_set_colorf", reinterpret_cast<const void*>(p_sdp_set_colorf)},
      {"sdp_rb2rgbgain", reinterpret_cast<const void*>(p_sdp_rb2rgbgain)},
      {"sdp_rgb2rbgain", reinterpret_cast<const void*>(p_sdp_rgb2rbgain)},
      {"sdp_set_rgbgain", reinterpret_cast<const void*>(p_sdp_set_rgbgain)},
      {"sdp_set_enh", reinterpret_cast<const void*>(p_sdp_set_enh)},
      {"sdp_set_chroma", reinterpret_cast<const void*>(p_sdp_set_chroma)},
      {"sdp_set_hue", reinterpret_cast<const void*>(p_sdp_set_hue)},
      {"sdp_set_gain", reinterpret_cast<const void*>(p_sdp_set_gain)},
      {"sdp_set_brightness", reinterpret_cast<const void*>(p_sdp_set_brightness)},
      {"sdp_set_contrast", reinterpret_cast<const void*>(p_sdp_set_contrast)},
      {"sdp_get_lpf", reinterpret_cast<const void*>(p_sdp_get_lpf)},
      {"sdp_set_lpf", reinterpret_cast<const void*>(p_sdp_set_lpf)},
      {"sdp_set_gamma", reinterpret_cast<const void*>(p_sdp_set_gamma)},
      {"sdp_set_knee", reinterpret_cast<const void*>(p_sdp_set_knee)},
  };
  for (const auto& [name, slot] : required)
    if (!slot) return name;
  return {};
}

void DevelixDll::RefuseIncomplete() const {
  const std::string missing = MissingRequired();
  if (!missing.empty())
    throw BaseFcException("DevelixDll", __LINE__, 218, 0, "not support " + missing);
}

void DevelixDll::TraceSentGains(const int32_t g[3]) {
  Trace("        sdp_set_rgbgain = %ld, %ld, %ld\n", static_cast<long>(g[0]), static_cast<long>(g[1]),
        static_cast<long>(g[2]));
}

bool DevelixDll::__rgb2rbgain(double r, double g, double b, double& rOut, double& bOut) {
  int32_t in[3] = {static_cast<int32_t>(r * 65536), static_cast<int32_t>(g * 65536),
                   static_cast<int32_t>(b * 65536)};
  int32_t out[3] = {0, 0, 0};
  const int32_t result = p_sdp_rgb2rbgain ? p_sdp_rgb2rbgain(handle, in, out) : -1;
  rOut = out[0] / 65536.0;
  bOut = out[2] / 65536.0;
  Trace("        __rgb2rbgain(%f, %f, %f => %f, %f)\n", r, g, b, rOut, bOut);
  return result == 0;
}

bool DevelixDll::__rb2rgbgain(double r, double b, double& rOut, double& gOut, double& bOut) {
  int32_t in[3] = {static_cast<int32_t>(r * 65536), 65536, static_cast<int32_t>(b * 65536)};
  int32_t out[3] = {65536, 65536, 65536};
  if (p_sdp_rb2rgbgain) p_sdp_rb2rgbgain(handle, in, out);
  rOut = out[0] / 65536.0;
  gOut = out[1] / 65536.0;
  bOut = out[2] / 65536.0;
  Trace("        __rb2rgbgain(%f, %f => %f, %f, %f)\n", r, b, rOut, gOut, bOut);
  return true;
}

bool DevelixDll::LibSetCustomLut(int max, int min, int gamma) {
  if (!LibHasCustomLut()) return false;
  p_sdp_set_custom_lut(handle, min, max, gamma);
  return true;
}

bool DevelixDll::LibGetCustomLut(int& max, int& min, int& gamma) {
  if (!LibHasCustomLut()) return false;
  max = p_sdp_get_custom_dmax(handle);
  min = p_sdp_get_custom_dmin(handle);
  gamma = p_sdp_get_custom_gamma(handle);
  return true;
}

int DevelixDll::LibSetBitmapType(int type) {
  return p_sdp_set_btype ? p_sdp_set_btype(handle, type) : SDP_ERR_ARG;
}

bool DevelixDll::LibSetInterpolateType(int type) {
  return p_sdp_set_interpolate_type && p_sdp_set_interpolate_type(handle, type) == 0;
}

bool DevelixDll::LibGetInterpolateType(int& type) {
  type = 0;
  if (!p_sdp_get_interpolate_type) return false;
  const int32_t v = p_sdp_get_interpolate_type(handle);
  if (static_cast<uint32_t>(v) < 0x10000u) {
    type = v;
    return true;
  }
  return false;
}

bool DevelixDll::LibSetBinningType(int type) {
  return p_sdp_set_binning_type && p_sdp_set_binning_type(handle, type) == 0;
}

bool DevelixDll::LibGetBinningType(int& type) {
  type = 0;
  if (!p_sdp_get_binning_type) return false;
  const int32_t v = p_sdp_get_binning_type(handle);
  if (static_cast<uint32_t>(v) < 0x10000u) {
    type = v;
    return true;
  }
  return false;
}

}  // namespace jd_pkvd_fc
