#pragma once
// White-balance measurement on the graphics card: a shortened development of the converter's
// current frame into its colour planes and green copy, copied to page-locked host memory, then
// the gains worked out on the processor. Gains are in 1/128 (128 = 1.0) and come back as 16.16
// fixed point. A monochrome converter measures nothing: every gain is 1.0.
//
// A launch or copy that fails during the measurement raises CudaRuntimeException (source
// "cuda_develix_wb") instead of yielding gains of an undeveloped frame.

#include <cstdint>
#include <vector>

namespace gpulib {

class CCudaFc;

// The shortened development: mosaic, split, defects (green ones always repaired),
// interpolation, and the colour matrix when the converter's matrix flag is set.
void cuda_sdc_wb_develop(CCudaFc& fc);
// From the rectangle whose top-left corner is (x + 14, y + 14) of the bordered planes.
void cuda_sdc_wb_rect(CCudaFc& fc, int32_t (&gains)[3], int32_t x, int32_t y, int32_t width, int32_t height);
// From the bright pixels of the whole frame.
void cuda_sdc_wb_auto(CCudaFc& fc, int32_t (&gains)[3]);
// By an iterative search inside the model's limits (the converter's white-detection values).
void cuda_sdc_wb_search(CCudaFc& fc, int32_t (&gains)[3]);

// ---- the processor side, on bordered planes of w × h samples carrying the 128 pedestal ----
struct WbPlanes {
  const int16_t* y;  // green copy
  const int16_t* r;
  const int16_t* g;
  const int16_t* b;
  int w, h;
};
struct WbMeans {
  float y = 0, r = 0, g = 0, b = 0;
  long long count = 0;
};

int32_t gain_to_fixed16(int32_t gain);
// Means of (sample - 128) over a rectangle (clipped to the planes); all 0 without pixels.
WbMeans wb_rect_average(const WbPlanes& p, int x, int y, int w, int h);
// Gains from the means: green-copy mean × 128 / plane mean, or 128 each unless all four means
// are above 0.
void wb_rect_gains(const WbMeans& m, int32_t (&gains)[3]);
// Green-copy samples of rows and columns [m, size - m) by value 0..1023.
std::vector<uint32_t> wb_histogram(const WbPlanes& p, int margin);
// One above the last bin of the bright share counted down from bin 1023.
float wb_histogram_level(const std::vector<uint32_t>& bins);
// Means of the pixels whose green copy lies in [max(160, level), 850].
WbMeans wb_window_average(const WbPlanes& p, int margin, float level);
void wb_auto_gains(const WbPlanes& p, int32_t (&gains)[3]);
// Sums of the gained samples whose luminance lies in the search's window.
struct WbSums {
  uint32_t r = 0, g = 0, b = 0, n = 0;
};
WbSums wb_luma_window_sums(const WbPlanes& p, int redGain, int blueGain, int shift);
// limits: red min, max, blue min, max, product min, max (the last two in units of 256).
void wb_search_gains(const WbPlanes& p, const uint16_t (&limits)[6], int shift, int32_t (&gains)[3]);

}  // namespace gpulib
