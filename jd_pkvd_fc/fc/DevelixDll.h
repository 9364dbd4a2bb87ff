#pragma once
// The binding of the Develix development library ("Develix.so"): 76 exports bound by name into
// typed entry slots. A name the library lacks leaves its slot null; the converters test the
// optional ones before use and refuse a library that lacks one they call unconditionally
// (RefuseIncomplete).

#include <cstdint>
#include <string>

#include "develix/Develix.h"
#include "jd_pkvd_fc/fc/VeyFcDll.h"

namespace jd_pkvd_fc {

using sdp_cs_fn = int32_t (*)(void);

// Every bound name in binding order, with the type of its slot.
#define TVX_DEVELIX_ENTRIES(X)                                                               \
  X(sdc_init, decltype(&::sdc_init))                                                         \
  X(sdc_term, decltype(&::sdc_term))                                                         \
  X(sdp_open, decltype(&::sdp_open))                                                         \
  X(sdp_close, decltype(&::sdp_close))                                                       \
  X(sdp_sd2dib, decltype(&::sdp_sd2dib))                                                     \
  X(sdp_get_frame_wb, decltype(&::sdp_get_frame_wb))                                         \
  X(sdp_get_area_wb, decltype(&::sdp_get_area_wb))                                           \
  X(sdp_get_ydata, decltype(&::sdp_get_ydata))                                               \
  X(sdp_get_width, decltype(&::sdp_get_width))                                               \
  X(sdp_get_height, decltype(&::sdp_get_height))                                             \
  X(sdp_set_fsize, decltype(&::sdp_set_fsize))                                               \
  X(sdp_rb2rgbgain, decltype(&::sdp_rb2rgbgain))                                             \
  X(sdp_get_rgbgain, decltype(&::sdp_get_rgbgain))                                           \
  X(sdp_set_rgbgain, decltype(&::sdp_set_rgbgain))                                           \
  X(sdp_get_enh, decltype(&::sdp_get_enh))                                                   \
  X(sdp_set_enh, decltype(&::sdp_set_enh))                                                   \
  X(sdp_get_chroma, decltype(&::sdp_get_chroma))                                             \
  X(sdp_set_chroma, decltype(&::sdp_set_chroma))                                             \
  X(sdp_get_hue, decltype(&::sdp_get_hue))                                                   \
  X(sdp_set_hue, decltype(&::sdp_set_hue))                                                   \
  X(sdp_get_gain, decltype(&::sdp_get_gain))                                                 \
  X(sdp_set_gain, decltype(&::sdp_set_gain))                                                 \
  X(sdp_get_brightness, decltype(&::sdp_get_brightness))                                     \
  X(sdp_set_brightness, decltype(&::sdp_set_brightness))                                     \
  X(sdp_get_contrast, decltype(&::sdp_get_contrast))                                         \
  X(sdp_set_contrast, decltype(&::sdp_set_contrast))                                         \
  X(sdp_get_colorf, decltype(&::sdp_get_colorf))                                             \
  X(sdp_set_colorf, decltype(&::sdp_set_colorf))                                             \
  X(sdp_get_filter_ptn, decltype(&::sdp_get_filter_ptn))                                     \
  X(sdp_set_filter_ptn, decltype(&::sdp_set_filter_ptn))                                     \
  X(sdp_get_lpf, decltype(&::sdp_get_lpf))                                                   \
  X(sdp_set_lpf, decltype(&::sdp_set_lpf))                                                   \
  X(sdp_get_gamma, decltype(&::sdp_get_gamma))                                               \
  X(sdp_set_gamma, decltype(&::sdp_set_gamma))                                               \
  X(sdp_get_knee, decltype(&::sdp_get_knee))                                                 \
  X(sdp_set_knee, decltype(&::sdp_set_knee))                                                 \
  X(sdp_get_brect_x, decltype(&::sdp_get_brect_x))                                           \
  X(sdp_get_brect_y, decltype(&::sdp_get_brect_y))                                           \
  X(sdp_get_brect_w, decltype(&::sdp_get_brect_w))                                           \
  X(sdp_get_brect_h, decltype(&::sdp_get_brect_h))                                           \
  X(sdp_set_brect, decltype(&::sdp_set_brect))                                               \
  X(sdp_get_btype, decltype(&::sdp_get_btype))                                               \
  X(sdp_set_btype, decltype(&::sdp_set_btype))                                               \
  X(sdp_rgb2rbgain, decltype(&::sdp_rgb2rbgain))                                             \
  X(sdp_cs, sdp_cs_fn)                                                                       \
  X(sdp_set_defect, decltype(&::sdp_set_defect))                                             \
  X(sdp_get_defect, decltype(&::sdp_get_defect))                                             \
  X(sdp_set_dsp_param, decltype(&::sdp_set_dsp_param))                                       \
  X(sdp_get_rgbmatrix, decltype(&::sdp_get_rgbmatrix))                                       \
  X(sdp_set_rgbmatrix, decltype(&::sdp_set_rgbmatrix))                                       \
  X(sdp_get_rgbmatdat, decltype(&::sdp_get_rgbmatdat))                                       \
  X(sdp_set_rgbmatdat, decltype(&::sdp_set_rgbmatdat))                                       \
  X(sdp_get_awblimit, decltype(&::sdp_get_awblimit))                                         \
  X(sdp_set_awblimit, decltype(&::sdp_set_awblimit))                                         \
  X(sdp_get_awblimit2, decltype(&::sdp_get_awblimit2))                                       \
  X(sdp_set_awblimit2, decltype(&::sdp_set_awblimit2))                                       \
  X(sdp_get_frame_wb2, decltype(&::sdp_get_frame_wb2))                                       \
  X(sdp_get_dres, decltype(&::sdp_get_dres))                                                 \
  X(sdp_set_dres, decltype(&::sdp_set_dres))                                                 \
  X(sdp_set_lut, decltype(&::sdp_set_lut))                                                   \
  X(sdp_get_lut, decltype(&::sdp_get_lut))                                                   \
  X(sdp_get_depth, decltype(&::sdp_get_depth))                                               \
  X(sdp_set_depth, decltype(&::sdp_set_depth))                                               \
  X(sdp_get_custom_dmin, decltype(&::sdp_get_custom_dmin))                                   \
  X(sdp_get_custom_dmax, decltype(&::sdp_get_custom_dmax))                                   \
  X(sdp_get_custom_gamma, decltype(&::sdp_get_custom_gamma))                                 \
  X(sdp_set_custom_lut, decltype(&::sdp_set_custom_lut))                                     \
  X(sdp_sd2rgb, decltype(&::sdp_sd2rgb))                                                     \
  X(sdp_set_lutdat, decltype(&::sdp_set_lutdat))                                             \
  X(sdp_get_lutdat, decltype(&::sdp_get_lutdat))                                             \
  X(sdp_get_dres_custom, decltype(&::sdp_get_dres_custom))                                   \
  X(sdp_set_dres_custom, decltype(&::sdp_set_dres_custom))                                   \
  X(sdp_get_interpolate_type, decltype(&::sdp_get_interpolate_type))                         \
  X(sdp_set_interpolate_type, decltype(&::sdp_set_interpolate_type))                         \
  X(sdp_set_binning_type, decltype(&::sdp_set_binning_type))                                 \
  X(sdp_get_binning_type, decltype(&::sdp_get_binning_type))

class DevelixDll : public VeyFcDll {
 public:
  static constexpr const char* kLibraryName = "Develix.so";
  static constexpr const char* kLoadError = "Develix Load error!";
  static constexpr int kEntryCount = 76;
  // The library calls as the converters' trace lines name them.
  static constexpr const char* kCloseCall = "sdp_close";
  static constexpr const char* kTermCall = "sdc_term";
  static constexpr const char* kGetLpfCall = "sdp_get_lpf";
  static constexpr const char* kSetLpfCall = "sdp_set_lpf";

  DevelixDll() = default;

  // Loads the library the converters develop with (from the registered server's folder, else
  // the program's); false when it cannot be loaded.
  virtual bool LoadBinding() { return LoadFromServerFolder(kLibraryName); }

  // Looks up every name in binding order through Symbol.
  void Bind() override;
  void Clear() override;
  // Every bound function back to null.
  void ResetFunctions() { Clear(); }
  // The first export the converters call without testing that the library lacks; empty when
  // it has them all.
  std::string MissingRequired() const;
  // Throws BaseFcException 218 ("not support <name>") when MissingRequired names one.
  void RefuseIncomplete() const;
  // Number of bound (non-null) slots.
  int BoundCount() const;

  // The trace line of the three 16.16 gains handed to the set-RGB-gain function.
  void TraceSentGains(const int32_t gains[3]);

  // Gain forms through the library (16.16 fixed point at the boundary).
  bool __rgb2rbgain(double r, double g, double b, double& rOut, double& bOut);
  bool __rb2rgbgain(double r, double b, double& rOut, double& gOut, double& bOut);

  bool LibHasDepth() const { return p_sdp_get_depth && p_sdp_set_depth; }
  bool LibHasCustomLut() const {
    return p_sdp_get_custom_dmin && p_sdp_get_custom_dmax && p_sdp_get_custom_gamma &&
           p_sdp_set_custom_lut;
  }
  bool LibSetCustomLut(int max, int min, int gamma);
  bool LibGetCustomLut(int& max, int& min, int& gamma);
  // One of the three values, under the same condition.
  bool LibGetCustomLutMin(int& value) {
    int max = 0, gamma = 0;
    return LibGetCustomLut(max, value, gamma);
  }
  bool LibGetCustomLutMax(int& value) {
    int min = 0, gamma = 0;
    return LibGetCustomLut(value, min, gamma);
  }
  bool LibGetCustomLutGamma(int& value) {
    int max = 0, min = 0;
    return LibGetCustomLut(max, min, value);
  }
  bool LibHasSd2rgb() const { return p_sdp_sd2rgb != nullptr; }
  int LibSetBitmapType(int type);
  int LibResetBitmapType() { return LibSetBitmapType(2); }
  bool LibSetInterpolateType(int type);
  bool LibGetInterpolateType(int& type);
  bool LibSetBinningType(int type);
  bool LibGetBinningType(int& type);

#define TVX_DEVELIX_SLOT(name, type) type p_##name = nullptr;
  TVX_DEVELIX_ENTRIES(TVX_DEVELIX_SLOT)
#undef TVX_DEVELIX_SLOT
};

}  // namespace jd_pkvd_fc
