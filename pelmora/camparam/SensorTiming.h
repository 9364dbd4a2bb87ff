#pragma once
// Readout timing of the QV image sensors: the 70 MHz model of the DA-8 (normal readout and the
// frame-straddling readout, each with two constant sets, mode 0 and mode 1) and the 50 MHz
// model of the class-2 and class-4 camera heads (readouts A and B).
//
// Widths and heights are pixels, rates frames per second, exposures nanoseconds. Every
// expression is evaluated in double precision in a fixed order; the file is compiled without
// contraction of multiply-adds so that the results are the same on every machine. Pure
// functions: nothing is allocated.

#include <cstdint>

namespace pelmora {

// --- 70 MHz model, normal readout ---
bool IsRateAllowed70(uint32_t width, uint32_t k, uint32_t rate, uint32_t height, uint32_t qn);
// True when the rate is allowed; mode (0 or 1) is written only then.
bool CheckRate70(uint32_t rate, uint32_t width, uint32_t height, int& mode);
uint32_t MaxRate70(uint32_t width, uint32_t height, uint32_t p, uint32_t qn, uint32_t k);
uint32_t GetQv8MaxRate(uint32_t width, uint32_t height);

// --- 70 MHz model, frame-straddling readout (rate = half the camera's frame rate) ---
bool IsRateAllowedPIV(uint32_t width, uint32_t rate, uint32_t height, uint32_t qp);
bool CheckRatePIV(uint32_t rate, uint32_t width, uint32_t height, int& mode);
uint32_t MaxRatePIV(uint32_t width, uint32_t height, uint32_t p, uint32_t qp);
uint32_t GetQv8MaxPIVRate(uint32_t width, uint32_t height);

// --- 70 MHz model, dispatch and exposure ---
// With straddling the straddling check of rate / 2, else the normal check.
bool CheckQv8Rate(uint32_t rate, uint32_t width, uint32_t height, bool straddling, int& mode);
bool GetExposureRange70(uint32_t& minimum, uint32_t& maximum, uint32_t rate, uint32_t width,
                        uint32_t height, int mode, bool cap10ms);
uint32_t GetPIVGapClocks(uint32_t gap, uint32_t width, int mode);
uint32_t GetPIVMinExposure(int mode);
uint32_t GetPIVMaxExposure(uint32_t rate, uint32_t width, uint32_t height, int mode, uint32_t gap);
// False when the rate is not allowed at the size. The A-EST flag is accepted and not used.
bool GetQv8ExposureRange(uint32_t& minimum, uint32_t& maximum, uint32_t rate, uint32_t width,
                         uint32_t height, bool aEst, bool straddling, uint32_t gap, bool cap10ms);

// --- 50 MHz model: flags bit 0 readout A, bit 1 readout B ---
uint32_t GetMaxRate50(uint32_t width, uint32_t height, int flags);

}  // namespace pelmora
