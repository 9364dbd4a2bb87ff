#pragma once
// Where the rest of the program reaches the exposure views: the one CExposureColorParam (owned
// by the exposure colour bar, none before it exists) and the over-exposure threshold (written by
// the over-exposure bar's slider on the window thread, read by renderers on any thread).

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/Bitmap.h"

namespace pelmora {

class CExposureColorParam;

// Null while no exposure colour bar exists.
CExposureColorParam* CurrentExposureColorParam();
void SetCurrentExposureColorParam(CExposureColorParam* param);

// 240 until the over-exposure bar reads its setting.
std::atomic<int>& OverExposureThreshold();

// Sends the documents' rendered frames (ApplyExposureDisplay) through the current parameters.
void InstallExposureConverters();
// In place on a 24- or 32-bit frame bitmap: mode 1 over exposure, 2 exposure colour (live
// images that are drawn on afterwards); no parameters: untouched.
void ConvertExposureInPlace(platform::gdi::Bitmap& bitmap, int mode);
// The same for rows of blue, green, red pixels (live composers); no parameters: untouched.
void ExposureColourBgr24(uint8_t* bits, int32_t width, int32_t height, size_t stride);
void OverExposureBgr24(uint8_t* bits, int32_t width, int32_t height, size_t stride);

// Installs the two exposure bars in the main frame's bar factories, and the converters.
void RegisterExposureBars();

}  // namespace pelmora
