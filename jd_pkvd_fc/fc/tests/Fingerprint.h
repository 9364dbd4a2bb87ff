#pragma once
// Fingerprints of developed frames: FNV-1a over bytes, and over every buffer a processor
// converter leaves for later calls (demosaic and filtered planes, white-balance samples,
// luminance and colour-difference planes, luminance rows, the automatic white balance).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "jd_pkvd_fc/fc/BaseFc.h"

namespace jd_pkvd_fc::testing {

constexpr uint64_t kFnvStart = 1469598103934665603ull;

inline uint64_t Fnv(const void* data, size_t n, uint64_t v) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) v = (v ^ p[i]) * 1099511628211ull;
  return v;
}

template <typename T>
uint64_t Fnv(const std::vector<T>& v, uint64_t h) {
  return Fnv(v.data(), v.size() * sizeof(T), h);
}

inline uint64_t FnvOfBuffers(const BaseFc& fc, uint64_t h) {
  h = Fnv(fc.planes, h);
  h = Fnv(fc.lpfPlanes, h);
  h = Fnv(fc.sampleBuffer, h);
  h = Fnv(fc.awbBuffer, h);
  h = Fnv(fc.yData, h);
  const double gains[3] = {fc.wbPreset[5].red, fc.wbPreset[5].green, fc.wbPreset[5].blue};
  return Fnv(gains, sizeof gains, h);
}

// Picture settings away from the defaults: contrast, brightness, chroma and hue.
inline void SetPictureSettings(BaseFc& c) {
  c.SetContrast(140);
  c.SetBrightness(-12);
  c.SetChromaGain(160);
  c.SetHue(35);
}

// Tuning values away from the defaults: input gains, set-ups, luminance gain, colour-difference
// gains and clips, a black offset.
inline void SetTuningValues(BaseFc& c, int cbClip) {
  c.SetInputGain(9, 8, 7, 8);
  c.SetSetupR(5);
  c.SetSetupB(-4);
  c.SetSetupY(3);
  c.SetGainY(11);
  c.SetGainYDenom(10);
  c.SetCrGain(120);
  c.SetCbGain(90);
  c.SetCrClip(3);
  c.SetCbClip(cbClip);
  c.SetOffsetG(6);
}

}  // namespace jd_pkvd_fc::testing
