#include "jd_pkvd_fc/pkvd/BaseFsz.h"

#include "jd_pkvd_fc/pkvd/PKVDFormat.h"

namespace jd_pkvd_fc {

BaseFsz::~BaseFsz() = default;

uint32_t BaseFsz::GetTag() const { return kTagFSZP; }
uint32_t BaseFsz::GetRecordLength() const { return 0; }
int32_t BaseFsz::GetRecordRevision() const { return 0; }
uint32_t BaseFsz::GetFrameRateOfRecord() const { return GetFrameRate(); }
uint8_t BaseFsz::GetFrameRateMode() const { return 0; }
int64_t BaseFsz::GetShutterValueNumMax() const { return -1; }
int32_t BaseFsz::ToDispHeight(int32_t height) const { return height; }
int32_t BaseFsz::FromDispHeight(int32_t displayHeight) const { return displayHeight; }
int32_t BaseFsz::GetPixelBitLength() const { return 0; }

namespace {
// Frame length of 10-bit pixels packed without padding.
uint32_t PackedFrameLength(int32_t width, int32_t height) {
  return static_cast<uint32_t>(int64_t{height} * width * 10 / 8);
}
}  // namespace

void BaseFsz::SetWidthRange(int32_t first, int32_t last) {
  const int32_t width = last - first + 1;
  StoreWidth(width);
  SetDispWidth(width);
  SetFrameLength(PackedFrameLength(GetWidth(), GetHeight()));
}

void BaseFsz::SetHeightRange(int32_t first, int32_t last) {
  const int32_t height = last - first + 1;
  StoreHeight(height);
  SetDispHeight(ToDispHeight(height));
  SetFrameLength(PackedFrameLength(GetWidth(), GetHeight()));
}

int32_t BaseFsz::CroppedToDisp(int32_t height) {
  return static_cast<int32_t>(int64_t{height} * 128 / 80);
}

int32_t BaseFsz::CroppedFromDisp(int32_t displayHeight) {
  return static_cast<int32_t>(static_cast<double>(displayHeight) * 16 * 5 * 0.0078125 + 0.5);
}

}  // namespace jd_pkvd_fc
