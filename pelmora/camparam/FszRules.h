#pragma once
// Frame-size rules of the DA-8 functions that restrict the frame setting: the steps and area
// units of the trigger-reset function by pixel depth, and the rate and size limits of frame
// straddling. Pure functions over numbers and size texts ("<width>x<height>").

#include <cstdint>
#include <string_view>

namespace pelmora {

// Width and height steps of a pixel depth (8: 16 x 8, 10: 32 x 16, 12: 16 x 16); other
// depths have no steps (0 and 0).
void GetFszStep(int depth, int32_t& widthStep, int32_t& heightStep);
// Area unit of a pixel depth: 128 for 8, 512 for 10, 256 for 12, 512 for any other.
int32_t GetFszAreaUnit(int depth);
// Reads a size text as "%ldx%ld"; the parts not found stay 0. Returns the number of numbers
// read (0 to 2).
int ScanSizeText(std::string_view text, int32_t& width, int32_t& height);
// width x height of the size text is a multiple of the depth's area unit; a text without the
// numbers counts as area 0 (aligned).
bool IsFszAreaAligned(int depth, std::string_view sizeText);

// A rate the straddling readout can run: not 0, even, allowed for the normal readout at the
// size and half of it for the straddling readout.
bool IsStraddlingRateValid(uint32_t rate, int32_t width, int32_t height);
// A standard frame that straddling accepts: 640..1024 x 480..1280 at an even rate from 100 to
// the straddling maximum of 640 x 480.
bool IsStraddlingStandardFrame(uint32_t rate, int32_t width, int32_t height);
// Corrects a frame setting for straddling in place; true when nothing changed.
bool AdjustStraddlingFrame(int32_t& rate, int32_t& width, int32_t& height, bool custom);
// The DA-8's frame setting with straddling (switch 4), as the frame-setting dialogs correct it.
inline bool AdjustQv8Frame(int32_t& rate, int32_t& width, int32_t& height, bool custom) {
  return AdjustStraddlingFrame(rate, width, height, custom);
}

}  // namespace pelmora
