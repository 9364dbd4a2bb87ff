#pragma once
// Frame-rate and frame-size limits of the QV-series and WK-1 cameras: the highest rate a
// camera reaches at a frame size (per-model formulas and the sensor timing models), the search
// for a size that still reaches a rate, and the alignment of widths, heights and pixel areas.
//
// The device type is the camera table's device-type text (a model code is found by substring,
// case-sensitive); the model class (1 to 4) comes from the camera-table entry. Compiled without
// contraction of multiply-adds, like the timing models.

#include <cstdint>
#include <string_view>

namespace pelmora {

uint32_t MaxFrameRate(uint16_t width, uint16_t height, std::string_view deviceType,
                      int modelClass, bool bothReadouts, bool straddling);
uint32_t RateDefault(uint16_t width, uint16_t height);
uint32_t RateQv2(uint16_t width, uint16_t height);
uint32_t RateQv3(uint16_t width, uint16_t height);
uint32_t RateQv8(uint16_t width, uint16_t height, bool straddling);
// The QV-2 line-time model's maximum rate (RateQv2).
inline uint32_t MaxRateQv2(uint16_t width, uint16_t height) { return RateQv2(width, height); }
// The DA-8's maximum rate (RateQv8; switch 4 is straddling).
inline uint32_t MaxRateQv8(uint16_t width, uint16_t height, bool switch4) { return RateQv8(width, height, switch4); }

// Leaves a size in width and height that reaches minRate, or the minimum size when none does;
// always 1. Steps below 1 count as 1.
int FitFrameSizeToRate(std::string_view deviceType, int modelClass, bool bothReadouts,
                       uint32_t minRate, int32_t minWidth, int32_t minHeight, int32_t maxWidth,
                       int32_t maxHeight, int32_t widthStep, int32_t heightStep, bool straddling,
                       int32_t& width, int32_t& height);
// The frame-setting dialogs' name for it: the largest size of a camera that reaches a rate.
inline int LargestSizeForRate(std::string_view deviceType, int headType, bool mixedHeads, uint32_t rate,
                              int32_t minWidth, int32_t minHeight, int32_t maxWidth, int32_t maxHeight,
                              int32_t widthStep, int32_t heightStep, bool switch4, int32_t& width, int32_t& height) {
  return FitFrameSizeToRate(deviceType, headType, mixedHeads, rate, minWidth, minHeight, maxWidth, maxHeight,
                            widthStep, heightStep, switch4, width, height);
}

// Width and height steps of a camera.
int32_t GetWidthStep(std::string_view deviceType, int modelClass);
int32_t GetHeightStep(std::string_view deviceType, int modelClass);
// Reduce the value to a multiple of the step (a value below the step becomes the step) and
// return the remainder it had.
int32_t AlignWidth(int32_t& width, std::string_view deviceType, int modelClass);
int32_t AlignHeight(int32_t& height, std::string_view deviceType, int modelClass);
// Aligns both; classes 2 to 4 also nudge the size towards an area that is a multiple of 512.
// 1 when nothing had to change.
int AlignFrameSizeForClass(int32_t& width, int32_t& height, std::string_view deviceType,
                           int modelClass, int32_t minWidth, int32_t minHeight);
// 1 when width x height is a multiple of the unit; else nudges the size by 16 pixels, 0.
int AlignFrameArea(int32_t& width, int32_t& height, int32_t widthStep, int32_t heightStep,
                   int32_t areaUnit);
// The custom frame dialog's names: one camera's head (AlignFrameSizeForClass) and the pixel
// count shared by several cameras (AlignFrameArea).
inline int AlignHeadFrameSize(int32_t& width, int32_t& height, std::string_view deviceType, int modelClass,
                              int32_t minWidth, int32_t minHeight) {
  return AlignFrameSizeForClass(width, height, deviceType, modelClass, minWidth, minHeight);
}
inline int AlignPixelCount(int32_t& width, int32_t& height, int32_t widthStep, int32_t heightStep, int32_t count) {
  return AlignFrameArea(width, height, widthStep, heightStep, count);
}

}  // namespace pelmora
