#include "jd_pkvd_fc/fc/BrelicDll.h"

#include "jd_pkvd_fc/fc/BaseFc.h"

namespace jd_pkvd_fc {

bool BrelicDll::LoadBinding() {
  const std::string path = LibraryPath(DevelixDll::kLibraryName);
  if (!path.empty()) develix = platform::dynlib::Library::tryLoad(path);
  return LoadFromServerFolder(kLibraryName);
}

void BrelicDll::Bind() {
  Clear();
  auto bind = [this](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(Symbol(name));
  };
  bind(p_sdc_init, "pcb_init");
  bind(p_sdc_term, "pcb_term");
  bind(p_sdp_open, "pcb_open");
  bind(p_sdp_close, "pcb_close");
  bind(p_sdp_get_frame_wb, "pcb_get_frame_wb");
  bind(p_sdp_get_area_wb, "pcb_get_area_wb");
  bind(p_sdp_get_frame_wb2, "pcb_get_frame_wb2");
  bind(p_sdp_get_ydata, "pcb_get_ydata");
  bind(p_sdp_get_width, "pcb_get_width");
  bind(p_sdp_get_height, "pcb_get_height");
  bind(p_sdp_set_fsize, "pcb_set_fsize");
  bind(p_sdp_rb2rgbgain, "pcb_rb2rgbgain");
  bind(p_sdp_rgb2rbgain, "pcb_rgb2rbgain");
  bind(p_sdp_get_rgbgain, "pcb_get_rgbgain");
  bind(p_sdp_set_rgbgain, "pcb_set_rgbgain");
  bind(p_sdp_get_enh, "pcb_get_enh");
  bind(p_sdp_set_enh, "pcb_set_enh");
  bind(p_sdp_get_chroma, "pcb_get_chroma");
  bind(p_sdp_set_chroma, "pcb_set_chroma");
  bind(p_sdp_get_hue, "pcb_get_hue");
  bind(p_sdp_set_hue, "pcb_set_hue");
  bind(p_sdp_get_gain, "pcb_get_gain");
  bind(p_sdp_set_gain, "pcb_set_gain");
  bind(p_sdp_get_brightness, "pcb_get_brightness");
  bind(p_sdp_set_brightness, "pcb_set_brightness");
  bind(p_sdp_get_contrast, "pcb_get_contrast");
  bind(p_sdp_set_contrast, "pcb_set_contrast");
  bind(p_sdp_get_colorf, "pcb_get_colorf");
  bind(p_sdp_set_colorf, "pcb_set_colorf");
  bind(p_sdp_get_lpf, "pcb_get_lpf");
  bind(p_sdp_set_lpf, "pcb_set_lpf");
  bind(p_sdp_get_gamma, "pcb_get_gamma");
  bind(p_sdp_set_gamma, "pcb_set_gamma");
  bind(p_sdp_get_knee, "pcb_get_knee");
  bind(p_sdp_set_knee, "pcb_set_knee");
  bind(p_sdp_get_brect_x, "pcb_get_brect_x");
  bind(p_sdp_get_brect_y, "pcb_get_brect_y");
  bind(p_sdp_get_brect_w, "pcb_get_brect_w");
  bind(p_sdp_get_brect_h, "pcb_get_brect_h");
  bind(p_sdp_set_brect, "pcb_set_brect");
  bind(p_sdp_get_btype, "pcb_get_btype");
  bind(p_sdp_set_btype, "pcb_set_btype");
  bind(p_sdp_get_rgbmatrix, "pcb_get_rgbmatrix");
  bind(p_sdp_set_rgbmatrix, "pcb_set_rgbmatrix");
  bind(p_sdp_get_defect, "pcb_get_defect");
  bind(p_sdp_set_defect, "pcb_set_defect");
  bind(p_sdp_get_awblimit, "pcb_get_awblimit");
  bind(p_sdp_set_awblimit, "pcb_set_awblimit");
  if (develix.isLoaded()) p_sdp_cs = reinterpret_cast<sdp_cs_fn>(develix.symbol("sdc_cs"));
  bind(p_pcb_rd2dib, "pcb_rd2dib");
  bind(p_pcb_get_fpn, "pcb_get_fpn");
  bind(p_pcb_set_fpn, "pcb_set_fpn");
  bind(p_pcb_get_fpn2, "pcb_get_fpn2");
  bind(p_pcb_set_fpn2, "pcb_set_fpn2");
  bind(p_pcb_get_lut, "pcb_get_lut");
  bind(p_pcb_get_alignment, "pcb_get_alignment");
  bind(p_pcb_set_alignment, "pcb_set_alignment");
}

void BrelicDll::TraceSentGains(const int32_t g[3]) {
  Trace("        pcb_set_rgbgain = %x, %x, %x\n", static_cast<unsigned>(g[0]), static_cast<unsigned>(g[1]),
        static_cast<unsigned>(g[2]));
}

void BrelicDll::Clear() {
  DevelixDll::Clear();
  p_pcb_rd2dib = nullptr;
  p_pcb_get_fpn = nullptr;
  p_pcb_set_fpn = nullptr;
  p_pcb_get_fpn2 = nullptr;
  p_pcb_set_fpn2 = nullptr;
  p_pcb_get_lut = nullptr;
  p_pcb_get_alignment = nullptr;
  p_pcb_set_alignment = nullptr;
}

std::string BrelicDll::MissingRequired() const {
  const std::pair<const char*, const void*> required[] = {
      {"pcb_init", reinterpret_cast<const void*>(p_sdc_init)},
      {"pcb_term", reinterpret_cast<const void*>(p_sdc_term)},
      {"pcb_open", reinterpret_cast<const void*>(p_sdp_open)},
      {"pcb_close", reinterpret_cast<const void*>(p_sdp_close)},
      {"pcb_rd2dib", reinterpret_cast<const void*>(p_pcb_rd2dib)},
      {"pcb_get_frame_wb", reinterpret_cast<const void*>(p_sdp_get_frame_wb)},
      {"pcb_get_area_wb", reinterpret_cast<const void*>(p_sdp_get_area_wb)},
      {"pcb_set_fsize", reinterpret_cast<const void*>(p_sdp_set_fsize)},
      {"pcb_set_brect", reinterpret_cast<const void*>(p_sdp_set_brect)},
      {"pcb_set_btype", reinterpret_cast<const void*>(p_sdp_set_btype)},
      {"pcb_set_colorf", reinterpret_cast<const void*>(p_sdp_set_colorf)},
      {"pcb_rb2rgbgain", reinterpret_cast<const void*>(p_sdp_rb2rgbgain)},
      {"pcb_rgb2rbgain", reinterpret_cast<const void*>(p_sdp_rgb2rbgain)},
      {"pcb_set_rgbgain", reinterpret_cast<const void*>(p_sdp_set_rgbgain)},
      {"pcb_set_enh", reinterpret_cast<const void*>(p_sdp_set_enh)},
      {"pcb_set_chroma", reinterpret_cast<const void*>(p_sdp_set_chroma)},
      {"pcb_set_hue", reinterpret_cast<const void*>(p_sdp_set_hue)},
      {"pcb_set_gain", reinterpret_cast<const void*>(p_sdp_set_gain)},
      {"pcb_set_brightness", reinterpret_cast<const void*>(p_sdp_set_brightness)},
      {"pcb_set_contrast", reinterpret_cast<const void*>(p_sdp_set_contrast)},
      {"pcb_get_lpf", reinterpret_cast<const void*>(p_sdp_get_lpf)},
      {"pcb_set_lpf", reinterpret_cast<const void*>(p_sdp_set_lpf)},
      {"pcb_set_gamma", reinterpret_cast<const void*>(p_sdp_set_gamma)},
      {"pcb_set_knee", reinterpret_cast<const void*>(p_sdp_set_knee)},
      {"pcb_set_fpn", reinterpret_cast<const void*>(p_pcb_set_fpn)},
  };
  for (const auto& [name, slot] : required)
    if (!slot) return name;
  return {};
}

void BrelicDll::RefuseIncomplete() const {
  const std::string missing = MissingRequired();
  if (!missing.empty())
    throw BaseFcException("BrelicDll", __LINE__, 218, 0, "not support " + missing);
}

}  // namespace jd_pkvd_fc
