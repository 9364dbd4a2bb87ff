// Corrects a frame from records whose heads, correction curves, gain selection and defect list
// the input gives (head sizes first, then the selection, the curves and the defect block; what
// the input lacks is 0). A record is accepted exactly when its head gives at least 360 x 410
// samples inside the record; an accepted frame's border rows repeat rows 2 and 409 and its
// samples are the stated correction of the records' samples; the defects taken are at most 128
// and lie inside the crop; nothing is read outside the records.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "voka_ctrl/CameraBlocks.h"
#include "voka_ctrl/FrameCorrection.h"

namespace {

using namespace voka_ctrl;

constexpr size_t kHeads = 8, kFixed = kHeads + 1;

bool HeadFits(uint16_t width, uint16_t height) {
  return width >= kOutWidth && height >= kCropHeight &&
         uint64_t{width} * height * 2 + FrameHead::kSamples <= kFrameRecordBytes;
}

std::vector<uint8_t> Record(uint32_t seed) {
  std::vector<uint8_t> r(kFrameRecordBytes);
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& b : r) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> raw = Record(1), black = Record(2), out(kSavedFrameBytes);
  uint8_t fixed[kFixed] = {};
  std::memcpy(fixed, data, std::min(size, kFixed));
  const uint16_t rawWidth = Le16(fixed, 0), rawHeight = Le16(fixed, 2);
  const uint16_t blackWidth = Le16(fixed, 4), blackHeight = Le16(fixed, 6);
  PutLe16(raw.data(), FrameHead::kWidth, rawWidth);
  PutLe16(raw.data(), FrameHead::kHeight, rawHeight);
  PutLe16(black.data(), FrameHead::kWidth, blackWidth);
  PutLe16(black.data(), FrameHead::kHeight, blackHeight);
  // Curves and defects exactly as long as their blocks, so that a read past them is caught.
  std::vector<uint8_t> calibration(kCalibrationBytes, 0), defects(kDefectBlockBytes, 0);
  const size_t rest = size > kFixed ? size - kFixed : 0;
  std::memcpy(calibration.data(), data + kFixed, std::min(rest, kCalibrationBytes));
  if (rest > kCalibrationBytes)
    std::memcpy(defects.data(), data + kFixed + kCalibrationBytes, std::min(rest - kCalibrationBytes, kDefectBlockBytes));

  CorrectionTables tables;
  const uint16_t bits = LoadCorrectionTables(calibration.data(), fixed[8] % 4, tables);
  if ((bits & ~(kCurveJumps | kTableMisnumbered)) != 0 || !tables.loaded) std::abort();
  const bool accepted = CorrectFrame(tables, raw.data(), raw.size(), black.data(), black.size(), out.data());
  if (accepted != (HeadFits(rawWidth, rawHeight) && HeadFits(blackWidth, blackHeight))) std::abort();
  const size_t row = size_t{kOutWidth} * 2;
  if (accepted && (std::memcmp(out.data(), out.data() + 2 * row, row) != 0 ||
                   std::memcmp(out.data() + 411 * row, out.data() + 409 * row, row) != 0))
    std::abort();
  // The frame's integer arithmetic agrees with the stated floating-point correction.
  if (accepted) {
    const int rx = (rawWidth - kOutWidth) >> 1, ry = (rawHeight - kCropHeight) >> 1;
    const int bx = (blackWidth - kOutWidth) >> 1, by = (blackHeight - kCropHeight) >> 1;
    for (int k = 0; k < 64; ++k) {
      const int i = (k * 37) % kCropHeight, j = (k * 101) % kOutWidth;
      const uint16_t r = Le16(raw.data(), FrameHead::kSamples + 2 * (size_t(ry + i) * rawWidth + size_t(rx + j)));
      const auto b = static_cast<int16_t>(
          Le16(black.data(), FrameHead::kSamples + 2 * (size_t(by + i) * blackWidth + size_t(bx + j))));
      if (Le16(out.data(), row * size_t(i + 1) + 2 * size_t(j)) != CorrectSample(tables, j, r, b)) std::abort();
    }
  }

  uint16_t kind = 0;
  const auto taken = SelectDefects(defects.data(), rawWidth, rawHeight, &kind);
  if (taken.size() > kMaxDefects || (kind != 1 && !taken.empty())) std::abort();
  const int x0 = (int{rawWidth} - kOutWidth) >> 1, y0 = (int{rawHeight} - kCropHeight) >> 1;
  for (const auto& d : taken) {
    // Coordinates are kept to 16 bits; compare them the same way.
    if (static_cast<uint16_t>(d[0] - x0) > kOutWidth) std::abort();
    if (static_cast<uint16_t>(d[1] - 1 - y0) > kCropHeight) std::abort();
  }
  return 0;
}
